/*
 * Opens a window, starts the game and runs frames until the window or the game ends the run, a
 * quit signal arrives or the requested number of frames is done. With a frame count each frame
 * advances by a fixed 1/60 s; without one the steps follow the clock and the target frame rate
 * paces them.
 */
#include "app/window_runner.h"

#include "app/game_start.h"
#include "app/quit_signals.h"
#include "platform/audio.h"
#include "platform/sdk.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace app {

using namespace engine;

int RunWindow(const Options& options) {
    Runtime runtime(RuntimeOptions{options.contentDir});
    auto window = Window::Open({"Game", options.width, options.height, true}, runtime);
    if (!window) {
        std::fprintf(stderr, "game: no window could be opened; --headless runs without one\n");
        return 2;
    }
    Sdk::SetWindowed(true);
    AudioSettings::SetOutputEnabled(true);
    const double fixedDt = 1.0 / 60.0;
    // The scene is in before the first frame is shown, so even a one-frame screenshot has it.
    if (!StartGame(runtime, options, fixedDt)) return 2;

    using Clock = std::chrono::steady_clock;
    // Taken after the scene has loaded, so the loading time does not enter the first frame's step.
    auto last = Clock::now();
    for (int frame = 0; options.frames <= 0 || frame < options.frames; ++frame) {
        if (!window->BeginFrame() || Application::quitRequested() || QuitSignalled()) break;
        const auto now = Clock::now();
        const double real = std::chrono::duration<double>(now - last).count();
        last = now;
        if (!options.screenshot.empty() && frame == options.frames - 1) ScreenCapture::CaptureScreenshot(options.screenshot);
        // In a run without a frame count, a stall of two seconds moves the game on by only 0.25 s.
        runtime.Frame(options.frames > 0 ? fixedDt : std::min(real, 0.25));
        window->EndFrame();
        // The game's target frame rate paces the window (the display does not: no vsync).
        if (const int target = Application::targetFrameRate(); target > 0 && options.frames <= 0) {
            // Counted from the frame's start, so its work is included: at a target of 50, a frame
            // that took 12 ms sleeps for about 8 ms.
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target)));
        }
    }
    if (!options.screenshot.empty() && !std::filesystem::exists(options.screenshot)) {
        std::fprintf(stderr, "game: the screenshot %s was not written\n", options.screenshot.c_str());
        return 1;
    }
    return 0;
}

}  // namespace app
