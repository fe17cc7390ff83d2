/*
 * Turns pointer events on the stick into two axis values in the virtual input registry. Awake
 * records the resting places that Release restores, so it has to run before the first enable. A
 * press or drag goes through Follow, which moves the thumb and measures its offset from the base,
 * then through Output, which scales and shapes that offset for TouchAxes. Lifting the finger, a
 * focus change and both enabling and disabling all end in Release, which leaves the axes at zero.
 */
#include "input/joystick.h"

#include "core/game_manager.h"

#include <cstdio>

using namespace engine;

ENGINE_TYPE(Joystick, Behaviour)

namespace {

RectTransform* RectOf(const Ref<GameObject>& object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void Joystick::Describe(TypeBuilder<Joystick>& t) {
    t.Field("DebugLog", &Joystick::DebugLog);
    t.Field("MovementRange", &Joystick::MovementRange);
    t.Field("Thumb", &Joystick::Thumb);
    t.Field("Base", &Joystick::Base);
    t.Field("StaticPosition", &Joystick::StaticPosition);
    t.Field("axesToUse", &Joystick::axesToUse);
    t.Field("horizontalAxisName", &Joystick::horizontalAxisName);
    t.Field("verticalAxisName", &Joystick::verticalAxisName);
}

void Joystick::Awake() {
    thumbRectTransform = RectOf(Thumb);
    baseRectTransform = RectOf(Base);
    if (RectTransform* thumb = thumbRectTransform.Get()) thumbStartPosition = thumb->anchoredPosition();
    if (RectTransform* base = baseRectTransform.Get()) baseStartPosition = base->anchoredPosition();
}

void Joystick::OnEnable() {
    // Registration comes first because it sets the axis flags and handles through which Release
    // then writes its zero.
    axes.Register(axesToUse, horizontalAxisName, verticalAxisName);
    Release();
}

void Joystick::OnDisable() {
    // The zero must go out while the handles are still held. Remove unregisters only an axis this
    // stick registered itself, so a shared one lives on and should not be left deflected.
    Release();
    axes.Remove(horizontalAxisName, verticalAxisName);
}

void Joystick::OnPointerDown(PointerEventData& data) {
    // A fixed stick deflects at once towards the press. Otherwise thumb and base both land on the
    // finger, and no axis is written until the first drag.
    if (StaticPosition) {
        Follow(data.position);
        return;
    }
    if (RectTransform* thumb = thumbRectTransform.Get()) thumb->SetPosition(data.position);
    if (RectTransform* base = baseRectTransform.Get()) base->SetPosition(data.position);
}

void Joystick::Follow(Vector2 finger) {
    RectTransform* thumb = thumbRectTransform.Get();
    RectTransform* base = baseRectTransform.Get();
    if (!thumb || !base) return;
    // The finger is in the units of SetPosition, not those of the anchors. Placing the thumb first
    // and reading its anchored position back converts the point, so these two steps cannot be
    // swapped.
    thumb->SetPosition(finger);
    Vector2 at = thumb->anchoredPosition();
    const Vector2 origin = base->anchoredPosition();
    // An unused axis takes the base's coordinate, which makes its offset zero and keeps the thumb
    // from sliding that way.
    if (!axes.useX()) at.x = origin.x;
    if (!axes.useY()) at.y = origin.y;
    const Vector2 d = at - origin;
    const float range = static_cast<float>(MovementRange);
    // Only the drawn thumb is held to a circle. With a range of 100 and an offset of (120, 90),
    // length 150, the thumb sits at (80, 60) while Output receives (100, 90).
    const Vector3 clamped = Vector3::ClampMagnitude(ToVector3(d), range);
    thumb->SetAnchoredPosition(origin + Vector2(clamped.x, clamped.y));
    // Each axis is clamped on its own: a diagonal reaches full output on both.
    Output({Mathf::Clamp(d.x, -range, range), Mathf::Clamp(d.y, -range, range)});
}

void Joystick::Output(Vector2 input) {
    const float range = static_cast<float>(MovementRange);
    const Vector2 v = range > 0 ? input / range : Vector2::zero;
    // The curve sees only the size of the deflection and the sign is put back afterwards, so both
    // directions respond alike: -50 over a range of 100 is looked up at 0.5 and then negated.
    const Vector2 out{Mathf::Sign(v.x) * InputModefaer.Evaluate(Mathf::Abs(v.x)),
                      Mathf::Sign(v.y) * InputModefaer.Evaluate(Mathf::Abs(v.y))};
    axes.Write(out);
    if (DebugLog && Game::Managers::GameManager::ShowDebugs) {
        char line[96];
        std::snprintf(line, sizeof line, "(%.1f, %.1f)", input.x, input.y);
        Debug::Log(line, this);
        std::snprintf(line, sizeof line, "(%.3f, %.3f) -> (%.3f, %.3f)", v.x, v.y, out.x, out.y);
        Debug::Log(line, this);
    }
}

void Joystick::Release() {
    if (RectTransform* thumb = thumbRectTransform.Get()) thumb->SetAnchoredPosition(thumbStartPosition);
    if (RectTransform* base = baseRectTransform.Get()) base->SetAnchoredPosition(baseStartPosition);
    // Written directly, not through Output, so rest is exactly zero whatever the curve gives at 0.
    axes.Write(Vector2::zero);
}
