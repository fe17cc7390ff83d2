#include "core/base_sound_controller.h"

#include "core/sound_manager.h"

using namespace engine;

void BaseSoundController::Awake() {
    source = GetComponent<AudioSource>();
    if (!source) return;
    SoundManager& sounds = SoundManager::instance();
    // From the channel's volume as its listeners hear it: a source that wakes during a pause
    // stays silent until the channel is unmuted.
    const bool muted = IsInGameSound ? sounds.GameSoundMuted() : sounds.SoundMuted();
    ApplyVolume(muted ? 0 : sounds.GetSoundValue());
    sounds.AddValueChangeByType(IsInGameSound ? SoundType::GameSound : SoundType::Sound,
                                [this](float value) { ApplyVolume(value); }, this);
}

void BaseSoundController::ApplyVolume(float channelVolume) {
    if (!source) return;
    float volume = VolumeEffect * channelVolume;
    if (IsMusicPlayer) volume *= SoundManager::instance().GetMusicValue();
    source->SetVolume(volume);
}

void BaseSoundController::Describe(TypeBuilder<BaseSoundController>& t) {
    t.Field("VolumeEffect", &BaseSoundController::VolumeEffect);
    t.Field("IsInGameSound", &BaseSoundController::IsInGameSound);
    t.Field("IsMusicPlayer", &BaseSoundController::IsMusicPlayer);
}

ENGINE_TYPE(BaseSoundController, engine::Behaviour)
