// The logical inputs that the hero, the vehicles and the camera modes read instead of raw
// touches, axes and keys, and their groups.
#pragma once

#include "platform/math.h"

#include <cstdint>
#include <variant>

enum class InputType : std::int32_t {
    Pan = 0,
    Zoom = 1,
    Rotate = 2,
    Move = 3,
    Reset = 4,
    Aim = 5,
    Fire = 6,
    Crouch = 7,
    Walk = 8,
    Sprint = 9,
    Jump = 10,
    Die = 11,
    WaypointPos = 12,
    ShootRope = 13,
    MeleeArm = 14,
    MeleeFoot = 15,
    Fly = 16,
    Action = 17,
    // +1 for the next weapon, -1 for the previous one.
    SwitchWeapon = 18,
    // The index of the weapon slot asked for.
    ChooseWeapon = 19,
    InputLast = 20,
};

inline constexpr int kInputCount = static_cast<int>(InputType::InputLast) + 1;

// CameraMove: Pan to Aim; Character: Fire to ChooseWeapon; All: every record, InputLast included.
enum class InputGroup : std::int32_t { CameraMove = 0, Character = 1, All = 2, None = 3 };

enum class InputPreset : std::int32_t { ThirdPerson = 0, RTS = 1, RPG = 2, Orbit = 3, FPS = 4, Custom = 5 };

// Which mouse axis turns the RPG and RTS cameras while "RotatePan" is held, and its sign;
// an unset value (0) reads the vertical axis, positive.
enum class MousePanRotDirection : std::int32_t { Horizontal_R = 1, Horizontal_L = -1, Vertical_U = 2, Vertical_D = -2 };

enum class MoveMethod : std::int32_t { Waypoint = 0, Stick = 1 };

using InputValue = std::variant<std::monostate, bool, float, engine::Vector2, engine::Vector3>;

// One logical input. Valid only from the preset's write until the next reset.
struct Input {
    bool Valid = false;
    InputType Type = InputType::Pan;
    InputValue Value;
    // Accepts values from GameInput::SetInput.
    bool Enabled = false;
};
