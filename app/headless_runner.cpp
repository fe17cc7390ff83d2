#include "app/headless_runner.h"

#include "app/fly_over_bot.h"
#include "app/game_start.h"
#include "app/hero_recorder.h"
#include "app/run_report.h"
#include "app/streaming_counter.h"
#include "app/walker_bot.h"
#include "camera/camera_manager.h"
#include "platform/allocations.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/input.h"

#include <cmath>
#include <cstdio>

namespace app {

int RunHeadless(const Options& options) {
    // Declared before the runtime: the scene's grid and hero call them until the runtime is gone.
    StreamingCounter streaming;
    HeroRecorder hero;
    engine::Runtime runtime(engine::RuntimeOptions{options.contentDir});
    engine::LogCapture log;
    ApplyStartOptions(options);
    if (!options.inputScript.empty()) {
        try {
            runtime.System<engine::InputSystem>().SetDriver(engine::InputScript::Load(options.inputScript));
        } catch (const engine::ContentError& error) {
            std::fprintf(stderr, "game: %s\n", error.what());
            return 2;
        }
    }
    if (options.bot == "walker") runtime.System<engine::InputSystem>().SetDriver(std::make_unique<WalkerBot>());

    const std::string scene = options.scene.empty() ? kFirstScene : options.scene;
    runtime.LoadScene(scene, engine::LoadSceneMode::Single);
    const double dt = 1.0 / options.fps;
    runtime.Frame(dt);
    if (engine::SceneManager::GetActiveScene().name() != scene) {
        std::fprintf(stderr, "game: scene '%s' could not be loaded\n", scene.c_str());
        return 2;
    }

    streaming.Attach();
    hero.Attach();
    if (options.bot == "fly-over") {
        // The camera rig would pull the camera back behind the hero.
        if (CameraManager* cameras = CameraManager::Instance()) cameras->SetMode(::Type::None, true);
        engine::GameObject::Create("FlyOverBot")->AddComponent<FlyOverBot>();
    }

    RunReport report;
    report.scene = scene;
    const auto frames = static_cast<long long>(std::llround(options.seconds * options.fps));
    engine::Stopwatch wall = engine::Stopwatch::StartNew();
    const std::uint64_t firstSteps = runtime.stats().fixedSteps;
    report.Reserve(static_cast<std::size_t>(frames));
    for (long long i = 0; i < frames && !engine::Application::quitRequested(); ++i) {
        const std::uint64_t allocationsBefore = engine::AllocationCount();
        runtime.Frame(dt);
        hero.Sample();
        report.AddFrame(runtime.stats(), engine::AllocationCount() - allocationsBefore);
    }
    report.wallSeconds = static_cast<double>(wall.ElapsedMilliseconds()) / 1000.0;
    report.fixedSteps = runtime.stats().fixedSteps - firstSteps;
    report.objectsAlive = runtime.CountObjects();
    report.peakMemoryBytes = engine::Device::peakResidentMemoryBytes();
    report.errors = log.Count(engine::LogType::Error) + log.Count(engine::LogType::Exception);
    report.sectorChanges = streaming.sectorChanges;
    report.stashActivated = streaming.stashActivated;
    report.stashDeactivated = streaming.stashDeactivated;
    if (hero.attached()) report.hero = hero.ToJson();

    const std::string text = report.ToJson();
    if (options.reportPath.empty()) {
        std::printf("%s\n", text.c_str());
    } else if (!engine::Files::WriteAllText(options.reportPath, text)) {
        std::fprintf(stderr, "game: cannot write the report to %s\n", options.reportPath.c_str());
        return 1;
    }
    return 0;
}

}  // namespace app
