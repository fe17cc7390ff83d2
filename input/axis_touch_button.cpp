/*
 * Moves a shared axis in steps on press and release, and settles which of two paired buttons holds
 * it. Enabling takes the axis and then looks for a partner; disabling hands the axis to a partner
 * that still holds it, or lets it go.
 */
#include "input/axis_touch_button.h"

using namespace engine;

ENGINE_TYPE(AxisTouchButton, Behaviour)

void AxisTouchButton::Describe(TypeBuilder<AxisTouchButton>& t) {
    t.Field("axisName", &AxisTouchButton::axisName);
    t.Field("axisValue", &AxisTouchButton::axisValue);
    t.Field("responseSpeed", &AxisTouchButton::responseSpeed);
    t.Field("returnToCentreSpeed", &AxisTouchButton::returnToCentreSpeed);
}

void AxisTouchButton::OnEnable() {
    axis.Take(axisName);
    holdsAxis = true;
    FindPairedButton();
}

void AxisTouchButton::OnDisable() {
    // Cleared so that the partner, when disabled later, lets the axis go instead of passing it
    // back here.
    holdsAxis = false;
    AxisTouchButton* partner = pairedWith.Get();
    if (partner && partner->holdsAxis && partner->axisName == axisName) {
        axis.PassTo(partner->axis);
        return;
    }
    axis.Let(axisName);
}

// A partner is kept only while its axis name still matches; after a rename the search runs again
// even though one was made before.
void AxisTouchButton::FindPairedButton() {
    // Paired once, a button keeps its partner: the panels switch in play, and the scene's
    // buttons are not searched again each time.
    if (AxisTouchButton* partner = pairedWith.Get(); partner ? partner->axisName == axisName : partnerSought) return;
    partnerSought = true;
    for (AxisTouchButton* other : FindObjectsOfType<AxisTouchButton>()) {
        if (other != this && other->axisName == axisName) pairedWith = other;
    }
    // The link is made from both sides because a partner that searched alone earlier will not
    // search again. A partner that already has a pair keeps it.
    if (AxisTouchButton* partner = pairedWith.Get(); partner && !partner->pairedWith) partner->pairedWith = this;
}

void AxisTouchButton::OnPointerDown(PointerEventData& data) {
    if (!pairedWith) FindPairedButton();
    // At a speed of 3 and a frame of 0.02 s, one press moves the axis from 0 to 0.06.
    axis.Set(Mathf::MoveTowards(axis.value(), axisValue, responseSpeed * Time::deltaTime()));
}

void AxisTouchButton::OnPointerUp(PointerEventData& data) {
    axis.Set(Mathf::MoveTowards(axis.value(), 0.0f, responseSpeed * Time::deltaTime()));
}
