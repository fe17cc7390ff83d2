// Shows one channel's volume on the Slider beside it when it wakes. It does not
// listen: the slider's own change goes to LocalSoundManager.
#pragma once

#include "core/sound_manager.h"
#include "platform/engine.h"

class SoundSliderController : public engine::Behaviour {
public:
    ::SoundType SoundType = ::SoundType::Sound;

    void Awake() override;

    static void Describe(engine::TypeBuilder<SoundSliderController>& t);
};
