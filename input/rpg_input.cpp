/*
 * Collects turn, zoom, jump and movement for the RPG preset. The three static steps keep no state
 * and touch only the array they are given, which lets the RTS preset call them too. UpdateInput
 * runs the mouse turn and zoom first, then the touch or desktop step, which may set the same
 * Rotate and Zoom entries again.
 */
#include "input/rpg_input.h"

#include "input/input_manager.h"
#include "input/input_wrapper.h"
#include "platform/input.h"

#include <cmath>

using namespace engine;

ENGINE_TYPE(RPGInput, GameInput)

void RPGInput::Describe(TypeBuilder<RPGInput>& t) {
    t.Field("MouseRotateDirection", &RPGInput::MouseRotateDirection);
    t.Field("MoveOption", &RPGInput::MoveOption);
}

void RPGInput::RotatePanAndZoom(InputArray& inputs, MousePanRotDirection direction) {
    if (InputWrapper::GetButton("RotatePan")) {
        // The enum's underlying number carries the direction, so its negative values must stay
        // negative. A horizontal direction with a negative value turns a Mouse X of 3 into (-3,
        // 0).
        const float sign = static_cast<int>(direction) < 0 ? -1.0f : 1.0f;
        const bool horizontal = direction == MousePanRotDirection::Horizontal_R || direction == MousePanRotDirection::Horizontal_L;
        SetInput(inputs, InputType::Rotate, Vector2(sign * InputWrapper::GetAxis(horizontal ? "Mouse X" : "Mouse Y"), 0));
    }
    const float wheel = InputWrapper::GetAxis("Mouse ScrollWheel");
    // The wheel has priority: the zoom keys are read only while it rests.
    if (std::fabs(wheel) > Mathf::Epsilon) {
        SetInput(inputs, InputType::Zoom, wheel);
        return;
    }
    // Keys count for a tenth of their axis: ZoomIn at 1 alone gives 0.1, and both at 1 cancel out,
    // so no zoom is written.
    const float keys = 0.1f * InputWrapper::GetAxis("ZoomIn") - 0.1f * InputWrapper::GetAxis("ZoomOut");
    if (std::fabs(keys) > Mathf::Epsilon) SetInput(inputs, InputType::Zoom, keys);
}

void RPGInput::TouchZoomAndTwist(InputArray& inputs) {
    // Pinch and twist are tested separately, so one refresh can carry both.
    const float zoom = InputWrapper::GetZoom("Zoom");
    if (std::fabs(zoom) > Mathf::Epsilon) SetInput(inputs, InputType::Zoom, zoom);
    const float twist = InputWrapper::GetRotation("Rotate");
    if (std::fabs(twist) > Mathf::Epsilon) SetInput(inputs, InputType::Rotate, Vector2(twist, 0));
}

void RPGInput::DesktopRotate(InputArray& inputs) {
    const Vector2 stick(InputWrapper::GetAxis("Horizontal_R"), InputWrapper::GetAxis("Vertical_R"));
    // A deflected stick hides the turn buttons and supplies both components, while the buttons
    // fill only x.
    if (stick.sqrMagnitude() > Mathf::Epsilon) {
        SetInput(inputs, InputType::Rotate, stick);
        return;
    }
    // Left counts +1 and right -1. Holding both gives 0, which writes nothing.
    const float turn = (InputWrapper::GetButton("RotateLeft") ? 1.0f : 0.0f) - (InputWrapper::GetButton("RotateRight") ? 1.0f : 0.0f);
    if (std::fabs(turn) > Mathf::Epsilon) SetInput(inputs, InputType::Rotate, Vector2(turn, 0));
}

void RPGInput::UpdateInput(InputArray& inputs) {
    const Vector3 pointer = engine::Input::mousePosition();
    mouseFilter->AddSample({pointer.x, pointer.y});
    RotatePanAndZoom(inputs, MouseRotateDirection);
    if (InputManager::Instance()->MobileInput) {
        TouchZoomAndTwist(inputs);
    } else {
        DesktopRotate(inputs);
    }
    SetInput(inputs, InputType::Reset, engine::Input::GetKey(KeyCode::R));
    doubleClickTimeout += Time::deltaTime();
    SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));
    // Stick and waypoint movement exclude each other. The waypoint search runs only while its
    // button is held, so the target is renewed each refresh, and a failed search leaves
    // WaypointPos unwritten.
    if (MoveOption == MoveMethod::Stick) {
        SetInput(inputs, InputType::Move, FilterPad({InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")}));
    } else if (Vector3 point; InputWrapper::GetButton("Waypoint") && FindWaypointPosition({pointer.x, pointer.y}, point)) {
        SetInput(inputs, InputType::WaypointPos, point);
    }
}
