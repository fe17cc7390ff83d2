/*
 * Turns the finger holding the pad into axis values: pointer down records its start, each Update
 * finds it again, and PadDelta's result times Sensitivity is written. Pointer up writes zero
 * itself, as Update writes nothing once dragging is false. Disabling lets the axes go.
 */
#include "input/touch_pad.h"

using namespace engine;

ENGINE_TYPE(TouchPad, Behaviour)

void TouchPad::Describe(TypeBuilder<TouchPad>& t) {
    t.Field("AxesToUse", &TouchPad::AxesToUse);
    t.Field("Sensitivity", &TouchPad::Sensitivity);
    t.Field("ControlType", &TouchPad::ControlType);
    t.Field("HorizontalAxisName", &TouchPad::HorizontalAxisName);
    t.Field("VerticalAxisName", &TouchPad::VerticalAxisName);
}

void TouchPad::OnEnable() {
    axes.Register(AxesToUse, HorizontalAxisName, VerticalAxisName);
    maxScreenSide = MaxScreenSide();
}

// The axes go without being zeroed: the pad that takes over the names writes them.
void TouchPad::OnDisable() {
    dragging = false;
    pointerId = -1;
    axes.Remove(HorizontalAxisName, VerticalAxisName);
}

void TouchPad::OnPointerDown(PointerEventData& data) {
    pointerId = data.pointerId;
    dragging = true;
    lastInput = ToVector3(data.position);
    if (ControlType != ControlStyle::Absolute) {
        onDownPosition = lastInput;
        // Otherwise a Look pad's first delta would span two touches: lifted at x 900, down again
        // at 100, a jump of 800 pixels.
        previousTouchPos = lastInput;
    }
}

void TouchPad::OnPointerUp(PointerEventData& data) {
    pointerId = -1;
    dragging = false;
    axes.Write(Vector2::zero);
}

void TouchPad::Update() {
    if (!dragging) return;
    // If the pointer is gone, lastInput stays put, so Look and Swipe write zero.
    FindPointer(pointerId, lastInput);
    pointerDelta = PadDelta(ControlType, lastInput, previousTouchPos, onDownPosition, maxScreenSide);
    axes.Write(Vector2(pointerDelta.x, pointerDelta.y) * Sensitivity);
}
