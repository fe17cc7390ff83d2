#include "app/window_runner.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/window.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

using namespace engine;

int RunWindow(const WindowOptions& options) {
    Runtime runtime(RuntimeOptions{options.contentDir});
    auto window = Window::Open({"Game", options.width, options.height, true}, runtime);
    if (!window) return 1;
    if (!options.scene.empty()) SceneManager::LoadScene(options.scene);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; options.frames <= 0 || frame < options.frames; ++frame) {
        if (!window->BeginFrame() || Application::quitRequested()) break;
        const auto now = Clock::now();
        const double real = std::chrono::duration<double>(now - last).count();
        last = now;
        if (!options.screenshot.empty() && frame == options.frames - 1) ScreenCapture::CaptureScreenshot(options.screenshot);
        runtime.Frame(options.frames > 0 ? 1.0 / 60.0 : std::min(real, 0.25));
        window->EndFrame();
    }
    if (!options.screenshot.empty() && !std::filesystem::exists(options.screenshot)) return 1;
    return 0;
}
