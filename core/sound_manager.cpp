/*
 * Holds the effects and music volumes and turns each change into a broadcast, a new held value and
 * a profile write, in that order. Both volumes are loaded from the profile at construction. The
 * mute setters go through the same path with the held volume, so listeners hear 0 or the restored
 * volume while the stored one stays as it was.
 */
#include "core/sound_manager.h"

#include "core/base_profile.h"

using namespace engine;

SoundManager::SoundManager(Runtime&) : _soundValue(BaseProfile::SoundVolume()), _musicValue(BaseProfile::MusicVolume()) {}

SoundManager& SoundManager::instance() {
    return Runtime::Current().System<SoundManager>();
}

float SoundManager::GetValueByType(SoundType type) const {
    return type == SoundType::Music ? _musicValue : _soundValue;
}

// Listeners hear the new value before it is kept, so GetSoundValue still gives the old one.
void SoundManager::SetSoundValue(float value) {
    // Each effects channel applies its own mute: with 0.8 set and only GameSound muted, Sound
    // hears 0.8 and GameSound hears 0.
    SoundChanged.Raise(_soundMuted ? 0 : value);
    GameSoundChanged.Raise(_gameSoundMuted ? 0 : value);
    // The volume is kept unmuted, so that clearing a mute can bring it back.
    _soundValue = value;
    BaseProfile::SetSoundVolume(value);
}

void SoundManager::SetMusicValue(float value) {
    MusicChanged.Raise(_musicMuted ? 0 : value);
    _musicValue = value;
    BaseProfile::SetMusicVolume(value);
}

void SoundManager::SetValueByType(float value, SoundType type) {
    if (type == SoundType::Music) {
        SetMusicValue(value);
    } else {
        SetSoundValue(value);
    }
}

Event<float>& SoundManager::ListenersOf(SoundType type) {
    switch (type) {
        case SoundType::Music: return MusicChanged;
        case SoundType::GameSound: return GameSoundChanged;
        case SoundType::Sound: break;
    }
    // Also serves a value outside the enum, in line with GetValueByType, which treats whatever is
    // not Music as effects.
    return SoundChanged;
}

void SoundManager::AddValueChangeByType(SoundType type, ValueChanged listener, Ref<Object> owner) {
    ListenersOf(type).Subscribe(std::move(listener), owner);
}

void SoundManager::SetSoundMuted(bool value) {
    _soundMuted = value;
    SetSoundValue(_soundValue);
}

void SoundManager::SetGameSoundMuted(bool value) {
    _gameSoundMuted = value;
    // This raises the Sound channel too, with the volume it already had.
    SetSoundValue(_soundValue);
}

void SoundManager::SetMusicMuted(bool value) {
    _musicMuted = value;
    SetMusicValue(_musicValue);
}

void SoundManager::PlaySoundAtPosition(AudioClip* clip, const Vector3& position, SoundType type) {
    AudioSource::PlayClipAtPoint(clip, position, instance().GetValueByType(type));
}
