// The generated city drawn in a real window: frames per second of the whole frame (input, the
// game's step, drawing, the overlay and the swap), from the scene's own camera and from high above
// where every switched-on renderer is in view. Run it under `xvfb-run -a` where no display exists;
// without a window it is skipped.
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/window.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace engine;

constexpr double kFrameTime = 1.0 / 60.0;

void DrawCity(benchmark::State& state, bool overhead) {
    Debug::SetConsoleEnabled(false);
    Runtime runtime;
    auto window = Window::Open({"City bench", 1280, 720, false}, runtime);
    if (!window) {
        state.SkipWithError("no window could be opened (run under xvfb-run -a)");
        return;
    }
    runtime.LoadScene("Game", LoadSceneMode::Single);
    runtime.Frame(kFrameTime);
    if (overhead) {
        Camera* camera = Camera::main();
        camera->transform()->SetPosition({0, 900, 0});
        camera->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
        camera->farClipPlane = 1000;
    }
    // The first frames upload the meshes and let the stash settle around the camera.
    for (int i = 0; i < 30 && window->BeginFrame(); ++i) {
        runtime.Frame(kFrameTime);
        window->EndFrame();
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!window->BeginFrame()) {
            state.SkipWithError("the window was closed");
            break;
        }
        runtime.Frame(kFrameTime);
        window->EndFrame();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["fps"] = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0;
    state.counters["renderers"] = static_cast<double>(runtime.System<RenderSystem>().renderers().size());
}

void BM_DrawCityFromTheGameCamera(benchmark::State& state) { DrawCity(state, false); }
BENCHMARK(BM_DrawCityFromTheGameCamera)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_DrawCityFromHighAbove(benchmark::State& state) { DrawCity(state, true); }
BENCHMARK(BM_DrawCityFromHighAbove)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
