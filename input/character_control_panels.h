// The hero's panels: on foot and flying, standing alone or as the sub-panels of the character
// panel. Each has an aim pad, a look pad and a movement stick; opening one hides the aim pad
// and switches the look pad and the stick on, closing it switches all three off.
//
// The sticks are the on-screen stick components; the panels only switch them on and off.
#pragma once

#include "input/control_panel.h"

// Switches the three sticks of a hero panel for its opening or closing.
void SwitchCharacterSticks(engine::Behaviour* aim, engine::Behaviour* rotate, engine::Behaviour* move, bool open);

class CharacterControlPanel : public ControlPanel {
public:
    void OnOpen() override { SwitchCharacterSticks(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), true); }
    void OnClose() override { SwitchCharacterSticks(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), false); }

    static void Describe(engine::TypeBuilder<CharacterControlPanel>& t);

    engine::Ref<engine::Behaviour> AimJoystick;
    engine::Ref<engine::Behaviour> RotatePad;
    engine::Ref<engine::Behaviour> MoveJoystick;
};

// The flying panel behaves as the on-foot one.
class CharacterFlyControlPanel : public CharacterControlPanel {};

class SubCharacterPanel : public SubPanel {
public:
    void OnOpen() override { SwitchCharacterSticks(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), true); }
    void OnClose() override { SwitchCharacterSticks(AimJoystick.Get(), RotatePad.Get(), MoveJoystick.Get(), false); }

    static void Describe(engine::TypeBuilder<SubCharacterPanel>& t);

    engine::Ref<engine::Behaviour> AimJoystick;
    engine::Ref<engine::Behaviour> RotatePad;
    engine::Ref<engine::Behaviour> MoveJoystick;
};
