// The look pad: while a finger holds it, the finger's movement (a look delta over the larger
// screen side, or a swipe's unit direction) times `Sensitivity` is written to its axes.
#pragma once

#include "input/touch_axes.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <string>

class TouchPad : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    static void Describe(engine::TypeBuilder<TouchPad>& t);

    AxisOption AxesToUse = AxisOption::Both;
    float Sensitivity = 1.0f;
    ControlStyle ControlType = ControlStyle::Look;
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";

private:
    TouchAxes axes;
    bool dragging = false;
    int pointerId = -1;
    engine::Vector3 onDownPosition;
    engine::Vector3 previousTouchPos;
    engine::Vector3 pointerDelta;
    float maxScreenSide = 0.0f;
    // The holding finger's last known position.
    engine::Vector3 lastInput;
};
