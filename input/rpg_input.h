// The RPG preset: turn by the mouse while "RotatePan" is held, by the right stick or the turn
// buttons; zoom by the wheel or the zoom keys; move by the stick.
#pragma once

#include "input/game_input.h"

class RPGInput : public GameInput {
public:
    ::InputPreset PresetType() const override { return ::InputPreset::RPG; }
    void UpdateInput(InputArray& inputs) override;

    // Shared with the RTS preset: the mouse turn while "RotatePan" is held, then the zoom by
    // the wheel or, when it rests, by the zoom keys.
    static void RotatePanAndZoom(InputArray& inputs, MousePanRotDirection direction);
    // The pinch zoom and the two-finger twist.
    static void TouchZoomAndTwist(InputArray& inputs);
    // The right stick, or the turn buttons while it rests.
    static void DesktopRotate(InputArray& inputs);

    static void Describe(engine::TypeBuilder<RPGInput>& t);

    MousePanRotDirection MouseRotateDirection{};
    MoveMethod MoveOption = MoveMethod::Waypoint;
};
