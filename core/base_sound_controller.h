// Puts the audio source beside it under the sound settings: its volume is its own share of the
// channel's volume, and follows every broadcast of the channel (`GameSound` when IsInGameSound,
// else `Sound`). A music player's source is also scaled by the stored music volume, read at each
// broadcast of its sound channel; music broadcasts do not reach it.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"

class BaseSoundController : public engine::Behaviour {
public:
    float VolumeEffect = 1.0f;
    bool IsInGameSound = false;
    bool IsMusicPlayer = false;

    void Awake() override;

    static void Describe(engine::TypeBuilder<BaseSoundController>& t);

private:
    void ApplyVolume(float channelVolume);

    engine::Ref<engine::AudioSource> source;
};
