// Where the framework presets read their axes and buttons. The touch mode (`Mobile`) belongs to
// the framework's own touch controls, which this build does not have yet, so every query reads
// the engine's desktop named axes and buttons; the touch-only gestures read as nothing there.
#pragma once

#include "platform/math.h"

#include <string_view>

class InputWrapper {
public:
    static inline bool Mobile = false;

    static float GetAxis(std::string_view key);
    static bool GetButton(std::string_view key);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);
    static float GetZoom(std::string_view key) { return 0.0f; }
    static float GetRotation(std::string_view key) { return 0.0f; }
    static engine::Vector2 GetPan(std::string_view key) { return engine::Vector2::zero; }
};
