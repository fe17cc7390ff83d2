// A sound player on an object: its clip, one-shots over it, 2D or 3D.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/math.h"

#include <vector>

namespace engine {

class AudioSource final : public Behaviour {
public:
    // Room for a few one-shots over each other, so that playing them allocates nothing.
    AudioSource() { oneShots.reserve(kRoomForOneShots); }

    void OnEnable() override;
    void OnDisable() override;

    AudioClip* clip() const { return clipRef.Get(); }
    // Stops the current clip.
    void SetClip(AudioClip* value);
    float volume() const { return gain; }
    void SetVolume(float value);
    float pitch() const { return speed; }
    void SetPitch(float value);
    bool loop() const { return looping; }
    void SetLoop(bool value) { looping = value; }
    // A muted source keeps playing silently.
    bool mute() const { return muted; }
    void SetMute(bool value) { muted = value; }
    bool playOnAwake() const { return autoPlay; }
    void SetPlayOnAwake(bool value) { autoPlay = value; }
    // 0 is 2D, 1 fully 3D.
    float spatialBlend() const { return blend; }
    void SetSpatialBlend(float value);
    float minDistance() const { return nearDistance; }
    void SetMinDistance(float value);
    float maxDistance() const { return farDistance; }
    void SetMaxDistance(float value);

    void Play();
    // Starts after `delay` seconds of audio time.
    void PlayDelayed(float delay);
    // Starts when the audio clock reaches `time` (see AudioSettings::dspTime).
    void PlayScheduled(double time);
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever the source plays, at volume × volumeScale.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);

    // True while the clip or a one-shot plays or waits for its scheduled start.
    bool isPlaying() const;
    // The clip's playback position in seconds and in sample frames.
    float time() const { return static_cast<float>(position); }
    void SetTime(float value);
    int timeSamples() const;
    void SetTimeSamples(int value);

    // A 3D one-shot on a new object at `position`, removed when the clip ends.
    static void PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume = 1.0f);

    static void Describe(TypeBuilder<AudioSource>& t);

private:
    friend class AudioSystem;

    struct Voice {
        Ref<AudioClip> clip;
        double position = 0;
        float volumeScale = 1;
        unsigned output = 0;
    };

    bool CanPlay();
    void Register();

    Ref<AudioClip> clipRef;
    float gain = 1;
    float speed = 1;
    bool looping = false;
    bool muted = false;
    bool autoPlay = true;
    float blend = 0;
    float nearDistance = 1;
    float farDistance = 500;

    // The clip's voice.
    bool playing = false;
    bool paused = false;
    bool scheduled = false;
    double startTime = 0;
    double position = 0;
    unsigned output = 0;
    static constexpr std::size_t kRoomForOneShots = 4;
    std::vector<Voice> oneShots;
    bool registered = false;
    bool destroyWhenDone = false;
};

}  // namespace engine
