/*
 * Signs each enabled listener up with the AudioSystem and passes the global volume, limited to 0
 * to 1, and the global pause on to it.
 */
#include "platform/audio/audio_listener.h"

#include "platform/src/audio/audio_system.h"

#include <algorithm>

namespace engine {

ENGINE_TYPE(AudioListener, Behaviour)

void AudioListener::OnEnable() { Runtime::Current().System<AudioSystem>().AddListener(*this); }

// Uses FindSystem and tests for null, so disabling a listener does nothing when there is no audio
// system.
void AudioListener::OnDisable() {
    if (auto* audio = Runtime::Current().FindSystem<AudioSystem>()) audio->RemoveListener(*this);
}

float AudioListener::volume() { return Runtime::Current().System<AudioSystem>().volume(); }
void AudioListener::SetVolume(float value) { Runtime::Current().System<AudioSystem>().SetVolume(std::clamp(value, 0.0f, 1.0f)); }
bool AudioListener::pause() { return Runtime::Current().System<AudioSystem>().paused(); }
void AudioListener::SetPause(bool value) { Runtime::Current().System<AudioSystem>().SetPaused(value); }

}  // namespace engine
