// The far-clip slider of the settings panel, from 150 to 650: shows the stored far clip, and its
// change sets it now or only stores it for the next scene start.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class QualitySlider : public engine::Behaviour {
public:
    bool ApplyNow = false;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

    // Shows the stored far clip; showing it is not a change of the slider.
    void UpdateSlider();
    // The slider's change.
    void ChangeValue(float value);

    static void Describe(engine::TypeBuilder<QualitySlider>& t);

    // The first slider on this object or below it, found when it wakes.
    engine::Ref<engine::Slider> slider;

private:
    engine::EventToken subscription = 0;
    bool settingRange = false;
};
