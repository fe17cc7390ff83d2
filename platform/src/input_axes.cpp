/*
 * Holds the fixed desktop bindings for named axes and buttons: small builder functions fill in the
 * fields that each sort of input needs, and the rows go into one static table that DesktopAxes
 * exposes as a span.
 */
#include "platform/src/input_axes.h"

namespace engine::detail {

namespace {

using enum KeyCode;

AxisDefinition Keys(std::string_view name, KeyCode positive, KeyCode negative) {
    return {.name = name, .positive = positive, .negative = negative};
}

// The rate of 1000 makes a key act as a switch: at 0.016 s a frame it allows a change of 16, more
// than the full 0 to 1.
AxisDefinition Key(std::string_view name, KeyCode key, KeyCode alt = None) {
    return {.name = name, .positive = key, .altPositive = alt, .gravity = 1000, .sensitivity = 1000};
}

AxisDefinition MouseButton(std::string_view name, int button) {
    return {.name = name, .mouseButton = button, .gravity = 1000, .sensitivity = 1000};
}

AxisDefinition Mouse(std::string_view name, AxisSource source, float sensitivity) {
    return {.name = name, .source = source, .gravity = 0, .sensitivity = sensitivity, .snap = false};
}

// Names must be unique, because lookup takes the first match; keys may repeat, as Q does for
// RotateLeft and ShootRope.
const AxisDefinition table[] = {
    Keys("Horizontal", D, A),
    Keys("Vertical", W, S),
    Keys("Horizontal_R", RightArrow, LeftArrow),
    Keys("Vertical_R", UpArrow, DownArrow),
    Mouse("Mouse X", AxisSource::MouseX, 0.1f),
    Mouse("Mouse Y", AxisSource::MouseY, 0.1f),
    Mouse("Mouse ScrollWheel", AxisSource::Wheel, 0.1f),
    Key("ZoomIn", KeypadPlus),
    Key("ZoomOut", KeypadMinus),
    MouseButton("Fire", 0),
    MouseButton("Aim", 1),
    MouseButton("Pan", 2),
    Key("RotatePan", LeftControl),
    Key("RotateLeft", Q),
    Key("RotateRight", E),
    Key("Waypoint", T),
    Key("Jump", Space),
    Key("Crouch", C),
    Key("Walk", LeftAlt),
    Key("Sprint", LeftShift, RightShift),
    Key("Reset", R),
    Key("Fly", F),
    Key("ShootRope", Q),
    Key("GetInOut", G),
    Key("Radio", Tab),
    Key("Settings", F1),
    Key("Action", Return),
    Key("Jab", Z),
    Key("Cross", X),
};

}  // namespace

std::span<const AxisDefinition> DesktopAxes() { return table; }

}  // namespace engine::detail
