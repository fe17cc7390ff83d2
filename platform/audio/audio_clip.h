// A sound loaded from a WAV file: PCM, 8 or 16 bits, mono or stereo.
#pragma once

#include "platform/engine/object.h"
#include "platform/reflect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip final : public Object {
public:
    AudioClip(std::string name, int channels, int frequency, int bitsPerSample, std::vector<std::uint8_t> pcm);

    const std::string& name() const override { return clipName; }
    // Seconds.
    float length() const { return static_cast<float>(frames) / static_cast<float>(rate); }
    // Sample frames per channel.
    int samples() const { return frames; }
    int channels() const { return channelCount; }
    int frequency() const { return rate; }
    int bitsPerSample() const { return bits; }
    const std::vector<std::uint8_t>& data() const { return pcm; }

    // content/audio/<name>.wav, loaded once and kept for the run. Throws ContentError for a
    // malformed file and for a name that leaves the audio folder; none when the file is missing.
    static AudioClip* Load(std::string_view name);
    // A clip from a WAV file's bytes, kept for the run; `source` names it in errors.
    static AudioClip* FromWav(std::string_view bytes, std::string name, const std::string& source);

private:
    std::string clipName;
    int channelCount;
    int rate;
    int bits;
    int frames;
    std::vector<std::uint8_t> pcm;
};

// Clips in content are named by their path under content/audio without extension: "footstep".
template <>
struct FieldCodec<AudioClip*> {
    static void Read(const Json& v, AudioClip*& out, ReferenceResolver*);
    static void Write(const AudioClip* v, Json& out) { detail::WriteName(v, out); }
    static void Copy(AudioClip*& d, AudioClip* s, const CloneMap&) { d = s; }
};

// A kept handle to a clip reads the same name; clips are shared assets, so copies share it too.
template <>
struct FieldCodec<Ref<AudioClip>> {
    static void Read(const Json& v, Ref<AudioClip>& out, ReferenceResolver* refs) {
        AudioClip* clip = nullptr;
        FieldCodec<AudioClip*>::Read(v, clip, refs);
        out = clip;
    }
    static void Write(const Ref<AudioClip>& v, Json& out) { detail::WriteName(v.Get(), out); }
    static void Copy(Ref<AudioClip>& d, const Ref<AudioClip>& s, const CloneMap&) { d = s; }
};

}  // namespace engine
