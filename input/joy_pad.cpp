/*
 * Turns a finger dragged on the screen into values on two named axes. OnPointerDown moves the pad
 * under the finger and starts the drag, Update follows that pointer, moves the thumb and base and
 * writes the result, and ResetJoyPad ends the drag with a zero. The axes are registered in
 * OnEnable and removed in OnDisable. The transforms and their rest positions are cached by
 * ResetJoypadPosition.
 */
#include "input/joy_pad.h"

#include "platform/render.h"

using namespace engine;

ENGINE_TYPE(JoyPad, Behaviour)

void JoyPad::Describe(TypeBuilder<JoyPad>& t) {
    t.Field("MovementRange", &JoyPad::MovementRange);
    t.Field("Thumb", &JoyPad::Thumb);
    t.Field("Base", &JoyPad::Base);
    t.Field("AxesToUse", &JoyPad::AxesToUse);
    t.Field("HorizontalAxisName", &JoyPad::HorizontalAxisName);
    t.Field("VerticalAxisName", &JoyPad::VerticalAxisName);
    t.Field("PadControlStyle", &JoyPad::PadControlStyle);
    t.Field("UseJoy", &JoyPad::UseJoy);
    t.Field("JoySensitivity", &JoyPad::JoySensitivity);
    t.Field("JoySensitivityLimit", &JoyPad::JoySensitivityLimit);
    t.Field("Multipler", &JoyPad::Multipler);
    t.Field("UsePad", &JoyPad::UsePad);
}

// Cuts a dead zone of maxVal * minLimit around zero and stretches the rest back to the full range,
// keeping the sign. With maxVal 100 and minLimit 0.2, 20 gives 0, 60 gives 40 / 0.8 = 50, and 100
// or more gives 100. The first test also keeps the divisor above zero.
float JoyPad::ClampTwoSided(float subject, float maxVal, float minLimit) {
    if (minLimit >= 1.0f || minLimit < 0.0f || maxVal <= 0.0f) return 0.0f;
    const float clamped = Mathf::Clamp(Mathf::Abs(subject) - maxVal * minLimit, 0.0f, (1.0f - minLimit) * maxVal);
    return Mathf::Sign(subject) * clamped / (1.0f - minLimit);
}

void JoyPad::ResetJoypadPosition() {
    if (!thumbRectTransform || !baseRectTransform) {
        thumbRectTransform = Thumb ? Thumb->GetComponent<RectTransform>() : nullptr;
        baseRectTransform = Base ? Base->GetComponent<RectTransform>() : nullptr;
        // Rest positions are read together with the lookup, so this must happen before a drag has
        // moved the parts.
        if (RectTransform* thumb = thumbRectTransform.Get()) thumbStartPosition = thumb->anchoredPosition();
        if (RectTransform* base = baseRectTransform.Get()) baseStartPosition = base->anchoredPosition();
    }
    if (RectTransform* thumb = thumbRectTransform.Get()) thumb->SetAnchoredPosition(thumbStartPosition);
    if (RectTransform* base = baseRectTransform.Get()) base->SetAnchoredPosition(baseStartPosition);
}

void JoyPad::OnEnable() {
    axes.Register(AxesToUse, HorizontalAxisName, VerticalAxisName);
    maxScreenSide = MaxScreenSide();
}

void JoyPad::OnDisable() {
    // The reset writes a zero to the axes, so it has to come before their removal.
    ResetJoyPad();
    axes.Remove(HorizontalAxisName, VerticalAxisName);
}

void JoyPad::FirstFrame() {
    // Zero stands for "not set yet": a start point left by an earlier touch is kept.
    if (onDownPosition != Vector3::zero) return;
    RectTransform* thumb = thumbRectTransform.Get();
    onDownPosition = thumb ? ToVector3(thumb->position()) : Vector3::zero;
    previousTouchPos = onDownPosition;
}

void JoyPad::OnPointerDown(PointerEventData& data) {
    if (RectTransform* thumb = thumbRectTransform.Get()) thumb->SetPosition(data.position);
    if (RectTransform* base = baseRectTransform.Get()) base->SetPosition(data.position);
    dragging = true;
    id = data.pointerId;
    lastTouchPos = ToVector3(data.position);
    // Other styles get the landing point as their reference; Absolute keeps the one it already
    // has.
    if (PadControlStyle != ControlStyle::Absolute) {
        onDownPosition = lastTouchPos;
        previousTouchPos = lastTouchPos;
    }
}

Vector3 JoyPad::FingerPosition() {
    FindPointer(id, lastTouchPos);
    return lastTouchPos;
}

// Each axis is limited by itself to -1 to 1, so a diagonal can reach (1, 1). With a range of 100
// and a limit of 0.2, an offset of (60, -100) gives (0.5, -1).
Vector3 JoyPad::StickValue(Vector2 d) const {
    const float range = static_cast<float>(MovementRange);
    if (range <= 0) return Vector3::zero;
    return {ClampTwoSided(d.x, range, JoySensitivityLimit) / range, ClampTwoSided(d.y, range, JoySensitivityLimit) / range, 0.0f};
}

void JoyPad::Update() {
    if (!dragging || !(UseJoy || UsePad)) return;
    const Vector3 p = FingerPosition();
    Vector2 d;
    RectTransform* thumb = thumbRectTransform.Get();
    RectTransform* base = baseRectTransform.Get();
    if (thumb && base) {
        thumb->SetPosition({p.x, p.y});
        // Reading the place back as an anchored position puts it in the same terms as the base; an
        // unused axis is then pinned to the base.
        Vector2 at = thumb->anchoredPosition();
        Vector2 origin = base->anchoredPosition();
        if (!axes.useX()) at.x = origin.x;
        if (!axes.useY()) at.y = origin.y;
        thumb->SetAnchoredPosition(at);
        // Measured before the base moves, so it can exceed the range; StickValue limits it.
        d = at - origin;
        // The base trails the thumb by at most the range and keeps a range from the screen's
        // edges, its container's origin being the screen's lower right corner.
        const float range = static_cast<float>(MovementRange);
        const Vector3 trail = Vector3::ClampMagnitude(ToVector3(d), range);
        // With a range of 100, a thumb 150 to the right of the base pulls the base 50 along;
        // within the range the base stays put.
        origin = at - Vector2(trail.x, trail.y);
        const float width = static_cast<float>(Screen::width());
        const float height = static_cast<float>(Screen::height());
        // For a width of 1920 and a range of 100, x stays between -1820 and -100.
        origin.x = Mathf::Clamp(origin.x, -(width - range), -range);
        origin.y = Mathf::Clamp(origin.y, range, height - range);
        base->SetAnchoredPosition(origin);
    }
    Vector3 delta;
    if (UsePad) {
        delta = PadDelta(PadControlStyle, p, previousTouchPos, onDownPosition, maxScreenSide);
        // With both modes on, the pad goes first and the stick fills in only when the pad gives
        // zero.
        if (UseJoy && delta == Vector3::zero) delta = StickValue(d) * JoySensitivity;
    } else {
        delta = StickValue(d) * JoySensitivity;
    }
    pointerDelta = delta;
    // The multiplier reaches the axes only; pointerDelta keeps the unscaled value.
    axes.Write(Vector2(delta.x, delta.y) * Multipler);
}

void JoyPad::ResetJoyPad() {
    ResetJoypadPosition();
    id = -1;
    // Stops Update from writing, so the zero below stands until the next touch.
    dragging = false;
    axes.Write(Vector2::zero);
}
