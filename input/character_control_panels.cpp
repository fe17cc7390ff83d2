/*
 * Switches the look pad and movement stick of a hero panel together while the aim pad stays off.
 * One function serves both the standalone panels and the sub-panels.
 */
#include "input/character_control_panels.h"

using namespace engine;

ENGINE_TYPE(CharacterControlPanel, ControlPanel)
ENGINE_TYPE(CharacterFlyControlPanel, CharacterControlPanel)
ENGINE_TYPE(SubCharacterPanel, SubPanel)

namespace {

// A panel may leave a stick unset; that one is skipped.
void Enable(Behaviour* stick, bool on) {
    if (stick) stick->SetEnabled(on);
}

// A template, because the two panel classes each declare these three fields themselves instead of
// inheriting them from a common base.
template <class Panel>
void DescribeSticks(TypeBuilder<Panel>& t) {
    t.Field("AimJoystick", &Panel::AimJoystick);
    t.Field("RotatePad", &Panel::RotatePad);
    t.Field("MoveJoystick", &Panel::MoveJoystick);
}

}  // namespace

void SwitchCharacterSticks(Behaviour* aim, Behaviour* rotate, Behaviour* move, bool open) {
    Enable(aim, false);
    Enable(rotate, open);
    Enable(move, open);
}

void CharacterControlPanel::Describe(TypeBuilder<CharacterControlPanel>& t) { DescribeSticks(t); }
void SubCharacterPanel::Describe(TypeBuilder<SubCharacterPanel>& t) { DescribeSticks(t); }
