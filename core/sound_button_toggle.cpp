/*
 * Ties a toggle widget to one channel's volume in both directions. Volume changes come in through
 * the listener and set the widget, while a switch by the player writes the volume first and then
 * moves the slider to match.
 */
#include "core/sound_button_toggle.h"

using namespace engine;

void SoundButtonToggle::Awake() {
    SoundManager::instance().AddValueChangeByType(Type, [this](float value) { ValueChanged(value); }, this);
}

void SoundButtonToggle::Start() {
    // Reads the held volume, which ignores the mutes; the listener gets 0 while the channel is
    // muted.
    ValueChanged(SoundManager::instance().GetValueByType(Type));
}

void SoundButtonToggle::ValueChanged(float value) {
    if (auto* toggle = GetComponent<Toggle>()) toggle->SetIsOn(value > 0);
}

void SoundButtonToggle::ToggleAction(bool isOn) {
    SoundManager& sounds = SoundManager::instance();
    float volume = 0;
    if (isOn) {
        volume = sounds.GetValueByType(Type);
        // Switching off stores 0, so a volume of 0.8 switched off and on again comes back as 0.5.
        if (volume <= 0) volume = 0.5f;
    }
    sounds.SetValueByType(volume, Type);
    Slider* slider = ValueSlider.Get();
    if (!slider) return;
    // A slider already away from 0 keeps its place.
    if (isOn && slider->value() == 0) {
        slider->SetValue(volume);
    } else if (!isOn && slider->value() > 0) {
        slider->SetValue(0);
    }
}

void SoundButtonToggle::Describe(TypeBuilder<SoundButtonToggle>& t) {
    t.Field("Type", &SoundButtonToggle::Type);
    t.Field("ValueSlider", &SoundButtonToggle::ValueSlider);
    t.Method("ValueChanged", &SoundButtonToggle::ValueChanged);
    t.Method("ToggleAction", &SoundButtonToggle::ToggleAction);
}

ENGINE_TYPE(SoundButtonToggle, engine::Behaviour)
