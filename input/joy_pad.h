// The aim pad: a stick whose base follows the finger, with the finger's own movement (a swipe
// or a look delta) as its output while it moves, and the stick's deflection as the fallback
// when it rests. It follows the finger that pressed it by finger id, every frame.
#pragma once

#include "input/touch_axes.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <string>

class JoyPad : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    // `subject` clamped to ±`maxVal` with a dead zone of `maxVal` × `minLimit`, scaled so that
    // full output is still reached at `maxVal`; 0 for a limit outside [0, 1) or a range ≤ 0.
    static float ClampTwoSided(float subject, float maxVal, float minLimit);

    void Awake() override { ResetJoypadPosition(); }
    void OnEnable() override;
    void Start() override { FirstFrame(); }
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override { ResetJoyPad(); }
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override { ResetJoyPad(); }

    // The reference point of the pad delta starts at the thumb.
    void FirstFrame();
    // Thumb and base back where they were at the first initialisation.
    void ResetJoypadPosition();
    // Lets go: positions back, no finger, axes zero.
    void ResetJoyPad();
    bool Dragging() const { return dragging; }
    engine::Vector3 PointerDelta() const { return pointerDelta; }

    static void Describe(engine::TypeBuilder<JoyPad>& t);

    int MovementRange = 100;
    engine::Ref<engine::GameObject> Thumb;
    engine::Ref<engine::GameObject> Base;
    AxisOption AxesToUse = AxisOption::Both;
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";
    ControlStyle PadControlStyle = ControlStyle::Swipe;
    bool UseJoy = true;
    float JoySensitivity = 1.0f;
    // Dead zone as a fraction of `MovementRange`.
    float JoySensitivityLimit = 0.0f;
    float Multipler = 1.0f;
    bool UsePad = true;

private:
    // Where the holding finger is now, or where it was last seen.
    engine::Vector3 FingerPosition();
    engine::Vector3 StickValue(engine::Vector2 d) const;

    TouchAxes axes;
    engine::Ref<engine::RectTransform> thumbRectTransform;
    engine::Ref<engine::RectTransform> baseRectTransform;
    engine::Vector2 thumbStartPosition;
    engine::Vector2 baseStartPosition;
    engine::Vector3 onDownPosition;
    engine::Vector3 pointerDelta;
    engine::Vector3 previousTouchPos;
    engine::Vector3 lastTouchPos;
    bool dragging = false;
    int id = -1;
    float maxScreenSide = 0.0f;
};
