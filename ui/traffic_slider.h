// The traffic density slider of the settings panel: one value sets both traffic caps.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class TrafficSlider : public engine::Behaviour {
public:
    // The slider of the last density control to wake; none without one.
    static inline engine::Ref<engine::Slider> DensitySlider;

    void Awake() override;
    void Start() override;

    // The slider shows the stored pedestrian cap; showing it is not a change of the slider.
    static void UpdteValue();
    // The slider's change (it listens from waking): both caps get the value truncated to a whole number.
    static void ChangeDensity(float density);

    static void Describe(engine::TypeBuilder<TrafficSlider>&) {}
};
