#include "core/base_profile.h"
#include "core/initable.h"
#include "core/pool_manager.h"
#include "platform/allocations.h"
#include "platform/engine.h"
#include "platform/prefs.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

void BM_ProfileStoreValue(benchmark::State& state) {
    engine::Prefs::SetStore(std::make_unique<engine::MemoryPrefsStore>());
    float value = 0;
    for (auto _ : state) {
        BaseProfile::StoreValue(value += 0.25f, "MusicVolume");
    }
    engine::Prefs::SetStore(nullptr);
}
BENCHMARK(BM_ProfileStoreValue);

void BM_ProfileResolveValue(benchmark::State& state) {
    engine::Prefs::SetStore(std::make_unique<engine::MemoryPrefsStore>());
    BaseProfile::StoreValue(0.7f, "MusicVolume");
    for (auto _ : state) {
        benchmark::DoNotOptimize(BaseProfile::ResolveValue("MusicVolume", 1.0f));
    }
    engine::Prefs::SetStore(nullptr);
}
BENCHMARK(BM_ProfileResolveValue);

// A pooled object's component: it joins the frame's updates while taken and hears the take and
// the return, which is what the pool's cost depends on, not what the calls do.
class BenchCrate : public engine::Behaviour, public IInitable {
public:
    void Update() override {}
    void Init() override {}
    void DeInit() override {}
};

// Take and return, with `state.range(0)` frames stepped while the copy is out. After one
// cycle that brings the containers to their steady size, no cycle allocates.
void BM_PoolTakeAndReturn(benchmark::State& state) {
    engine::Runtime runtime;
    auto* pools = engine::GameObject::Create("Pools")->AddComponent<Game::GlobalComponent::PoolManager>();
    auto* prefab = runtime.CreateTemplate(engine::Json::parse(R"({"name":"Crate","components":[{"type":"BenchCrate"}]})"), "bench");
    pools->InitPoolingPrefab(prefab, 4);
    const auto frames = state.range(0);
    auto cycle = [&] {
        engine::GameObject* copy = pools->GetFromPool(prefab);
        for (std::int64_t i = 0; i < frames; ++i) runtime.Frame(0.02);
        pools->ReturnToPool(copy);
    };
    cycle();
    const std::uint64_t before = engine::AllocationCount();
    for (auto _ : state) cycle();
    state.counters["allocations_per_cycle"] = benchmark::Counter(
        static_cast<double>(engine::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PoolTakeAndReturn)->Arg(0)->Arg(1);

}  // namespace

ENGINE_TYPE(BenchCrate, engine::Behaviour)

BENCHMARK_MAIN();
