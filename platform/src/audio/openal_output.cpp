/*
 * Plays clips on the default sound device through one OpenAL context. Start uploads a clip's
 * samples the first time it is asked for and plays them on a new OpenAL source, whose name is the
 * voice number the caller keeps. The other calls take that number and do nothing when it is not in
 * the voice set. A voice that runs out stays in the set until Stop or the destructor deletes it.
 */
#include "platform/src/audio/openal_output.h"

#include "platform/engine/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

namespace {

// The sound libraries print a line for every backend they try and fail; on a machine without
// sound that is a screenful. They speak to stderr only while the device is being looked for.
ALCdevice* OpenDeviceQuietly() {
    // Text already buffered belongs on the real stderr, so it goes out before the switch.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only if the old descriptor was saved, since otherwise it could not be put back.
    const bool quiet = saved >= 0 && null >= 0 && ::dup2(null, STDERR_FILENO) >= 0;
    if (null >= 0) ::close(null);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (quiet) ::dup2(saved, STDERR_FILENO);
    if (saved >= 0) ::close(saved);
    return device;
}

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open() {
    ALCdevice* device = OpenDeviceQuietly();
    if (!device) {
        Debug::LogWarning("No sound device: the game plays silently");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // OpenAL calls name no context and act on the current one, so this comes before any of them.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context));
}

OpenAlOutput::~OpenAlOutput() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source; the context goes last, as both deletions need it.
    for (unsigned voice : voices) {
        ALuint source = voice;
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (const auto& [clip, buffer] : buffers) {
        ALuint name = buffer;
        alDeleteBuffers(1, &name);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

// Keyed by the clip's address, so a clip is uploaded once however many voices play it. A failed
// upload gives 0 and is tried again on the next Start.
unsigned OpenAlOutput::BufferFor(const AudioClip& clip) {
    if (auto it = buffers.find(&clip); it != buffers.end()) return it->second;
    const bool stereo = clip.channels() == 2;
    const ALenum format = clip.bitsPerSample() == 8 ? (stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8)
                                                     : (stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, clip.data().data(), static_cast<ALsizei>(clip.data().size()), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers.emplace(&clip, buffer);
    return buffer;
}

unsigned OpenAlOutput::Start(const AudioClip& clip, float offset, bool loop) {
    const unsigned buffer = BufferFor(clip);
    if (!buffer) return 0;
    // Clears any older error, so the check below speaks only for alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Positions count from the listener, and a rolloff of 0 turns off OpenAL's own distance fade,
    // which would otherwise be applied on top of the engine's gain.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_SEC_OFFSET, offset);
    alSourcePlay(source);
    voices.insert(source);
    return source;
}

void OpenAlOutput::Stop(unsigned voice) {
    // OpenAL may hand a deleted name out again, so a number no longer in the set must not reach
    // it.
    if (!voices.erase(voice)) return;
    ALuint source = voice;
    alSourceStop(source);
    alDeleteSources(1, &source);
}

void OpenAlOutput::SetPaused(unsigned voice, bool paused) {
    if (!voices.contains(voice)) return;
    if (paused) {
        alSourcePause(voice);
    } else {
        // Resumes a paused source where it stopped, but would restart one already playing, so this
        // is for a change of state.
        alSourcePlay(voice);
    }
}

void OpenAlOutput::SetOffset(unsigned voice, float seconds) {
    if (voices.contains(voice)) alSourcef(voice, AL_SEC_OFFSET, seconds);
}

void OpenAlOutput::Update(unsigned voice, float gain, float pitch, const Vector3& relative, bool loop) {
    if (!voices.contains(voice)) return;
    alSourcef(voice, AL_GAIN, gain);
    // OpenAL refuses a pitch of 0; a stalled voice is silent instead.
    alSourcef(voice, AL_PITCH, pitch > 0.01f ? pitch : 0.01f);
    if (pitch <= 0.01f) alSourcef(voice, AL_GAIN, 0.0f);
    // OpenAL looks down -z; the engine looks down +z.
    alSource3f(voice, AL_POSITION, relative.x, relative.y, -relative.z);
    // Sent with each update, so a change of looping reaches a voice that is already playing.
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

}  // namespace engine
