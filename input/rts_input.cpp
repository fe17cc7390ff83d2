/*
 * Gathers the RTS preset's inputs, borrowing turning and zooming from RPGInput's static steps and
 * adding its own pan. The pointer is kept in two forms: a possibly smoothed one for the pan and
 * the raw one for picking waypoints.
 */
#include "input/rts_input.h"

#include "input/input_manager.h"
#include "input/input_wrapper.h"
#include "input/rpg_input.h"
#include "platform/input.h"

using namespace engine;

ENGINE_TYPE(RTSInput, GameInput)

void RTSInput::Describe(TypeBuilder<RTSInput>& t) { t.Field("MouseRotateDirection", &RTSInput::MouseRotateDirection); }

void RTSInput::UpdateInput(InputArray& inputs) {
    const InputManager* manager = InputManager::Instance();
    const Vector3 raw = engine::Input::mousePosition();
    Vector2 pointer(raw.x, raw.y);
    if (manager->FilterInput) {
        mouseFilter->AddSample(pointer);
        pointer = mouseFilter->GetValue();
    }
    RPGInput::RotatePanAndZoom(inputs, MouseRotateDirection);
    if (manager->MobileInput) {
        const Vector2 pan = InputWrapper::GetPan("Pan");
        // A touch pan shuts out pinch and twist for this refresh.
        if (pan.sqrMagnitude() > Mathf::Epsilon) {
            SetInput(inputs, InputType::Pan, pan);
        } else {
            RPGInput::TouchZoomAndTwist(inputs);
        }
    } else {
        if (InputWrapper::GetButton("Pan")) {
            // Held time adds up frame by frame and must exceed PanDelay. At 0.004 s a frame the
            // pan starts on the third (0.012); at 0.016 s it starts on the first. Letting go
            // clears the sum.
            panTimeout += Time::deltaTime();
            if (panTimeout > PanDelay) SetInput(inputs, InputType::Pan, pointer);
        } else {
            panTimeout = 0;
        }
        RPGInput::DesktopRotate(inputs);
    }
    SetInput(inputs, InputType::Reset, engine::Input::GetKey(KeyCode::R));
    doubleClickTimeout += Time::deltaTime();
    SetInput(inputs, InputType::Move, FilterPad({InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")}));
    SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));
    // Acts on the button's release, so a click gives one waypoint, searched from the unsmoothed
    // position.
    if (Vector3 point; InputWrapper::GetButtonUp("Waypoint") && FindWaypointPosition({raw.x, raw.y}, point)) {
        SetInput(inputs, InputType::WaypointPos, point);
    }
}
