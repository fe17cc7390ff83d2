#include "input/wheel.h"

#include <algorithm>
#include <cmath>

using namespace engine;

ENGINE_TYPE(Wheel, Behaviour)

namespace {

// A step this large is the single-argument arc tangent jumping as the finger crosses the
// vertical through the wheel's centre, not a turn.
constexpr float kAngleJump = 90.0f;

}  // namespace

void Wheel::Describe(TypeBuilder<Wheel>& t) {
    t.Field("MovementRange", &Wheel::MovementRange);
    t.Field("WheelImage", &Wheel::WheelImage);
    t.Field("MaxMinRotationAngle", &Wheel::MaxMinRotationAngle);
    t.Field("WheelMoveSmoothness", &Wheel::WheelMoveSmoothness);
    t.Field("horizontalAxisName", &Wheel::horizontalAxisName);
}

void Wheel::OnEnable() {
    horizontalVirtualAxis.Take(horizontalAxisName);
    _isSteering = false;
}

// A wheel whose panel closed comes back straight: the next car does not start turning on its own.
void Wheel::OnDisable() {
    _isSteering = false;
    _currWheelAngle = 0.0f;
    if (RectTransform* image = wheelTransform.Get()) {
        image->SetPosition(_wheelStartPos);
        image->transform()->SetLocalRotation(Quaternion::identity);
    }
    horizontalVirtualAxis.Let(horizontalAxisName);
}

void Wheel::Start() {
    wheelTransform = WheelImage ? WheelImage->GetComponent<RectTransform>() : nullptr;
    RectTransform* image = wheelTransform.Get();
    if (!image) return;
    _startPos = image->position();
    _wheelStartPos = _startPos;
    const Rect rect = image->screenRect();
    _wheelRadius = std::min(rect.width, rect.height) / 2.0f;
}

void Wheel::OnPointerDown(PointerEventData& data) {
    // The centre goes one radius from the finger toward the rest position: the finger is on the rim.
    const Vector2 dir = (data.position - _startPos).normalized();
    _tempWheelPos = data.position - dir * _wheelRadius;
    if (RectTransform* image = wheelTransform.Get()) image->SetPosition(_tempWheelPos);
    Steer(data.position);
}

void Wheel::Steer(Vector2 finger) {
    const Vector2 v = (finger - _tempWheelPos).normalized();
    // A finger on the centre has no direction and turns nothing.
    if (v == Vector2::zero) return;
    const float a = Mathf::Atan(v.y / v.x) * 180.0f / 3.1415927f;
    if (!_isSteering) {
        _isSteering = true;
        _angleOld = a;
        _angleNew = a;
    }
    _angleOld = _angleNew;
    _angleNew = a;
    float step = a - _angleOld;
    if (Mathf::Abs(step) > kAngleJump) step = 0.0f;
    _currWheelAngle = Mathf::Clamp(_currWheelAngle + step, -MaxMinRotationAngle, MaxMinRotationAngle);
    UpdateVirtualAxes(_currWheelAngle);
}

void Wheel::OnPointerUp(PointerEventData& data) {
    _isSteering = false;
    if (RectTransform* image = wheelTransform.Get()) image->SetPosition(_wheelStartPos);
}

void Wheel::FixedUpdate() {
    if (!_isSteering && _currWheelAngle != 0.0f) {
        _currWheelAngle = Mathf::Lerp(_currWheelAngle, 0.0f, Time::deltaTime() * WheelMoveSmoothness);
        UpdateVirtualAxes(_currWheelAngle);
    }
    if (RectTransform* image = wheelTransform.Get()) image->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, _currWheelAngle));
}

void Wheel::UpdateVirtualAxes(float angle) {
    // Turned to the left, the wheel steers left.
    if (MaxMinRotationAngle != 0.0f) horizontalVirtualAxis.Set(-angle / MaxMinRotationAngle);
}
