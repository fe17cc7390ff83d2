/*
 * Puts the held channel volume on the slider once; the mutes are not applied, so a muted channel
 * still shows its volume.
 */
#include "core/sound_slider_controller.h"

#include "platform/ui.h"

using namespace engine;

void SoundSliderController::Awake() {
    if (auto* slider = GetComponent<Slider>()) {
        slider->SetValue(SoundManager::instance().GetValueByType(SoundType));
    }
}

void SoundSliderController::Describe(TypeBuilder<SoundSliderController>& t) {
    t.Field("SoundType", &SoundSliderController::SoundType);
}

ENGINE_TYPE(SoundSliderController, engine::Behaviour)
