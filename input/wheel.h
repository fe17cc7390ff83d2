// The steering wheel: the finger on its rim turns it, up to `MaxMinRotationAngle` degrees either
// way (540: one and a half turns to full lock), and the turn over that angle is the wheel's axis.
// The angle is counter-clockwise positive, as the image turns; the axis is clockwise positive, as
// "Horizontal" steers right when positive. Let go, it returns toward the centre every physics step; switched
// off (its panel closed), it is straight again at once.
#pragma once

#include "input/touch_axes.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

#include <string>

class Wheel : public engine::Behaviour,
              public engine::IPointerDownHandler,
              public engine::IDragHandler,
              public engine::IPointerUpHandler {
public:
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override { Steer(data.position); }
    void OnPointerUp(engine::PointerEventData& data) override;
    // Sets the axis for a wheel turned `angle` degrees counter-clockwise.
    void UpdateVirtualAxes(float angle);
    float CurrentAngle() const { return _currWheelAngle; }

    static void Describe(engine::TypeBuilder<Wheel>& t);

    int MovementRange = 100;
    engine::Ref<engine::GameObject> WheelImage;
    float MaxMinRotationAngle = 540.0f;
    float WheelMoveSmoothness = 1.0f;
    std::string horizontalAxisName = "Horizontal";

private:
    void Steer(engine::Vector2 finger);

    engine::Vector2 _startPos;
    engine::Vector2 _tempWheelPos;
    engine::Vector2 _wheelStartPos;
    SharedAxis horizontalVirtualAxis;
    float _wheelRadius = 0.0f;
    bool _isSteering = false;
    float _currWheelAngle = 0.0f;
    float _angleOld = 0.0f;
    float _angleNew = 0.0f;
    engine::Ref<engine::RectTransform> wheelTransform;
};
