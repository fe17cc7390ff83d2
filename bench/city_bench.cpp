// The generated city: how long the "Game" scene takes to load and wake headless, and what a
// steady step costs while the camera flies across sectors. Allocations are counted apart for
// the steps in which the viewer changed sector (the stash switches objects then) and the rest.
#include "app/fly_over_bot.h"
#include "core/sector_manager.h"
#include "platform/allocations.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <benchmark/benchmark.h>

#include <memory>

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

}  // namespace

BENCHMARK_MAIN();
