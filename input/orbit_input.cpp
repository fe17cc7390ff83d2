/*
 * Fills the input array for the orbit camera on each refresh. UpdateInput samples the pointer and
 * then takes either the touch or the desktop path, depending on MobileInput. Gestures, wheel and
 * stick are written only above Mathf::Epsilon, while the desktop path writes move and reset every
 * time.
 */
#include "input/orbit_input.h"

#include "input/input_manager.h"
#include "input/input_wrapper.h"
#include "platform/input.h"

#include <cmath>

using namespace engine;

ENGINE_TYPE(OrbitInput, GameInput)

namespace {

Vector2 Pointer() {
    const Vector3 p = engine::Input::mousePosition();
    return {p.x, p.y};
}

Vector2 RightStick() { return {InputWrapper::GetAxis("Horizontal_R"), InputWrapper::GetAxis("Vertical_R")}; }

}  // namespace

void OrbitInput::UpdateInput(InputArray& inputs) {
    // Sampled before the branch and even with FilterInput off, so the filter already has recent
    // positions when it is switched on.
    mouseFilter->AddSample(Pointer());
    if (InputManager::Instance()->MobileInput) {
        UpdateTouch(inputs);
    } else {
        UpdateDesktop(inputs);
    }
}

// A pan or a twist ends the refresh; no move and no reset by touch.
void OrbitInput::UpdateTouch(InputArray& inputs) {
    const Vector2 pan = InputWrapper::GetPan("Pan");
    if (pan.sqrMagnitude() > Mathf::Epsilon) {
        SetInput(inputs, InputType::Pan, pan);
        return;
    }
    // Zoom does not return, so a pinch and a twist can share one refresh, whereas a pan above
    // skips both.
    const float zoom = InputWrapper::GetZoom("Zoom");
    if (std::fabs(zoom) > Mathf::Epsilon) SetInput(inputs, InputType::Zoom, zoom);
    const float twist = InputWrapper::GetRotation("Rotate");
    if (std::fabs(twist) > Mathf::Epsilon) {
        SetInput(inputs, InputType::Rotate, Vector2(twist, 0));
        return;
    }
    const Vector2 stick = RightStick();
    if (stick.sqrMagnitude() > Mathf::Epsilon) SetInput(inputs, InputType::Rotate, stick);
}

void OrbitInput::UpdateDesktop(InputArray& inputs) {
    // The pan is the pointer's position; the orbit camera follows its change.
    const Vector2 pointer = InputManager::Instance()->FilterInput ? mouseFilter->GetValue() : Pointer();
    if (InputWrapper::GetButton("Pan")) SetInput(inputs, InputType::Pan, pointer);
    const float wheel = InputWrapper::GetAxis("Mouse ScrollWheel");
    if (std::fabs(wheel) > Mathf::Epsilon) SetInput(inputs, InputType::Zoom, wheel);
    const Vector2 stick = RightStick();
    if (stick.sqrMagnitude() > Mathf::Epsilon) SetInput(inputs, InputType::Rotate, stick);
    // The mouse turn is set after the stick's, for the same Rotate entry.
    if (engine::Input::GetMouseButton(1)) {
        SetInput(inputs, InputType::Rotate, Vector2(InputWrapper::GetAxis("Mouse X"), InputWrapper::GetAxis("Mouse Y")));
    }
    // The key state is written first, false included, so the double click below can still raise
    // Reset afterwards.
    SetInput(inputs, InputType::Reset, engine::Input::GetKey(KeyCode::R));
    // Despite its name this counts the time since the last middle press. A second press 0.2 s
    // later finds about 0.2 here and resets if that is under the limit. Every press restarts the
    // count, so three quick presses reset twice.
    doubleClickTimeout += Time::deltaTime();
    if (engine::Input::GetMouseButtonDown(2)) {
        if (doubleClickTimeout < InputManager::DoubleClickTimeout) SetInput(inputs, InputType::Reset, true);
        doubleClickTimeout = 0;
    }
    SetInput(inputs, InputType::Move, FilterPad({InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")}));
}
