// The generated city: how long the "Game" scene takes to load and wake headless, and what a
// steady step costs while the camera flies across sectors. Allocations are counted apart for
// the steps in which the viewer changed sector (the stash switches objects then) and the rest.
//
// The city's people: a frame (one physics step) of the scene with 40 pedestrians on the
// sidewalks of the hero's street and 10 gangsters fighting the hero (kept from dying, so that the
// fight goes on), against the physics step alone of the same world. Each reports the
// allocations of a steady step.
//
// The city's traffic: a frame (one physics step) of the scene with both traffic caps at 10 and
// the walker bot's hero on its route, against the physics step alone of the same world, stepped
// in turns in one run, and the allocations of its steady steps.
#include "app/fly_over_bot.h"
#include "app/walker_bot.h"
#include "bench/measure_steps.h"
#include "combat/base_npc.h"
#include "combat/smart_humanoid_controller.h"
#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "hero/entity_manager.h"
#include "platform/allocations.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "vehicles/traffic_manager.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <span>

namespace {

using namespace engine;
using Game::GlobalComponent::SectorManager;

// From the load request to the first frame after it: the file read, the objects built, woken and started.
void BM_LoadGameScene(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<Runtime>();
        state.ResumeTiming();
        runtime->LoadScene("Game", LoadSceneMode::Single);
        runtime->Frame(0.02);
        runtime->Frame(0.02);
        state.PauseTiming();
        objects = runtime->CountObjects();
        runtime.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond)->Iterations(5);

// One 0.02 s frame (one physics step) with the camera flying at 25 units/s over the city.
void BM_SteadyStepFlyingOverTheCity(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Runtime runtime;
    runtime.LoadScene("Game", LoadSceneMode::Single);
    runtime.Frame(0.02);
    GameObject::Create("FlyOverBot")->AddComponent<app::FlyOverBot>();
    for (int i = 0; i < 200; ++i) runtime.Frame(0.02);  // warm-up: the first changes fill the scratch lists

    const SectorManager& grid = SectorManager::Instance();
    std::uint64_t changeSteps = 0, changeAllocations = 0, otherSteps = 0, otherAllocations = 0;
    for (auto _ : state) {
        const int sectorBefore = grid.viewerSector();
        const std::uint64_t before = AllocationCount();
        runtime.Frame(0.02);
        const std::uint64_t allocations = AllocationCount() - before;
        if (grid.viewerSector() != sectorBefore) {
            ++changeSteps;
            changeAllocations += allocations;
        } else {
            ++otherSteps;
            otherAllocations += allocations;
        }
    }
    state.counters["sectorChanges"] = static_cast<double>(changeSteps);
    state.counters["allocs/changeStep"] = changeSteps ? static_cast<double>(changeAllocations) / static_cast<double>(changeSteps) : 0;
    state.counters["allocs/otherStep"] = otherSteps ? static_cast<double>(otherAllocations) / static_cast<double>(otherSteps) : 0;
}
BENCHMARK(BM_SteadyStepFlyingOverTheCity)->Iterations(6000);

constexpr float kStep = 0.02f;
constexpr int kPedestrians = 40, kFighters = 10;

class CityWithPeople {
public:
    CityWithPeople() {
        Debug::SetConsoleEnabled(false);
        runtime.LoadScene("Game", LoadSceneMode::Single);
        runtime.Frame(kStep);
        auto* hero = Game::Character::Extras::EntityManager::Instance().Player();
        if (!hero) return;
        hero->Immortal = true;
        const Vector3 at = hero->transform()->position();
        // Room for every NPC and controller in use, and a few spare, made before play: a pool
        // emptied by a take refills one copy at a time over the next minute.
        constexpr int kSpare = 4;
        for (const char* path : {"NPC/CivilianA", "NPC/CivilianB", "NPC/CivilianC", "NPC/Worker"}) Prepare(path, kPedestrians / 4 + kSpare);
        Prepare("NPC/Gangster", kFighters + kSpare);
        Prepare("NPC/PedestrianController", kPedestrians + kSpare);
        Prepare("NPC/SimpleController", kFighters + kSpare);
        Prepare("NPC/SmartController", kFighters + kSpare);
        // The pedestrians along both sidewalks of the hero's street, 18 m apart across it.
        constexpr std::array<const char*, 4> walkers = {"NPC/CivilianA", "NPC/CivilianB", "NPC/CivilianC", "NPC/Worker"};
        for (int i = 0; i < kPedestrians; ++i) {
            const float x = at.x - 40 + 4.0f * static_cast<float>(i / 2), z = at.z + (i % 2 ? 18.0f : 0.0f);
            Take(walkers[static_cast<std::size_t>(i) % walkers.size()], {x, at.y, z});
        }
        // The fighters in a ring 8 m round the hero, each set on it.
        for (int i = 0; i < kFighters; ++i) {
            const float angle = static_cast<float>(i) * 2 * Mathf::PI / kFighters;
            GameObject* npc = Take("NPC/Gangster", at + Vector3(8 * std::cos(angle), 0, 8 * std::sin(angle)));
            auto* root = npc ? npc->GetComponent<Game::Enemy::BaseNPC>() : nullptr;
            if (!root) continue;
            Game::Enemy::BaseControllerNPC* controller = nullptr;
            root->ChangeController(Game::Enemy::BaseNPC::NPCControllerType::Smart, controller);
            if (auto* smart = dynamic_cast<Game::Enemy::SmartHumanoidController*>(controller)) smart->AddPersonalTarget(hero);
        }
    }

    void Step() { runtime.Frame(kStep); }

    // The people still in use, standing or lying.
    int PeopleInUse() {
        auto* pools = Game::GlobalComponent::PoolManager::TryInstance();
        return pools ? pools->GetItemInUse<Game::Enemy::BaseNPC>(std::span(inUse)) : 0;
    }

    // Why the measured steps do not show what they claim, or null.
    const char* Fault() {
        if (taken != kPedestrians + kFighters) return "not every NPC was taken from its pool";
        return PeopleInUse() == 0 ? "no NPC is left in the city" : nullptr;
    }

private:
    static void Prepare(const char* path, int count) {
        GameObject* prefab = Resources::Load<GameObject>(path);
        auto* pools = Game::GlobalComponent::PoolManager::TryInstance();
        if (prefab && pools) pools->InitPoolingPrefab(prefab, count);
    }

    GameObject* Take(const char* path, Vector3 at) {
        GameObject* prefab = Resources::Load<GameObject>(path);
        auto* pools = Game::GlobalComponent::PoolManager::TryInstance();
        if (!prefab || !pools) return nullptr;
        GameObject* npc = pools->GetFromPool(prefab, at, Quaternion::identity);
        if (npc) ++taken;
        return npc;
    }

    Runtime runtime;
    int taken = 0;
    std::array<Game::Enemy::BaseNPC*, 256> inUse{};
};

// Steps until a whole window of steps allocates nothing (the fight's first knock-downs and
// drops fill the pools and lists they use), or the longest warm-up has passed.
void WarmUntilQuiet(CityWithPeople& city) {
    constexpr int kWindow = 250, kLongest = 15000;
    std::uint64_t before = AllocationCount();
    for (int i = 1; i <= kLongest; ++i) {
        city.Step();
        if (i % kWindow != 0) continue;
        if (AllocationCount() == before) return;
        before = AllocationCount();
    }
}

void BM_CityPeopleStep(benchmark::State& state) {
    CityWithPeople city;
    WarmUntilQuiet(city);
    bench::MeasureSteps(state, 0, [&] { city.Step(); });
    state.counters["peopleInUse"] = city.PeopleInUse();
    if (const char* fault = city.Fault()) state.SkipWithError(fault);
}
BENCHMARK(BM_CityPeopleStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same world, only the physics stepping.
void BM_CityPeoplePhysicsStep(benchmark::State& state) {
    CityWithPeople city;
    WarmUntilQuiet(city);
    bench::MeasureSteps(state, 0, [] { Physics::Simulate(kStep); });
    if (const char* fault = city.Fault()) state.SkipWithError(fault);
}
BENCHMARK(BM_CityPeoplePhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

class CityWithTraffic {
public:
    CityWithTraffic() {
        Debug::SetConsoleEnabled(false);
        // The bot sets both caps to 10 once the scene has started.
        auto bot = std::make_unique<app::WalkerBot>();
        walker = bot.get();
        runtime.System<InputSystem>().SetDriver(std::move(bot));
        runtime.LoadScene("Game", LoadSceneMode::Single);
        runtime.Frame(kStep);
    }

    void Step() {
        const std::uint64_t before = AllocationCount();
        runtime.Frame(kStep);
        allocations += AllocationCount() - before;
        ++steps;
    }

    // Steps until both kinds of traffic have reached their caps, or the longest warm-up has passed.
    void WarmUntilFull() {
        constexpr int kLongest = 3000;
        for (int i = 0; i < kLongest && !Full(); ++i) Step();
    }
    bool Full() const {
        const auto* traffic = Game::Traffic::TrafficManager::TryInstance();
        return traffic && traffic->MaxCountVehicles == kCap && traffic->CurrentVehicleCount() >= kCap &&
               traffic->CurrentPedestrianCount() >= kCap;
    }

    static constexpr int kCap = 10;
    std::uint64_t allocations = 0;
    std::uint64_t steps = 0;
    // Owned by the input system.
    const app::WalkerBot* walker = nullptr;

private:
    Runtime runtime;
};

// The physics step alone of the world the city steps.
struct PhysicsAlone {
    void Step() { Physics::Simulate(kStep); }
};

void BM_CityTrafficStep(benchmark::State& state) {
    CityWithTraffic city;
    city.WarmUntilFull();
    if (!city.Full()) {
        state.SkipWithError("the traffic did not reach its caps");
        return;
    }
    // Ten seconds more before measuring: the cars' and pedestrians' pools and lists settle.
    for (int i = 0; i < 500; ++i) city.Step();
    city.allocations = city.steps = 0;
    PhysicsAlone physics;
    bench::MeasureStepRatio(state, 0, "step_over_physics", city, physics);
    state.counters["allocs_per_step"] = static_cast<double>(city.allocations) / static_cast<double>(city.steps);
    const auto* traffic = Game::Traffic::TrafficManager::TryInstance();
    state.counters["vehicles"] = traffic ? traffic->CurrentVehicleCount() : 0;
    state.counters["pedestrians"] = traffic ? traffic->CurrentPedestrianCount() : 0;
    // Against the route's ten legs: still walking at the end of the measure.
    state.counters["walkerLegsDone"] = static_cast<double>(city.walker->legsDone());
}
// 50 steps of each kind per iteration: 20 s of the city.
BENCHMARK(BM_CityTrafficStep)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
