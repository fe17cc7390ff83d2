// The pedal axis: the panel's gas and brake buttons write it through `SetAxis` from their
// interface events. The axis exists while this component is enabled.
#pragma once

#include "input/touch_axes.h"
#include "platform/engine.h"
#include "platform/input.h"

#include <string>

class ControlButtonManager : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void SetAxis(float value) { VirtualAxis.Set(value); }

    static void Describe(engine::TypeBuilder<ControlButtonManager>& t);

    std::string AxisName = "Vertical";

private:
    SharedAxis VirtualAxis;
};
