/*
 * Turns WAV bytes into audio clips and resolves clip names found in content fields. FromWav walks
 * the chunks, checks the format, copies the samples and hands the finished clip to the
 * AudioSystem, which keeps it while callers get a plain pointer. Loading by name goes to the same
 * system, and the field codec builds on that, turning a failed lookup into a content error.
 */
#include "platform/audio/audio_clip.h"

#include "platform/engine/runtime.h"
#include "platform/json.h"
#include "platform/src/audio/audio_system.h"

#include <cstring>

namespace engine {

namespace {

// WAV numbers are little-endian, so the bytes 10 00 00 00 give 16. The top byte is widened to
// unsigned first, because shifting it as an int could reach the sign bit.
std::uint32_t Read32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::uint16_t Read16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

[[noreturn]] void Fail(const std::string& source, const std::string& what) { throw ContentError(source + ": " + what); }

}  // namespace

// A frame is one sample for each channel: 8 bytes of 16-bit stereo make 2 frames. The channel
// count and sample size must not be 0, as they form the divisor. Members are initialised in
// declaration order, so frames has to be declared before pcm, or the size would be read after the
// move.
AudioClip::AudioClip(std::string name, int channels, int frequency, int bitsPerSample, std::vector<std::uint8_t> samples)
    : clipName(std::move(name)), channelCount(channels), rate(frequency), bits(bitsPerSample),
      frames(static_cast<int>(samples.size() / static_cast<std::size_t>(channels * bitsPerSample / 8))), pcm(std::move(samples)) {}

AudioClip* AudioClip::FromWav(std::string_view bytes, std::string name, const std::string& source) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") Fail(source, "not a WAV file");
    int channels = 0, frequency = 0, bits = 0;
    bool haveFormat = false;
    const char* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    // Each chunk has an 8-byte header, an id and a size. Fewer than 8 bytes left over at the end
    // are ignored.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = Read32(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        // The loop condition ensures that body is within the file, so the subtraction cannot wrap
        // around.
        if (size > bytes.size() - body) Fail(source, "chunk \"" + std::string(id) + "\" at byte " + std::to_string(at) + " runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) Fail(source, "format chunk too short");
            const char* f = bytes.data() + body;
            if (Read16(f) != 1) Fail(source, "only PCM WAV files are supported");
            channels = Read16(f + 2);
            frequency = static_cast<int>(Read32(f + 4));
            bits = Read16(f + 14);
            if (channels != 1 && channels != 2) Fail(source, std::to_string(channels) + " channels; only mono and stereo are supported");
            if (bits != 8 && bits != 16) Fail(source, std::to_string(bits) + "-bit samples; only 8 and 16 bits are supported");
            // A stored rate too large for an int turns negative in the cast above and is caught
            // here as well.
            if (frequency <= 0 || frequency > 384000) Fail(source, "sample rate " + std::to_string(frequency) + " out of range");
            if (Read16(f + 12) != channels * bits / 8) Fail(source, "block size does not match the channels and sample size");
            haveFormat = true;
        } else if (id == "data") {
            data = bytes.data() + body;
            dataSize = size;
        }
        // Chunks are padded to an even length and the size leaves out the pad byte, so a chunk of
        // size 5 takes up 6 bytes.
        at = body + size + (size & 1);
    }
    if (!haveFormat) Fail(source, "no format chunk");
    if (!data) Fail(source, "no data chunk");
    // Computed after the loop because the data chunk may come before the format chunk.
    const std::size_t frame = static_cast<std::size_t>(channels * bits / 8);
    if (dataSize == 0 || dataSize % frame != 0) Fail(source, "data is not whole sample frames");
    std::vector<std::uint8_t> pcm(dataSize);
    std::memcpy(pcm.data(), data, dataSize);
    auto clip = std::make_unique<AudioClip>(std::move(name), channels, frequency, bits, std::move(pcm));
    return Runtime::Current().System<AudioSystem>().Keep(std::move(clip));
}

AudioClip* AudioClip::Load(std::string_view name) { return Runtime::Current().System<AudioSystem>().Load(name); }

// A JSON null clears the reference, while a name that finds no clip is an error.
void FieldCodec<AudioClip*>::Read(const Json& v, AudioClip*& out, ReferenceResolver*) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) detail::ThrowFieldError("a clip name", v);
    out = AudioClip::Load(v.get<std::string>());
    if (!out) throw ContentError("no audio clip \"" + v.get<std::string>() + "\"");
}

}  // namespace engine
