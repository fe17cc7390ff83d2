// The orbit preset: pan, zoom and turn around a point. Touch gestures on a device; on a desktop
// the pan button, the wheel, the right stick or the right mouse button, and a reset by the R
// key or a middle-button double click.
#pragma once

#include "input/game_input.h"

class OrbitInput : public GameInput {
public:
    ::InputPreset PresetType() const override { return ::InputPreset::Orbit; }
    void UpdateInput(InputArray& inputs) override;

private:
    void UpdateTouch(InputArray& inputs);
    void UpdateDesktop(InputArray& inputs);
};
