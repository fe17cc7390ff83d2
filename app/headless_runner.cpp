#include "app/headless_runner.h"

#include "app/combat_recorder.h"
#include "app/game_start.h"
#include "app/hero_recorder.h"
#include "app/heroes_recorder.h"
#include "app/npc_recorder.h"
#include "app/powers_recorder.h"
#include "app/quests_recorder.h"
#include "app/quit_signals.h"
#include "app/report_file.h"
#include "app/run_report.h"
#include "app/streaming_counter.h"
#include "app/traffic_recorder.h"
#include "app/vehicle_recorder.h"
#include "hero/entity_manager.h"
#include "platform/allocations.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/input.h"

#include <cmath>
#include <cstdio>

namespace app {

namespace {

// Game seconds after which a long run has warmed up: what is alive then should not grow.
constexpr double kFirstMinute = 60;

}  // namespace

int RunHeadless(const Options& options, int startErrors) {
    // Declared before the runtime: the scene's grid and hero call them until the runtime is gone,
    // and the log counts the errors of the start too.
    StreamingCounter streaming;
    HeroRecorder hero;
    CombatRecorder combat;
    PowersRecorder powers;
    NpcRecorder npcs;
    VehicleRecorder vehicles;
    TrafficRecorder traffic;
    HeroesRecorder heroes;
    QuestsRecorder quests;
    engine::LogCapture log;
    engine::Runtime runtime(engine::RuntimeOptions{options.contentDir});
    // The run's --fps sets each frame's time; the game's target frame rate paces only the window.
    const double dt = 1.0 / options.fps;
    // One seed for every headless run: a bot plays its route the same way each time it is run.
    engine::Random::InitState(1);
    try {
        if (!StartGame(runtime, options, dt)) return 2;
    } catch (const engine::ContentError& error) {
        std::fprintf(stderr, "game: %s\n", error.what());
        return 2;
    }

    RunReport report;
    // The run may move on to other scenes (the menu's Play button loads the city): the grid and
    // the hero are looked for again in each.
    const engine::Scene* scene = nullptr;
    auto followScene = [&] {
        const engine::Scene& active = engine::SceneManager::GetActiveScene();
        if (&active == scene && active.name() == report.scene) return;
        scene = &active;
        report.scene = active.name();
        streaming.Attach();
        hero.Attach();
        combat.Attach();
        powers.Attach();
        npcs.Attach();
        vehicles.Attach();
        traffic.Attach();
        heroes.Attach();
        quests.Attach();
    };
    // A hero switch puts another body in the hero's place: the hero's recorders go on with it.
    const engine::Object* followedHero = nullptr;
    auto followHero = [&] {
        const engine::Object* current = Game::Character::Extras::EntityManager::Instance().Player();
        if (current == followedHero) return;
        followedHero = current;
        hero.Attach();
        combat.Attach();
        powers.Attach();
        npcs.Attach();
    };
    followScene();
    followHero();
    const auto frames = static_cast<long long>(std::llround(options.seconds * options.fps));
    const auto firstMinuteFrames = static_cast<long long>(std::llround(kFirstMinute * options.fps));
    engine::Stopwatch wall = engine::Stopwatch::StartNew();
    const std::uint64_t firstSteps = runtime.stats().fixedSteps;
    for (long long i = 0; i < frames && !engine::Application::quitRequested() && !QuitSignalled(); ++i) {
        const std::uint64_t allocationsBefore = engine::AllocationCount();
        runtime.Frame(dt);
        hero.Sample();
        combat.Sample();
        powers.Sample(engine::Time::deltaTime());
        npcs.Sample();
        vehicles.Sample();
        traffic.Sample(engine::Time::deltaTime());
        heroes.Sample();
        quests.Sample();
        report.AddFrame(runtime.stats(), engine::AllocationCount() - allocationsBefore);
        if (i + 1 == firstMinuteFrames && frames > firstMinuteFrames) {
            report.tookFirstMinute = true;
            report.firstMinuteObjectsAlive = runtime.CountObjects();
            report.firstMinuteResidentMemoryBytes = static_cast<std::uint64_t>(engine::Device::residentMemoryBytes());
        }
        followScene();
        followHero();
    }
    report.wallSeconds = static_cast<double>(wall.ElapsedMilliseconds()) / 1000.0;
    report.fixedSteps = runtime.stats().fixedSteps - firstSteps;
    report.objectsAlive = runtime.CountObjects();
    report.peakMemoryBytes = engine::Device::peakResidentMemoryBytes();
    report.residentMemoryBytes = static_cast<std::uint64_t>(engine::Device::residentMemoryBytes());
    report.errors = startErrors + log.Count(engine::LogType::Error) + log.Count(engine::LogType::Exception);
    report.sectorChanges = streaming.sectorChanges;
    report.stashActivated = streaming.stashActivated;
    report.stashDeactivated = streaming.stashDeactivated;
    if (hero.attached()) report.hero = hero.ToJson();
    if (combat.attached()) report.combat = combat.ToJson();
    if (powers.attached()) report.powers = powers.ToJson();
    if (npcs.attached()) report.npcs = npcs.ToJson();
    if (vehicles.attached()) report.vehicles = vehicles.ToJson();
    if (traffic.attached()) report.traffic = traffic.ToJson();
    if (heroes.attached()) report.heroes = heroes.ToJson();
    if (quests.attached()) report.quests = quests.ToJson();

    const std::string text = report.ToJson() + "\n";
    const std::string failure = options.reportPath.empty() ? WriteToStandardOutput(text) : WriteReportFile(options.reportPath, text);
    if (!failure.empty()) {
        std::fprintf(stderr, "game: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}

}  // namespace app
