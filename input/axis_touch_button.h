// A button that drives an axis: each press event moves the axis toward `axisValue`, each
// release toward 0, by `responseSpeed` × the frame time, one step per event (a held button
// stays where its press left it; the content is tuned to that). Two buttons on one axis name
// (left and right, gas and brake) share the axis: it stays while either is enabled.
#pragma once

#include "input/touch_axes.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

#include <string>

class AxisTouchButton : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    AxisTouchButton* PairedWith() const { return pairedWith.Get(); }

    static void Describe(engine::TypeBuilder<AxisTouchButton>& t);

    std::string axisName = "Horizontal";
    float axisValue = 1.0f;
    float responseSpeed = 3.0f;
    float returnToCentreSpeed = 3.0f;

private:
    // The last other button in the scene on the same axis name; it pairs back when it has none.
    void FindPairedButton();

    engine::Ref<AxisTouchButton> pairedWith;
    SharedAxis axis;
    // This button is enabled and counts toward the shared axis.
    bool holdsAxis = false;
    // A lone button looks for a partner once; a partner that wakes later finds it.
    bool partnerSought = false;
};
