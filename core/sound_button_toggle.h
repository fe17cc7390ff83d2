// An on/off toggle for one sound channel: shows whether the channel's volume is above 0, and
// switching it sets the volume to 0 or back to the current one (0.5 when that is 0).
//
// The toggle is the Toggle widget beside this component; its change calls ToggleAction.
#pragma once

#include "core/sound_manager.h"
#include "platform/engine.h"
#include "platform/ui.h"

class SoundButtonToggle : public engine::Behaviour {
public:
    // The channel's volume slider, moved to 0 and back with the toggle; may be absent.
    engine::Ref<engine::Slider> ValueSlider;
    SoundType Type = SoundType::Sound;

    void Awake() override;
    void Start() override;

    void ValueChanged(float value);
    void ToggleAction(bool isOn);

    static void Describe(engine::TypeBuilder<SoundButtonToggle>& t);
};
