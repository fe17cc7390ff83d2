// The engine's hot paths: a frame over many behaviours, Instantiate and Destroy, GetComponent
// and routine resumes. Each frame benchmark also reports heap allocations per frame.
#include "platform/allocations.h"
#include "platform/engine.h"
#include "platform/json.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// Gives the frame benchmark work in both passes: a transform write in Update and a plain float
// addition in FixedUpdate.
class Spinner : public Behaviour {
public:
    // The turn is 90 degrees per second scaled by the delta, so a delta of 0.02 s gives 1.8
    // degrees.
    void Update() override { transform()->Rotate(Vector3(0, 90.0f * Time::deltaTime(), 0)); }
    void FixedUpdate() override { phase += Time::deltaTime(); }
    float phase = 0;
};

// Overrides nothing, so it adds a component without update work of its own; it also hosts the
// routines below.
class Idle : public Behaviour {};

class Walker : public Behaviour {};

// Never finishes: each resume adds one and suspends again, so ticks must stay valid for as long as
// the routine can be resumed.
Routine Ticker(int* ticks) {
    while (true) {
        ++*ticks;
        co_await NextFrame();
    }
}

void BM_FrameOver1000Behaviours(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Runtime runtime;
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = GameObject::Create("Spinner");
        o->AddComponent<Spinner>();
        o->AddComponent<Idle>();
    }
    for (int i = 0; i < 10; ++i) runtime.Frame(0.02);  // warm-up: Starts, list growth
    // Read after the warm-up, so that building the objects and the first frames stay out of the
    // count.
    const std::uint64_t before = AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        runtime.Frame(0.02);
        ++frames;
    }
    // Divided as doubles to keep rare allocations visible: 5 over 1000 frames shows as 0.005, not
    // 0.
    state.counters["allocs/frame"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameOver1000Behaviours);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Runtime runtime;
    GameObject* original = runtime.CreateTemplate(
        Json::parse(R"({"name": "Crate", "children": [{"name": "Lid"}]})"), "bench");
    for (auto _ : state) {
        GameObject* copy = Instantiate(original);
        Destroy(copy);
        // Timed along with the copy and its destruction, so the result includes the cost of a
        // whole frame.
        runtime.Frame(0.02);
    }
}
BENCHMARK(BM_InstantiateAndDestroy);

void BM_GetComponent(benchmark::State& state) {
    Runtime runtime;
    GameObject* o = GameObject::Create("Many");
    o->AddComponent<Idle>();
    o->AddComponent<Spinner>();
    // Added last, so a search in order of adding would pass two other types first.
    o->AddComponent<Walker>();
    for (auto _ : state) benchmark::DoNotOptimize(o->GetComponent<Walker>());
}
BENCHMARK(BM_GetComponent);

void BM_RoutineResume(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    Runtime runtime;
    int ticks = 0;
    for (int i = 0; i < 100; ++i) GameObject::Create("Ticker")->AddComponent<Idle>()->StartCoroutine(Ticker(&ticks));
    for (int i = 0; i < 10; ++i) runtime.Frame(0.02);
    const std::uint64_t before = AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        runtime.Frame(0.02);
        ++frames;
    }
    // A fixed figure taken from the 100 routines started above, not measured from ticks; it must
    // change together with that loop's bound.
    state.counters["resumes/frame"] = 100;
    state.counters["allocs/frame"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_RoutineResume);

}  // namespace

BENCHMARK_MAIN();
