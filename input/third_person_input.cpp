/*
 * Copies the named controls into the logical inputs once per refresh. Held actions are written
 * every time, released state included, so they follow their buttons, while the weapon entries are
 * touched only when the player chooses. The look direction comes from the right stick, with the
 * mouse as a fallback.
 */
#include "input/third_person_input.h"

#include "input/controls.h"
#include "input/cursor_locking.h"

using namespace engine;

ENGINE_TYPE(ThirdPersonInput, GameInput)

void ThirdPersonInput::UpdateInput(InputArray& inputs) {
    const Vector2 stick(Controls::GetAxis(HorizontalRName), Controls::GetAxis(VerticalRName));
    SetInput(inputs, InputType::Rotate, stick);
    // The stick's value is already written, so with a free cursor a resting stick leaves the turn
    // at its near-zero value. The mouse replaces it only while the cursor is locked.
    if (stick.sqrMagnitude() < Mathf::Epsilon && CursorLocking::IsLocked) {
        SetInput(inputs, InputType::Rotate, Vector2(Controls::GetAxis(MouseXName), Controls::GetAxis(MouseYName)));
    }
    SetInput(inputs, InputType::Reset, Controls::GetButton(ResetName));
    SetInput(inputs, InputType::Move, FilterPad({Controls::GetAxis(HorizontalName), Controls::GetAxis(VerticalName)}));
    SetInput(inputs, InputType::Aim, Controls::GetButton(AimName));
    SetInput(inputs, InputType::Fire, Controls::GetButton(FireName));
    SetInput(inputs, InputType::Crouch, Controls::GetButton(CrouchName));
    SetInput(inputs, InputType::Walk, Controls::GetButton(WalkName));
    SetInput(inputs, InputType::Jump, Controls::GetButton(JumpName));
    SetInput(inputs, InputType::Sprint, Controls::GetButton(SprintName));
    SetInput(inputs, InputType::MeleeArm, Controls::GetButton(JabName));
    SetInput(inputs, InputType::MeleeFoot, Controls::GetButton(CrossName));
    SetInput(inputs, InputType::ShootRope, Controls::GetButton(ShootRopeName));
    SetInput(inputs, InputType::Fly, Controls::GetButton(FlyName));
    SetInput(inputs, InputType::Action, Controls::GetButton(ActionName));
    // Written only when asked: a choice is made once, not held.
    const float wheel = Controls::GetAxis(WeaponWheelName);
    // Only the direction counts: 0.3 becomes 1 and -2 becomes -1.
    if (wheel != 0) SetInput(inputs, InputType::SwitchWeapon, wheel > 0 ? 1.0f : -1.0f);
    for (std::size_t slot = 0; slot < WeaponSlotNames.size(); ++slot) {
        // Slots are tried in order and the first new press wins, so Weapon3 and Weapon5 pressed
        // together choose slot 2.
        if (!Controls::GetButtonDown(WeaponSlotNames[slot])) continue;
        SetInput(inputs, InputType::ChooseWeapon, static_cast<float>(slot));
        break;
    }
}
