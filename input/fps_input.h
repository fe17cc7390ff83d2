// The first-person preset: look by the right stick or, while the cursor is locked, the mouse;
// move by the stick; aim, fire, crouch, walk, jump and sprint by buttons.
#pragma once

#include "input/game_input.h"

class FPSInput : public GameInput {
public:
    ::InputPreset PresetType() const override { return ::InputPreset::FPS; }
    void UpdateInput(InputArray& inputs) override;

    static void Describe(engine::TypeBuilder<FPSInput>& t);

    bool AlwaysAim = false;
};
