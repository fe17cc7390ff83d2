/*
 * Plays one main clip and any number of overlapping one-shots for a game object. The setters limit
 * their values, and the play calls start voices in the AudioSystem or note a start time, then
 * register the source there. Stop ends the voices and takes the source off the system again. The
 * playing, scheduled and paused flags and the position are shared by all of these methods.
 */
#include "platform/audio/audio_source.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/src/audio/audio_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
AudioSystem& Audio() { return Runtime::Current().System<AudioSystem>(); }
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Property("clip", &AudioSource::clip, &AudioSource::SetClip);
    t.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    t.Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch);
    t.Property("loop", &AudioSource::loop, &AudioSource::SetLoop);
    t.Property("mute", &AudioSource::mute, &AudioSource::SetMute);
    t.Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake);
    t.Property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::SetSpatialBlend);
    t.Property("minDistance", &AudioSource::minDistance, &AudioSource::SetMinDistance);
    t.Property("maxDistance", &AudioSource::maxDistance, &AudioSource::SetMaxDistance);
}
ENGINE_TYPE(AudioSource, Behaviour)

void AudioSource::OnEnable() {
    if (autoPlay && clip()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Setting the same clip again changes nothing, so it plays on. A different clip stops the source
// first, which ends running one-shots too.
void AudioSource::SetClip(AudioClip* value) {
    if (value == clip()) return;
    if (playing || scheduled) Stop();
    clipRef = value;
}

void AudioSource::SetVolume(float value) { gain = std::clamp(value, 0.0f, 1.0f); }
void AudioSource::SetPitch(float value) { speed = std::clamp(value, 0.0f, 3.0f); }
void AudioSource::SetSpatialBlend(float value) { blend = std::clamp(value, 0.0f, 1.0f); }
void AudioSource::SetMinDistance(float value) { nearDistance = std::max(0.0f, value); }
void AudioSource::SetMaxDistance(float value) { farDistance = std::max(0.0f, value); }

bool AudioSource::CanPlay() {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning("Can not play a disabled audio source", this);
    return false;
}

void AudioSource::Register() { Audio().Activate(*this); }

// Restarts from the beginning: the old main voice is stopped before output is overwritten, since
// its handle would otherwise be lost. One-shots keep sounding.
void AudioSource::Play() {
    if (!CanPlay() || !clip()) return;
    AudioSystem& audio = Audio();
    audio.StopVoice(output);
    scheduled = false;
    paused = false;
    playing = true;
    position = 0;
    output = audio.StartVoice(*clip(), 0, looping);
    Register();
}

// A negative delay counts as 0. With the audio clock at 10, a delay of 2 schedules the start for
// 12.
void AudioSource::PlayDelayed(float delay) { PlayScheduled(Audio().dspTime() + std::max(0.0f, delay)); }

// Starts no voice yet; it stores the start time on the audio clock and registers the source. A
// main voice that is already playing is cut off at once, not at the scheduled time.
void AudioSource::PlayScheduled(double time) {
    if (!CanPlay() || !clip()) return;
    Audio().StopVoice(output);
    playing = false;
    paused = false;
    scheduled = true;
    startTime = time;
    position = 0;
    Register();
}

// Does nothing for a source that is not registered. The voices are stopped before the list is
// cleared, because the list holds their handles.
void AudioSource::Stop() {
    if (!registered) return;
    AudioSystem& audio = Audio();
    audio.StopVoice(output);
    for (Voice& voice : oneShots) audio.StopVoice(voice.output);
    oneShots.clear();
    playing = scheduled = paused = false;
    position = 0;
    audio.Deactivate(*this);
}

void AudioSource::Pause() {
    if (paused || !registered) return;
    paused = true;
    AudioSystem& audio = Audio();
    audio.PauseVoice(output, true);
    for (const Voice& voice : oneShots) audio.PauseVoice(voice.output, true);
}

void AudioSource::UnPause() {
    if (!paused) return;
    paused = false;
    AudioSystem& audio = Audio();
    // Voices stay paused if the whole audio system is paused, so resuming one source does not
    // break the global pause.
    audio.PauseVoice(output, audio.paused());
    for (const Voice& voice : oneShots) audio.PauseVoice(voice.output, audio.paused());
}

// Each call gets its own voice, leaving the main clip and its position untouched, so shots can
// overlap. The scale is limited to 0 to 1.
void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip.", this);
        return;
    }
    if (!CanPlay()) return;
    Voice voice;
    voice.clip = oneShot;
    voice.volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
    voice.output = Audio().StartVoice(*oneShot, 0, false);
    oneShots.push_back(voice);
    Register();
}

// A scheduled source counts as playing even while it waits for its start time.
bool AudioSource::isPlaying() const { return (playing && !paused) || scheduled || (!oneShots.empty() && !paused); }

void AudioSource::SetTime(float value) {
    AudioClip* current = clip();
    if (!current) return;
    position = std::clamp(static_cast<double>(value), 0.0, static_cast<double>(current->length()));
    Audio().SeekVoice(output, position);
}

int AudioSource::timeSamples() const {
    AudioClip* current = clip();
    // The small offset makes up for rounding: a product of 4409.9999999 gives sample 4410 and not
    // 4409.
    return current ? static_cast<int>(std::floor(position * current->frequency() + 1e-6)) : 0;
}

// Converts to seconds, so SetTime does the limiting: sample 22050 at 44100 Hz becomes 0.5 seconds.
void AudioSource::SetTimeSamples(int value) {
    if (AudioClip* current = clip()) SetTime(static_cast<float>(static_cast<double>(value) / current->frequency()));
}

// Creates a temporary object to carry the sound, marked by destroyWhenDone. The clip has to be set
// before Play, which returns at once without one.
void AudioSource::PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume) {
    if (!clip) return;
    GameObject* object = GameObject::Create("One shot audio");
    object->transform()->SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetSpatialBlend(1);
    source->SetVolume(volume);
    source->destroyWhenDone = true;
    source->Play();
}

}  // namespace engine
