// The movement stick: the thumb follows the finger within `MovementRange` of the base, and its
// deflection, per axis over the range and through the response curve, is written to the
// stick's registry axes. Without `StaticPosition` the stick first jumps under the finger.
//
// Positions are the thumb's and base's anchored positions, so the two share a parent.
#pragma once

#include "input/touch_axes.h"
#include "platform/engine.h"
#include "platform/math/animation_curve.h"
#include "platform/ui.h"

#include <string>

class Joystick : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler,
                 public engine::IEndDragHandler {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override { Release(); }
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override { Follow(data.position); }
    void OnPointerUp(engine::PointerEventData& data) override { Release(); }
    void OnEndDrag(engine::PointerEventData& data) override { Release(); }

    static void Describe(engine::TypeBuilder<Joystick>& t);

    bool DebugLog = false;
    int MovementRange = 100;
    engine::Ref<engine::GameObject> Thumb;
    engine::Ref<engine::GameObject> Base;
    bool StaticPosition = false;
    // Deflection 0..1 to output 0..1.
    engine::AnimationCurve InputModefaer{{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}};
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

private:
    // Moves the thumb to the finger and writes the deflection.
    void Follow(engine::Vector2 finger);
    void Output(engine::Vector2 input);
    void Release();

    TouchAxes axes;
    engine::Ref<engine::RectTransform> thumbRectTransform;
    engine::Ref<engine::RectTransform> baseRectTransform;
    engine::Vector2 thumbStartPosition;
    engine::Vector2 baseStartPosition;
};
