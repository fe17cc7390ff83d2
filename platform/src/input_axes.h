// The desktop table of named axes and buttons: which keys and mouse inputs drive each name.
#pragma once

#include "platform/input.h"

#include <span>
#include <string_view>

namespace engine::detail {

enum class AxisSource { Keys, MouseX, MouseY, Wheel };

struct AxisDefinition {
    std::string_view name;
    AxisSource source = AxisSource::Keys;
    KeyCode positive = KeyCode::None;
    KeyCode negative = KeyCode::None;
    KeyCode altPositive = KeyCode::None;
    int mouseButton = -1;
    // Units per second back to 0 with no input, and towards the target with input.
    float gravity = 3;
    float sensitivity = 3;
    // A reversed input jumps to 0 first instead of sliding through it.
    bool snap = true;
};

std::span<const AxisDefinition> DesktopAxes();

}  // namespace engine::detail
