#include "core/base_profile.h"
#include "core/pool_manager.h"
#include "platform/engine.h"
#include "platform/prefs.h"

#include <benchmark/benchmark.h>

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

void BM_PoolTakeAndReturn(benchmark::State& state) {
    engine::Runtime runtime;
    auto* pools = engine::GameObject::Create("Pools")->AddComponent<Game::GlobalComponent::PoolManager>();
    auto* prefab = runtime.CreateTemplate(engine::Json::parse(R"({"name":"Crate"})"), "bench");
    pools->InitPoolingPrefab(prefab, 4);
    for (auto _ : state) {
        engine::GameObject* copy = pools->GetFromPool(prefab);
        pools->ReturnToPool(copy);
    }
}
BENCHMARK(BM_PoolTakeAndReturn);

}  // namespace

BENCHMARK_MAIN();
