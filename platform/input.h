// Input: keyboard, mouse, touches, the cursor, the desktop named axes and buttons, and the
// virtual axis and button registry the on-screen controls write to.
//
// Devices are read once per frame, at the frame's start: the window feeds real events, the
// headless game an `InputDriver` (an input script or a bot). Screen coordinates put (0, 0) at
// the bottom left, in pixels.
//
// Edges. `GetKeyDown`, `GetButtonDown` and the rest hold for exactly one frame. A virtual
// button pressed while the frame's input is dispatched (the UI's pointer events) shows as down
// in that same frame; pressed any later (in an Update) it shows as down in the next frame, so
// every reader of a frame sees the same answer. Physics-step readers use the `...Fixed` forms:
// the edge is latched and seen by the next fixed step, however many frames pass without one,
// and by that step only.
#pragma once

#include "platform/engine/runtime.h"
#include "platform/math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadPlus, KeypadMinus, KeypadEnter,
    Space, Return, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// "W", "Space", "LeftShift", "Keypad0", ...; KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
};

// Feeds device events to the input system; called once per frame before the frame's input is read.
class InputDriver {
public:
    virtual ~InputDriver() = default;
    // `time` is the unscaled time at the start of the frame.
    virtual void Drive(class InputSystem& input, double time) = 0;
};

// A handle to a registered virtual axis; it tests false once the axis is unregistered.
class VirtualAxisRef {
public:
    VirtualAxisRef() = default;
    explicit operator bool() const { return !axis.expired(); }
    float value() const;
    void Set(float value) const;

private:
    friend class InputSystem;
    explicit VirtualAxisRef(std::weak_ptr<float> axis) : axis(std::move(axis)) {}
    std::weak_ptr<float> axis;
};

class InputSystem final : public EngineSystem {
public:
    explicit InputSystem(Runtime& runtime);
    ~InputSystem() override;

    void FrameStart() override;

    // ---- Device events, applied at the next frame's start ----
    void KeyEvent(KeyCode key, bool down);
    void MouseButtonEvent(int button, bool down);
    void MouseMoveEvent(Vector2 position);
    void WheelEvent(Vector2 delta);
    // Typed text (UTF-8), for text fields.
    void TextEvent(std::string_view text) { pendingText += text; }
    void TouchEvent(int fingerId, TouchPhase phase, Vector2 position);
    // Focus lost: every key and button goes up.
    void ReleaseAll();

    void SetDriver(std::unique_ptr<InputDriver> driver);
    InputDriver* driver() const { return feed.get(); }

    // Called inside FrameStart after the devices are read; presses made by it count for this
    // frame (the UI's event system dispatches pointer events here).
    void SetFrameDispatch(std::function<void()> dispatch) { frameDispatch = std::move(dispatch); }

    // ---- Frame state ----
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKey() const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mouse; }
    Vector2 mouseDelta() const { return mouse - previousMouse; }
    Vector2 mouseScrollDelta() const { return wheel; }
    // The text typed since the last frame.
    const std::string& inputString() const { return typed; }
    int touchCount() const { return static_cast<int>(touches.size()); }
    const Touch& GetTouch(int index) const { return touches.at(static_cast<std::size_t>(index)); }

    // Desktop named axes and buttons. An unknown name logs an error once and reads 0.
    float GetAxis(std::string_view name);
    float GetAxisRaw(std::string_view name);
    bool GetButton(std::string_view name);
    bool GetButtonDown(std::string_view name);
    bool GetButtonUp(std::string_view name);

    CursorLockMode lockState = CursorLockMode::None;
    bool cursorVisible = true;

    // ---- Virtual registry ----
    // False, with an error logged, when the name is taken.
    bool RegisterAxis(std::string_view name);
    void UnregisterAxis(std::string_view name);
    bool AxisExists(std::string_view name) const;
    VirtualAxisRef FindAxis(std::string_view name) const;
    void SetAxis(std::string_view name, float value);
    // 0 when absent.
    float GetVirtualAxis(std::string_view name) const;

    bool RegisterButton(std::string_view name);
    void UnregisterButton(std::string_view name);
    bool ButtonExists(std::string_view name) const;
    void PressButton(std::string_view name);
    void ReleaseButton(std::string_view name);
    bool GetVirtualButton(std::string_view name) const;
    bool GetVirtualButtonDown(std::string_view name) const;
    bool GetVirtualButtonUp(std::string_view name) const;
    bool GetVirtualButtonDownFixed(std::string_view name) const;
    bool GetVirtualButtonUpFixed(std::string_view name) const;

private:
    struct QueuedEvent;
    struct AxisState;
    struct VirtualButton;
    struct NamedAxis;

    void ApplyEvent(const QueuedEvent& event);
    void StampVirtualEdges();
    void UpdateTouches(float dt);
    void UpdateAxes(float dt);
    NamedAxis* Named(std::string_view name);
    VirtualButton* Button(std::string_view name);
    const VirtualButton* Button(std::string_view name) const;

    Runtime& runtime;
    std::unique_ptr<InputDriver> feed;
    std::function<void()> frameDispatch;
    bool dispatching = false;

    std::vector<QueuedEvent> queue;
    std::vector<std::uint8_t> keys, keysBefore;
    bool mouseButtons[3] = {}, mouseButtonsBefore[3] = {};
    Vector2 mouse, previousMouse, pendingWheel, wheel;
    std::string pendingText, typed;

    struct Finger {
        int id;
        Vector2 position, previous;
        TouchPhase phase;
        bool lifted;
        bool canceled;
        bool fresh;
        int taps;
    };
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    double frameTime = 0;
    double lastTapTime = -1;
    Vector2 lastTapPosition;
    int lastTapCount = 0;

    std::vector<NamedAxis> namedAxes;
    std::vector<std::string> unknownNames;

    std::vector<std::pair<std::string, std::shared_ptr<float>>> virtualAxes;
    std::vector<std::unique_ptr<VirtualButton>> virtualButtons;
};

// A timeline of device and virtual-registry events, one per line (format in content/README.md).
class InputScript final : public InputDriver {
public:
    InputScript();
    ~InputScript() override;
    // Throws ContentError naming `source` and the line for a malformed line.
    static std::unique_ptr<InputScript> Parse(std::string_view text, std::string_view source);
    static std::unique_ptr<InputScript> Load(const std::string& path);

    void Drive(InputSystem& input, double time) override;
    bool finished() const;

private:
    struct Entry;
    std::vector<Entry> entries;
    std::size_t next = 0;
};

// The static face game code uses, acting on the current runtime's input system.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static int touchCount();
    static Touch GetTouch(int index);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
};

// The virtual registry's static face, for the on-screen controls and their readers.
class VirtualInput {
public:
    static bool RegisterAxis(std::string_view name);
    static void UnregisterAxis(std::string_view name);
    static bool AxisExists(std::string_view name);
    static VirtualAxisRef FindAxis(std::string_view name);
    static void SetAxis(std::string_view name, float value);
    static void SetAxis(const VirtualAxisRef& axis, float value) { axis.Set(value); }
    static float GetAxis(std::string_view name);

    static bool RegisterButton(std::string_view name);
    static void UnregisterButton(std::string_view name);
    static bool ButtonExists(std::string_view name);
    static void PressButton(std::string_view name);
    static void ReleaseButton(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool GetButtonDownFixed(std::string_view name);
    static bool GetButtonUpFixed(std::string_view name);
};

}  // namespace engine
