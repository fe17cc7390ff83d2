/*
 * Passes volumes on to the shared SoundManager, which holds them; the component keeps no copy of
 * its own.
 */
#include "core/local_sound_manager.h"

#include "core/sound_manager.h"

void LocalSoundManager::Start() {
    // Each value is read and set again unchanged: the set call is there for the listeners, not to
    // alter the volume.
    SetSoundVolume(SoundManager::instance().GetSoundValue());
    SetMusicVolume(SoundManager::instance().GetMusicValue());
}

void LocalSoundManager::SetSoundVolume(float value) {
    SoundManager::instance().SetSoundValue(value);
}

void LocalSoundManager::SetMusicVolume(float value) {
    SoundManager::instance().SetMusicValue(value);
}

void LocalSoundManager::Describe(engine::TypeBuilder<LocalSoundManager>& t) {
    t.Method("SetSoundVolume", &LocalSoundManager::SetSoundVolume);
    t.Method("SetMusicVolume", &LocalSoundManager::SetMusicVolume);
}

ENGINE_TYPE(LocalSoundManager, engine::Behaviour)
