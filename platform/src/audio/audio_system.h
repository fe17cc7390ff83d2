// The running world's sound: loaded clips, the audio clock, playing sources, listeners, output.
#pragma once

#include "platform/audio.h"
#include "platform/engine/runtime.h"
#include "platform/src/audio/openal_output.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    // After LateUpdate, so listeners and sources are where the frame left them.
    void Render() override;

    AudioClip* Load(std::string_view name);
    AudioClip* Keep(std::unique_ptr<AudioClip> clip);

    double dspTime() const { return dsp; }
    bool hasOutput() const { return output != nullptr; }
    float volume() const { return masterVolume; }
    void SetVolume(float value) { masterVolume = value; }
    bool paused() const { return pausedAll; }
    void SetPaused(bool value);

    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

    // Sources with something playing or scheduled are stepped.
    void Activate(AudioSource& source);
    void Deactivate(AudioSource& source);
    unsigned StartVoice(const AudioClip& clip, double offset, bool loop);
    void StopVoice(unsigned& voice);
    void PauseVoice(unsigned voice, bool paused);
    void SeekVoice(unsigned voice, double seconds);

private:
    // Advances the source; false once nothing of it plays.
    bool Advance(AudioSource& source, double dt, double dspBefore);
    void Output(AudioSource& source);

    Runtime& runtime;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    std::vector<std::unique_ptr<AudioClip>> looseClips;
    std::unique_ptr<OpenAlOutput> output;
    std::vector<AudioListener*> listeners;
    std::vector<AudioSource*> active;
    std::vector<AudioSource*> stepping;
    double dsp = 0;
    float masterVolume = 1;
    bool pausedAll = false;
};

}  // namespace engine
