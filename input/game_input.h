// An input preset: turns one control scheme into the logical input records, once per frame.
#pragma once

#include "input/input_filter.h"
#include "input/input_types.h"
#include "platform/engine.h"

#include <array>
#include <memory>

using InputArray = std::array<Input, kInputCount>;

class GameInput : public engine::Behaviour {
public:
    virtual ::InputPreset PresetType() const = 0;
    // Makes the pointer and stick filters; the manager clears every record before this preset.
    void Awake() override;
    virtual void UpdateInput(InputArray& inputs) = 0;

    bool ResetInputArray() const { return resetInputArray; }
    void SetResetInputArray(bool value) { resetInputArray = value; }

    // Writes an enabled record and marks it valid; a disabled one is left as it is.
    static void SetInput(InputArray& inputs, InputType type, InputValue value);
    // The nearest solid point under a screen position, seen from the game camera: triggers,
    // ignored and transparent objects are looked through. False when the ray meets nothing solid.
    static bool FindWaypointPosition(engine::Vector2 screenPosition, engine::Vector3& point);

protected:
    // The stick filter: the sample in, the smoothed value out.
    engine::Vector2 FilterPad(engine::Vector2 sample);

    std::unique_ptr<InputFilter> mouseFilter;
    std::unique_ptr<InputFilter> padFilter;
    float doubleClickTimeout = 0.0f;

private:
    bool resetInputArray = true;
};
