/*
 * Opens an SDL window with an OpenGL 3.3 context and drives the start and end of a frame on it.
 * Open builds a State step by step, and State's destructor takes down whatever had been built by
 * then. BeginFrame turns SDL events into InputSystem calls and starts an ImGui frame; EndFrame
 * draws the interface through that frame and swaps the buffers, so the two must be called in
 * pairs. The runtime is borrowed and must outlive the window, whose destructor still uses it.
 */
#include "platform/window.h"

#include "platform/input.h"
#include "platform/src/sdk/sdk_services.h"
#include "platform/src/gl_renderer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <string_view>

namespace engine {

namespace {

KeyCode KeyFromScancode(SDL_Scancode s) {
    // The range arithmetic relies on both enums keeping these keys in unbroken order, so C is A +
    // 2. SDL puts 0 after 9, on the main row and on the keypad, so both zeros are handled in the
    // switch.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (s - SDL_SCANCODE_KP_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
    case SDL_SCANCODE_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
    case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
    }
}

// SDL counts left, middle, right; here right is 1 and middle is 2, so the number cannot be passed
// straight through.
int MouseButtonIndex(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

// Under a phone's rules the window is the phone's screen: the mouse is its first finger, which
// touches while the left button is held (and moves the pointer, as a device's finger does).
constexpr int kMouseFinger = 0;

}  // namespace

struct Window::State {
    Runtime* runtime = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    UiDrawList uiDraws;
    bool imgui = false;
    // Drawable pixels per window point (2 on a high-density display).
    float pixelScale = 1;

    ~State() {
        // The render system must let go of the renderer before it is destroyed. ImGui's OpenGL
        // part in turn has to shut down before the GL context is deleted, because releasing its GL
        // objects needs that context.
        if (renderer) runtime->System<RenderSystem>().SetBackend(nullptr);
        renderer.reset();
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // The whole of SDL: its video start-up also opened D-Bus, which only SDL_Quit closes.
        SDL_Quit();
    }

    void Resized() {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        // A window 800 points wide with a 1600 pixel drawable gives 2. The test keeps a zero width
        // out of the division.
        pixelScale = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
        float dpi = 96;
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr);
        Screen::SetSize(pw, ph, dpi);
    }

    Vector2 ToScreen(int x, int y) const {
        // SDL measures y down from the top, Screen up from the bottom. At scale 2 and screen
        // height 1200, the point (100, 50) becomes (200, 1100).
        return {static_cast<float>(x) * pixelScale, static_cast<float>(Screen::height()) - static_cast<float>(y) * pixelScale};
    }
};

Window::Window(std::unique_ptr<State> state) : state(std::move(state)) {}
// Defined here, where State is complete, because the unique_ptr needs the full type to delete it.
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, Runtime& runtime) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogError(std::string("No display: ") + SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    // Without a display SDL falls back to drawing off screen: a window nobody sees, which no
    // one could close either. Only an explicit SDL_VIDEODRIVER asks for that.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        Debug::LogError("No display: DISPLAY and WAYLAND_DISPLAY are unset or unusable");
        SDL_Quit();
        return nullptr;
    }
    // State's destructor calls SDL_Quit, so the failure returns below need no call of their own,
    // unlike the two above.
    auto s = std::make_unique<State>();
    s->runtime = &runtime;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const int samples = QualitySettings::current().antiAliasing;
    if (samples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    s->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!s->window && samples > 0) {
        // Multisampling is a wish, not a need.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        s->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    }
    if (!s->window) {
        Debug::LogError(std::string("The window could not be opened: ") + SDL_GetError());
        return nullptr;
    }
    s->context = SDL_GL_CreateContext(s->window);
    if (!s->context) {
        Debug::LogError(std::string("No OpenGL 3.3 context: ") + SDL_GetError());
        return nullptr;
    }
    // Swaps do not wait for the display's refresh, so this call puts no limit on the frame rate.
    SDL_GL_SetSwapInterval(0);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(s->window, s->context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    s->imgui = true;
    s->renderer = std::make_unique<GlRenderer>();
    runtime.System<RenderSystem>().SetBackend(s->renderer.get());
    // Gives Screen its size and sets pixelScale before the first frame, without waiting for a
    // resize event.
    s->Resized();
    return std::unique_ptr<Window>(new Window(std::move(s)));
}

bool Window::BeginFrame() {
    InputSystem& input = state->runtime->System<InputSystem>();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // ImGui sees the event first, but the game's input gets it as well.
        ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
        case SDL_QUIT: open = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) state->Resized();
            // A key let go while another window has the focus sends no event here and would
            // otherwise seem held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats are dropped, so holding a key counts as one press.
            if (!e.key.repeat) input.KeyEvent(KeyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION: {
            const Vector2 at = state->ToScreen(e.motion.x, e.motion.y);
            if (!Application::isMobilePlatform()) {
                input.MouseMoveEvent(at);
            } else if (e.motion.state & SDL_BUTTON_LMASK) {
                input.TouchEvent(kMouseFinger, TouchPhase::Moved, at);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const Vector2 at = state->ToScreen(e.button.x, e.button.y);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (!Application::isMobilePlatform()) {
                // The position goes first, so the button is handled at the place of the click even
                // if no motion event came before it.
                input.MouseMoveEvent(at);
                input.MouseButtonEvent(MouseButtonIndex(e.button.button), down);
            } else if (e.button.button == SDL_BUTTON_LEFT) {
                input.TouchEvent(kMouseFinger, down ? TouchPhase::Began : TouchPhase::Ended, at);
            }
            break;
        }
        case SDL_TEXTINPUT: input.TextEvent(e.text.text); break;
        case SDL_MOUSEWHEEL: input.WheelEvent({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}); break;
        default: break;
        }
    }
    SDL_SetRelativeMouseMode(input.lockState == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(state->window, input.lockState == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(input.cursorVisible ? SDL_ENABLE : SDL_DISABLE);

    // The two backends come first: they set up the display size and input that ImGui::NewFrame
    // reads. This runs even after a quit event, so EndFrame can still follow.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    return open;
}

void Window::EndFrame() {
    CollectUiDraws(state->uiDraws);
    // The background list lies under ImGui's windows and the foreground list above them; the
    // services are added after the GUI and so cover it.
    state->renderer->DrawUi(*ImGui::GetBackgroundDrawList(), state->uiDraws);
    if (auto* gui = state->runtime->FindSystem<GuiSystem>()) {
        state->renderer->DrawGui(*ImGui::GetForegroundDrawList(), gui->recording());
        // Emptied once drawn, so the next frame does not draw these entries again.
        gui->ClearRecording();
    }
    if (const auto* services = state->runtime->FindSystem<SdkServices>()) {
        state->renderer->DrawServices(*ImGui::GetForegroundDrawList(), services->adPanel(), services->toasts(), state->runtime->clock().realtime);
    }
    ImGui::Render();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state->window, &w, &h);
    glViewport(0, 0, w, h);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Must come before the swap, after which the back buffer's content is undefined, and after the
    // interface is drawn so that it can be in the picture.
    state->runtime->System<RenderSystem>().WriteScreenshots();
    SDL_GL_SwapWindow(state->window);
}

}  // namespace engine
