// The virtual input registry: named axes and buttons that on-screen controls and the desktop
// bindings write, plus keys, mouse buttons, pointer and cursor state.
//
// Presses and releases are latched: whatever happened between two frames shows in the next
// frame's "went down" and "went up" answers, and only in that frame. So a press that comes and
// goes between two frames is never lost, and a press is never reported twice. Held state is
// the state at the start of the frame, or held for that one frame after a quick tap. Reads of a name nobody writes give 0 or false.
//
// Stands in for the platform's input registry until platform/input.h provides it.
#pragma once

#include "platform/engine.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

enum class KeyCode {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, LeftShift, LeftControl,
    Count,
};

class VirtualInput final : public engine::EngineSystem {
public:
    explicit VirtualInput(engine::Runtime&) {}
    static VirtualInput& Current() { return engine::Runtime::Current().System<VirtualInput>(); }

    // Takes the presses and releases since the last frame into this frame.
    void FrameStart() override;

    void SetAxis(std::string_view name, float value);
    float GetAxis(std::string_view name) const;

    void SetButtonDown(std::string_view name);
    void SetButtonUp(std::string_view name);
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;

    // 0 left, 1 right, 2 middle.
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;

    engine::Vector2 mousePosition() const { return pointer; }
    void SetMousePosition(engine::Vector2 position) { pointer = position; }

    bool cursorLocked() const { return locked; }
    void SetCursorLocked(bool value) { locked = value; }
    bool cursorVisible() const { return visible; }
    void SetCursorVisible(bool value) { visible = value; }

private:
    struct Switch {
        bool held = false;         // as the writers left it
        bool pendingDown = false;  // since the last frame
        bool pendingUp = false;
        bool frameHeld = false;    // as this frame reads it
        bool down = false;
        bool up = false;

        void Press() { held = true, pendingDown = true; }
        void Release() { held = false, pendingUp = true; }
        void Latch() {
            frameHeld = held || pendingDown;
            down = pendingDown;
            up = pendingUp;
            pendingDown = pendingUp = false;
        }
    };

    static Switch& SwitchOf(std::map<std::string, Switch, std::less<>>& map, std::string_view name);

    std::map<std::string, float, std::less<>> axes;
    std::map<std::string, Switch, std::less<>> buttons;
    std::array<Switch, static_cast<std::size_t>(KeyCode::Count)> keys;
    std::array<Switch, 3> mouseButtons;
    engine::Vector2 pointer;
    bool locked = false;
    bool visible = true;
};
