// The RTS preset: a top-down camera panned by touch or by holding the pan button, turned and
// zoomed as the RPG preset, with a stick move.
#pragma once

#include "input/game_input.h"

class RTSInput : public GameInput {
public:
    // The pan button must be held this long (summed frame time) before it pans.
    static constexpr float PanDelay = 0.01f;

    ::InputPreset PresetType() const override { return ::InputPreset::RTS; }
    void UpdateInput(InputArray& inputs) override;

    static void Describe(engine::TypeBuilder<RTSInput>& t);

    MousePanRotDirection MouseRotateDirection{};
    float panTimeout = 0.0f;
};
