// Sound output through OpenAL Soft: one OpenAL source per playing voice, one buffer per clip.
// Voices are placed relative to the listener; the engine computes their gain itself.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/math.h"

#include <map>
#include <memory>
#include <set>

// OpenAL's own names for its device and context.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

class OpenAlOutput {
public:
    // None when no device can be opened.
    static std::unique_ptr<OpenAlOutput> Open();
    ~OpenAlOutput();

    // A playing voice, or 0 when OpenAL has none to give.
    unsigned Start(const AudioClip& clip, float offset, bool loop);
    void Stop(unsigned voice);
    void SetPaused(unsigned voice, bool paused);
    void SetOffset(unsigned voice, float seconds);
    // `relative` is the listener-space direction (zero for 2D).
    void Update(unsigned voice, float gain, float pitch, const Vector3& relative, bool loop);

private:
    OpenAlOutput(ALCdevice_struct* device, ALCcontext_struct* context) : device(device), context(context) {}
    unsigned BufferFor(const AudioClip& clip);

    ALCdevice_struct* device;
    ALCcontext_struct* context;
    std::map<const AudioClip*, unsigned> buffers;
    std::set<unsigned> voices;
};

}  // namespace engine
