// The game's window: SDL2 with an OpenGL 3.3 core context, Dear ImGui, and the renderer that
// draws the scene, the UI widgets and the overlay. Headless runs never make one.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Runtime;

struct WindowSettings {
    std::string title = "Game";
    int width = 1280;
    int height = 720;
    bool resizable = true;
};

class Window {
public:
    // Null, with an error logged, when no display or no OpenGL 3.3 context can be had.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, Runtime& runtime);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds the window's events to input and starts the overlay's frame; false once closed.
    bool BeginFrame();
    // Draws the overlay over the rendered scene, writes pending screenshots and shows the frame.
    void EndFrame();

private:
    struct State;
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};

}  // namespace engine
