/*
 * Fills the records of the first-person scheme from named axes and buttons on each UpdateInput.
 * Every value goes through SetInput, so a disabled record is passed over. Only Move is smoothed,
 * by the filter that GameInput::Awake makes.
 */
#include "input/fps_input.h"

#include "input/cursor_locking.h"
#include "input/input_wrapper.h"
#include "platform/input.h"

using namespace engine;

ENGINE_TYPE(FPSInput, GameInput)

void FPSInput::Describe(TypeBuilder<FPSInput>& t) { t.Field("AlwaysAim", &FPSInput::AlwaysAim); }

void FPSInput::UpdateInput(InputArray& inputs) {
    const Vector2 stick(InputWrapper::GetAxis("Horizontal_R"), InputWrapper::GetAxis("Vertical_R"));
    SetInput(inputs, InputType::Rotate, stick);
    // The stick has priority: the mouse overwrites its value only when the stick is at rest and
    // the cursor is locked.
    if (stick.sqrMagnitude() < Mathf::Epsilon && CursorLocking::IsLocked) {
        SetInput(inputs, InputType::Rotate, Vector2(InputWrapper::GetAxis("Mouse X"), InputWrapper::GetAxis("Mouse Y")));
    }
    SetInput(inputs, InputType::Move, FilterPad({InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")}));
    // An axis of the same name also counts as held above 0.5, so an analogue trigger can work as a
    // button.
    SetInput(inputs, InputType::Aim, InputWrapper::GetButton("Aim") || AlwaysAim || InputWrapper::GetAxis("Aim") > 0.5f);
    SetInput(inputs, InputType::Fire, InputWrapper::GetButton("Fire") || InputWrapper::GetAxis("Fire") > 0.5f);
    SetInput(inputs, InputType::Crouch, engine::Input::GetKey(KeyCode::C) || InputWrapper::GetButton("Crouch"));
    SetInput(inputs, InputType::Walk, InputWrapper::GetButton("Walk"));
    SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));
    SetInput(inputs, InputType::Sprint, InputWrapper::GetButton("Sprint"));
}
