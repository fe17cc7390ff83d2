/*
 * Turns queued device events into input state that holds for a whole frame, and answers queries on
 * keys, mouse, touches, named axes and virtual controls. The event methods only queue; FrameStart
 * saves the old state, applies the queue in order, then derives touches, axes and virtual button
 * edges. Key and mouse edges come from comparing the new state with the saved one. Virtual axes
 * skip the queue and change at once, while virtual buttons wait for the next frame unless changed
 * during the frame dispatch. The static classes at the end forward to the current runtime's
 * system.
 */
#include "platform/input.h"

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/src/input_axes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// The position in this list is the KeyCode value, so the order must match the enum: "Alpha0" is
// entry 27, after None and 26 letters. Too many names fail to compile, but too few leave empty
// entries at the end without an error.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> keyNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadPeriod", "KeypadPlus", "KeypadMinus", "KeypadEnter",
    "Space", "Return", "Escape", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

// Taps closer than this in time and space count as one multi-tap.
constexpr double kTapInterval = 0.3;
constexpr float kTapDistance = 30;

InputSystem& System() { return Runtime::Current().System<InputSystem>(); }

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    for (std::size_t i = 1; i < keyNames.size(); ++i) {
        if (keyNames[i] == name) return static_cast<KeyCode>(i);
    }
    return KeyCode::None;
}

// `code` is a key, a mouse button or a finger id depending on the kind, and `position` carries the
// scroll delta for Wheel. Events are built from unnamed values in braces, so the field order
// matters.
struct InputSystem::QueuedEvent {
    enum Kind { Key, MouseButton, MouseMove, Wheel, TouchChange } kind;
    int code = 0;
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
};

struct InputSystem::NamedAxis {
    const detail::AxisDefinition* definition;
    float value = 0;
    float raw = 0;
    bool held = false;
    bool heldBefore = false;
};

// `held` changes at once; what readers see (the `shown` state) changes only when a frame's input
// is read, so every reader of a frame agrees.
struct InputSystem::VirtualButton {
    std::string name;
    bool held = false;
    bool shownHeld = false;
    bool pendingDown = false;
    bool pendingUp = false;
    bool shownDown = false;
    bool shownUp = false;
    // The latches tell a real edge in step 0 from the step fields' default of 0; without them an
    // untouched button would report both edges during that step.
    bool downLatched = false;
    bool upLatched = false;
    std::uint64_t downStep = 0;
    std::uint64_t upStep = 0;
};

// The reference does not own the axis: once the axis is unregistered the lock fails, reads give 0
// and Set does nothing.
float VirtualAxisRef::value() const {
    auto locked = axis.lock();
    return locked ? *locked : 0.0f;
}

void VirtualAxisRef::Set(float value) const {
    if (auto locked = axis.lock()) *locked = value;
}

// keysBefore takes its size from keys, so keys must stay declared before it in the class.
InputSystem::InputSystem(Runtime& runtime)
    : runtime(runtime), keys(static_cast<std::size_t>(KeyCode::Count)), keysBefore(keys.size()) {
    for (const auto& definition : detail::DesktopAxes()) namedAxes.push_back({&definition});
    queue.reserve(64);
}

// Defined here because destroying the unique_ptrs needs the complete VirtualButton type.
InputSystem::~InputSystem() = default;

void InputSystem::SetDriver(std::unique_ptr<InputDriver> driver) { feed = std::move(driver); }

// ---- Events ----

void InputSystem::KeyEvent(KeyCode key, bool down) {
    // None and Count are turned away here so ApplyEvent can index `keys` without a check.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    queue.push_back({QueuedEvent::Key, static_cast<int>(key), down, TouchPhase::Began, {}});
}

void InputSystem::MouseButtonEvent(int button, bool down) {
    if (button < 0 || button > 2) return;
    queue.push_back({QueuedEvent::MouseButton, button, down, TouchPhase::Began, {}});
}

void InputSystem::MouseMoveEvent(Vector2 position) {
    queue.push_back({QueuedEvent::MouseMove, 0, false, TouchPhase::Moved, position});
}

void InputSystem::WheelEvent(Vector2 delta) {
    queue.push_back({QueuedEvent::Wheel, 0, false, TouchPhase::Moved, delta});
}

void InputSystem::TouchEvent(int fingerId, TouchPhase phase, Vector2 position) {
    queue.push_back({QueuedEvent::TouchChange, fingerId, false, phase, position});
}

// Queues releases instead of clearing the state, so the next FrameStart still produces the up
// edges that readers wait for.
void InputSystem::ReleaseAll() {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k]) KeyEvent(static_cast<KeyCode>(k), false);
    }
    for (int b = 0; b < 3; ++b) {
        if (mouseButtons[b]) MouseButtonEvent(b, false);
    }
}

void InputSystem::ApplyEvent(const QueuedEvent& event) {
    switch (event.kind) {
    case QueuedEvent::Key:
        keys[static_cast<std::size_t>(event.code)] = event.down;
        break;
    case QueuedEvent::MouseButton:
        mouseButtons[event.code] = event.down;
        // On a desktop the left button is also finger 0.
        if (event.code == 0 && !Application::isMobilePlatform()) {
            // Calls ApplyEvent directly, since adding to `queue` while FrameStart loops over it
            // could invalidate the loop. Moves queued earlier have already updated `mouse`, so the
            // touch starts where the press happened.
            ApplyEvent({QueuedEvent::TouchChange, 0, false, event.down ? TouchPhase::Began : TouchPhase::Ended, mouse});
        }
        break;
    case QueuedEvent::MouseMove:
        mouse = event.position;
        if (mouseButtons[0] && !Application::isMobilePlatform()) {
            ApplyEvent({QueuedEvent::TouchChange, 0, false, TouchPhase::Moved, mouse});
        }
        break;
    case QueuedEvent::Wheel:
        pendingWheel += event.position;
        break;
    case QueuedEvent::TouchChange: {
        // Lifted fingers are passed over because they may still be waiting to report their end;
        // the same id can then begin again as a separate finger.
        auto it = std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.id == event.code && !f.lifted; });
        if (event.phase == TouchPhase::Began) {
            if (it != fingers.end()) break;
            int taps = 1;
            // If the last tap ended at 1.0 s at (100, 100), a new touch at 1.2 s and (110, 100) is
            // 0.2 s and 10 units away and becomes tap 2; at 1.4 s it would start again at 1.
            if (frameTime - lastTapTime <= kTapInterval && Vector2::Distance(event.position, lastTapPosition) <= kTapDistance) {
                taps = lastTapCount + 1;
            }
            fingers.push_back({event.code, event.position, event.position, TouchPhase::Began, false, false, true, taps});
        } else if (it != fingers.end()) {
            it->position = event.position;
            if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled) {
                // Only marked here: UpdateTouches must first show the end phase, and FrameStart
                // drops the finger a frame later.
                it->lifted = true;
                it->canceled = event.phase == TouchPhase::Canceled;
            }
        }
        // The first finger also drives the pointer on a device.
        if (Application::isMobilePlatform() && !fingers.empty() && fingers.front().id == event.code) mouse = event.position;
        break;
    }
    }
}

// ---- The frame ----

void InputSystem::FrameStart() {
    const auto& clock = runtime.clock();
    frameTime = clock.unscaledTime;
    // The driver runs before the queue is applied, so events it sends count in this same frame.
    if (feed) feed->Drive(*this, frameTime);

    // Must be copied before the queue is applied, or the down and up tests would compare the new
    // state with itself.
    keysBefore = keys;
    std::copy(std::begin(mouseButtons), std::end(mouseButtons), std::begin(mouseButtonsBefore));
    previousMouse = mouse;
    // These ended in last frame's touches, so readers have had a full frame to see them.
    std::erase_if(fingers, [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });

    for (const auto& event : queue) ApplyEvent(event);
    queue.clear();
    wheel = pendingWheel;
    pendingWheel = Vector2::zero;
    typed.swap(pendingText);
    pendingText.clear();

    const float dt = static_cast<float>(clock.unscaledDeltaTime);
    UpdateTouches(dt);
    UpdateAxes(dt);
    StampVirtualEdges();

    if (frameDispatch) {
        // StampVirtualEdges has already run, so presses and releases made in this callback write
        // the shown state directly; otherwise they would appear one frame late.
        dispatching = true;
        Contain(nullptr, frameDispatch);
        dispatching = false;
    }
}

// Rebuilds the touch list from the fingers, moving each phase on once per frame. A finger that
// begins, rests and lifts over three frames reports Began, Stationary, Ended.
void InputSystem::UpdateTouches(float dt) {
    touches.clear();
    for (auto& f : fingers) {
        if (f.fresh) {
            // A finger that began and lifted within one frame shows Began now and Ended next frame.
            f.phase = TouchPhase::Began;
            f.fresh = false;
        } else if (f.lifted) {
            f.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            lastTapTime = frameTime;
            lastTapPosition = f.position;
            lastTapCount = f.taps;
        } else {
            f.phase = f.position == f.previous ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        touches.push_back({f.id, f.position, f.position - f.previous, dt, f.taps, f.phase});
        f.previous = f.position;
    }
}

void InputSystem::UpdateAxes(float dt) {
    const Vector2 delta = mouseDelta();
    for (auto& axis : namedAxes) {
        const auto& d = *axis.definition;
        axis.heldBefore = axis.held;
        if (d.source != detail::AxisSource::Keys) {
            // Pointer and wheel input is already an amount per frame, so it is scaled by
            // sensitivity but not by dt: 20 units of movement at 0.1 gives 2.
            const float input = d.source == detail::AxisSource::MouseX ? delta.x
                              : d.source == detail::AxisSource::MouseY ? delta.y : wheel.y;
            axis.raw = input;
            axis.value = input * d.sensitivity;
            axis.held = input != 0;
            continue;
        }
        // GetKey answers false for None, so key slots set to None do not count.
        const bool positive = GetKey(d.positive) || GetKey(d.altPositive) || (d.mouseButton >= 0 && GetMouseButton(d.mouseButton));
        const bool negative = GetKey(d.negative);
        axis.held = positive || negative;
        // Opposite keys together cancel to 0 and let the value fall back, yet `held` stays true.
        axis.raw = static_cast<float>(positive) - static_cast<float>(negative);
        if (axis.raw == 0) {
            axis.value = Mathf::MoveTowards(axis.value, 0, d.gravity * dt);
        } else {
            // On a reversal the value jumps to 0 first: at 0.8 with raw -1 the product is
            // negative, so it heads for -1 from 0 rather than from 0.8.
            if (d.snap && axis.value * axis.raw < 0) axis.value = 0;
            axis.value = Mathf::MoveTowards(axis.value, axis.raw, d.sensitivity * dt);
        }
    }
}

// Publishes what happened since the last frame and clears it, so an edge shows for one frame. A
// press and release both made between frames show both edges with shownHeld false.
void InputSystem::StampVirtualEdges() {
    for (auto& b : virtualButtons) {
        b->shownDown = b->pendingDown;
        b->shownUp = b->pendingUp;
        b->pendingDown = b->pendingUp = false;
        b->shownHeld = b->held;
    }
}

// ---- Devices ----

bool InputSystem::GetKey(KeyCode key) const {
    return key != KeyCode::None && key != KeyCode::Count && keys[static_cast<std::size_t>(key)];
}

bool InputSystem::GetKeyDown(KeyCode key) const {
    return GetKey(key) && !keysBefore[static_cast<std::size_t>(key)];
}

bool InputSystem::GetKeyUp(KeyCode key) const {
    return key != KeyCode::None && key != KeyCode::Count && !keys[static_cast<std::size_t>(key)] && keysBefore[static_cast<std::size_t>(key)];
}

// Tests what is held now, mouse buttons included, not fresh presses.
bool InputSystem::anyKey() const {
    return std::any_of(keys.begin(), keys.end(), [](std::uint8_t k) { return k != 0; }) ||
           mouseButtons[0] || mouseButtons[1] || mouseButtons[2];
}

bool InputSystem::GetMouseButton(int button) const { return button >= 0 && button < 3 && mouseButtons[button]; }
bool InputSystem::GetMouseButtonDown(int button) const { return GetMouseButton(button) && !mouseButtonsBefore[button]; }
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && !mouseButtons[button] && mouseButtonsBefore[button];
}

// ---- Named axes ----

InputSystem::NamedAxis* InputSystem::Named(std::string_view name) {
    for (auto& axis : namedAxes) {
        if (axis.definition->name == name) return &axis;
    }
    if (std::find(unknownNames.begin(), unknownNames.end(), name) == unknownNames.end()) {
        unknownNames.emplace_back(name);
        Debug::LogError("Input axis " + std::string(name) + " is not set up");
    }
    return nullptr;
}

float InputSystem::GetAxis(std::string_view name) {
    const NamedAxis* axis = Named(name);
    return axis ? axis->value : 0.0f;
}

// Key axes give -1, 0 or 1 without smoothing; mouse and wheel axes give the input before
// sensitivity.
float InputSystem::GetAxisRaw(std::string_view name) {
    const NamedAxis* axis = Named(name);
    return axis ? axis->raw : 0.0f;
}

bool InputSystem::GetButton(std::string_view name) {
    const NamedAxis* axis = Named(name);
    return axis && axis->held;
}

// Both directions share one `held`, so pressing the negative key while the positive one is down
// makes no new edge.
bool InputSystem::GetButtonDown(std::string_view name) {
    const NamedAxis* axis = Named(name);
    return axis && axis->held && !axis->heldBefore;
}

bool InputSystem::GetButtonUp(std::string_view name) {
    const NamedAxis* axis = Named(name);
    return axis && !axis->held && axis->heldBefore;
}

// ---- Virtual registry ----

bool InputSystem::RegisterAxis(std::string_view name) {
    if (AxisExists(name)) {
        Debug::LogError("Virtual axis " + std::string(name) + " is already registered");
        return false;
    }
    // The list owns the float and FindAxis hands out weak references. Registering a removed name
    // again makes a new float, so old references to it stay dead.
    virtualAxes.emplace_back(std::string(name), std::make_shared<float>(0.0f));
    return true;
}

void InputSystem::UnregisterAxis(std::string_view name) {
    std::erase_if(virtualAxes, [&](const auto& axis) { return axis.first == name; });
}

bool InputSystem::AxisExists(std::string_view name) const { return static_cast<bool>(FindAxis(name)); }

VirtualAxisRef InputSystem::FindAxis(std::string_view name) const {
    for (const auto& [axisName, value] : virtualAxes) {
        if (axisName == name) return VirtualAxisRef(value);
    }
    return {};
}

// An unknown name is ignored: FindAxis returns an empty reference, whose Set has nothing to lock.
void InputSystem::SetAxis(std::string_view name, float value) { FindAxis(name).Set(value); }

float InputSystem::GetVirtualAxis(std::string_view name) const { return FindAxis(name).value(); }

bool InputSystem::RegisterButton(std::string_view name) {
    if (Button(name)) {
        Debug::LogError("Virtual button " + std::string(name) + " is already registered");
        return false;
    }
    // Each button has its own allocation, so pointers from Button stay valid when the vector
    // grows.
    auto button = std::make_unique<VirtualButton>();
    button->name = name;
    virtualButtons.push_back(std::move(button));
    return true;
}

void InputSystem::UnregisterButton(std::string_view name) {
    std::erase_if(virtualButtons, [&](const auto& b) { return b->name == name; });
}

bool InputSystem::ButtonExists(std::string_view name) const { return Button(name) != nullptr; }

InputSystem::VirtualButton* InputSystem::Button(std::string_view name) {
    for (auto& b : virtualButtons) {
        if (b->name == name) return b.get();
    }
    return nullptr;
}

const InputSystem::VirtualButton* InputSystem::Button(std::string_view name) const {
    // The non-const overload only searches, so the cast modifies nothing and the result becomes
    // const again.
    return const_cast<InputSystem*>(this)->Button(name);
}

// Repeated presses while held are ignored, so a second edge needs a release in between. The press
// is recorded twice: for frame readers through the shown or pending flags, for fixed-step readers
// through the step number.
void InputSystem::PressButton(std::string_view name) {
    VirtualButton* b = Button(name);
    if (!b || b->held) return;
    b->held = true;
    b->downLatched = true;
    b->downStep = runtime.stats().fixedSteps;
    if (dispatching) {
        b->shownDown = true;
        b->shownHeld = true;
    } else {
        b->pendingDown = true;
    }
}

// Mirrors PressButton; the down latch and its step are left alone, so a quick tap still shows both
// edges to the next fixed step.
void InputSystem::ReleaseButton(std::string_view name) {
    VirtualButton* b = Button(name);
    if (!b || !b->held) return;
    b->held = false;
    b->upLatched = true;
    b->upStep = runtime.stats().fixedSteps;
    if (dispatching) {
        b->shownUp = true;
        b->shownHeld = false;
    } else {
        b->pendingUp = true;
    }
}

bool InputSystem::GetVirtualButton(std::string_view name) const {
    const VirtualButton* b = Button(name);
    return b && b->shownHeld;
}

bool InputSystem::GetVirtualButtonDown(std::string_view name) const {
    const VirtualButton* b = Button(name);
    return b && b->shownDown;
}

bool InputSystem::GetVirtualButtonUp(std::string_view name) const {
    const VirtualButton* b = Button(name);
    return b && b->shownUp;
}

// The step counter moves on when a step ends, so an edge is seen by every reader of the next
// step and by none after it.
bool InputSystem::GetVirtualButtonDownFixed(std::string_view name) const {
    const VirtualButton* b = Button(name);
    // A press at count 41 reads true while the count is 41 and false at 42. With no step in a
    // frame the edge waits; with three steps in a frame only the first sees it.
    return b && b->downLatched && b->downStep == runtime.stats().fixedSteps;
}

bool InputSystem::GetVirtualButtonUpFixed(std::string_view name) const {
    const VirtualButton* b = Button(name);
    return b && b->upLatched && b->upStep == runtime.stats().fixedSteps;
}

// ---- Static faces ----

CursorLockMode Cursor::lockState() { return System().lockState; }
void Cursor::SetLockState(CursorLockMode mode) { System().lockState = mode; }
bool Cursor::visible() { return System().cursorVisible; }
void Cursor::SetVisible(bool visible) { System().cursorVisible = visible; }

bool Input::GetKey(KeyCode key) { return System().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return System().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return System().GetKeyUp(key); }
bool Input::anyKey() { return System().anyKey(); }
bool Input::GetMouseButton(int button) { return System().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return System().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return System().GetMouseButtonUp(button); }
Vector3 Input::mousePosition() {
    const Vector2 p = System().mousePosition();
    return {p.x, p.y, 0};
}
Vector2 Input::mouseScrollDelta() { return System().mouseScrollDelta(); }
int Input::touchCount() { return System().touchCount(); }
Touch Input::GetTouch(int index) { return System().GetTouch(index); }
float Input::GetAxis(std::string_view name) { return System().GetAxis(name); }
float Input::GetAxisRaw(std::string_view name) { return System().GetAxisRaw(name); }
bool Input::GetButton(std::string_view name) { return System().GetButton(name); }
bool Input::GetButtonDown(std::string_view name) { return System().GetButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return System().GetButtonUp(name); }

// These reach the virtual registry, which is separate from the named axes: Input::GetAxis and
// VirtualInput::GetAxis can give different values for the same name.
bool VirtualInput::RegisterAxis(std::string_view name) { return System().RegisterAxis(name); }
void VirtualInput::UnregisterAxis(std::string_view name) { System().UnregisterAxis(name); }
bool VirtualInput::AxisExists(std::string_view name) { return System().AxisExists(name); }
VirtualAxisRef VirtualInput::FindAxis(std::string_view name) { return System().FindAxis(name); }
void VirtualInput::SetAxis(std::string_view name, float value) { System().SetAxis(name, value); }
float VirtualInput::GetAxis(std::string_view name) { return System().GetVirtualAxis(name); }
bool VirtualInput::RegisterButton(std::string_view name) { return System().RegisterButton(name); }
void VirtualInput::UnregisterButton(std::string_view name) { System().UnregisterButton(name); }
bool VirtualInput::ButtonExists(std::string_view name) { return System().ButtonExists(name); }
void VirtualInput::PressButton(std::string_view name) { System().PressButton(name); }
void VirtualInput::ReleaseButton(std::string_view name) { System().ReleaseButton(name); }
bool VirtualInput::GetButton(std::string_view name) { return System().GetVirtualButton(name); }
bool VirtualInput::GetButtonDown(std::string_view name) { return System().GetVirtualButtonDown(name); }
bool VirtualInput::GetButtonUp(std::string_view name) { return System().GetVirtualButtonUp(name); }
bool VirtualInput::GetButtonDownFixed(std::string_view name) { return System().GetVirtualButtonDownFixed(name); }
bool VirtualInput::GetButtonUpFixed(std::string_view name) { return System().GetVirtualButtonUpFixed(name); }

}  // namespace engine
