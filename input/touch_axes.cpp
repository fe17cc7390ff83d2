/*
 * Gives the touch controls their shared axis handling and finger tracking. A SharedAxis remembers
 * whether it registered its axis, so that only the owner removes it, and TouchAxes applies this to
 * the one or two axes in use. PadDelta turns successive finger positions into a movement, and
 * FindPointer supplies such positions by finger id.
 */
#include "input/touch_axes.h"

#include "platform/render.h"

#include <algorithm>

using namespace engine;

namespace {

// Shorter movements count as none.
constexpr float kMinMovement = 0.00001f;

Vector3 Direction(Vector3 movement) { return movement.magnitude() < kMinMovement ? Vector3::zero : movement.normalized(); }

}  // namespace

void SharedAxis::Take(const std::string& name) {
    // Owned only if the name was free and registering it worked. The lookup below runs either way,
    // so a later control shares the existing axis.
    owns = !VirtualInput::AxisExists(name) && VirtualInput::RegisterAxis(name);
    axis = VirtualInput::FindAxis(name);
}

void SharedAxis::Let(const std::string& name) {
    if (owns) VirtualInput::UnregisterAxis(name);
    owns = false;
    axis = {};
}

void SharedAxis::PassTo(SharedAxis& other) {
    // Only the duty to unregister moves, not the handle. The other side must have called Take
    // beforehand, since a later Take finds the name in use and clears the flag.
    other.owns = other.owns || owns;
    owns = false;
}

void TouchAxes::Register(AxisOption axes, const std::string& horizontalName, const std::string& verticalName) {
    // Write and Remove depend on these flags, so Register has to come first.
    x = axes != AxisOption::OnlyVertical;
    y = axes != AxisOption::OnlyHorizontal;
    if (x) horizontal.Take(horizontalName);
    if (y) vertical.Take(verticalName);
}

void TouchAxes::Write(Vector2 value) const {
    if (x) horizontal.Set(value.x);
    if (y) vertical.Set(value.y);
}

void TouchAxes::Remove(const std::string& horizontalName, const std::string& verticalName) {
    if (x) horizontal.Let(horizontalName);
    if (y) vertical.Let(verticalName);
}

Vector3 PadDelta(ControlStyle style, Vector3 finger, Vector3& previousTouchPos, Vector3& onDownPosition, float maxScreenSide) {
    Vector3 delta;
    switch (style) {
        case ControlStyle::Look: {
            onDownPosition = previousTouchPos;
            const Vector3 movement = finger - previousTouchPos;
            // Movement as a fraction of the longer screen side: 96 pixels on a side of 1920 give
            // 0.05. A side not yet known yields zero instead of a division by it.
            delta = movement.magnitude() < kMinMovement || maxScreenSide <= 0 ? Vector3::zero : movement / maxScreenSide;
            break;
        }
        case ControlStyle::Swipe:
            onDownPosition = previousTouchPos;
            delta = Direction(finger - previousTouchPos);
            break;
        case ControlStyle::Absolute:
        // Measured from the press point, which stays put here, so a finger resting away from it
        // keeps giving output: from (100, 100) to (130, 140) is (0.6, 0.8).
        case ControlStyle::Relative: delta = Direction(finger - onDownPosition); break;
    }
    previousTouchPos = finger;
    return delta;
}

bool FindPointer(int pointerId, Vector3& position) {
    // Negative ids stand for the mouse, which always has a position.
    if (pointerId < 0) {
        position = Input::mousePosition();
        return true;
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.fingerId == pointerId) {
            position = ToVector3(touch.position);
            return true;
        }
    }
    // The position is left as it was, so the caller can go on using the last one.
    return false;
}

float MaxScreenSide() { return static_cast<float>(std::max(Screen::width(), Screen::height())); }
