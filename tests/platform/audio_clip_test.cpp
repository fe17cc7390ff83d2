/*
 * Checks how WAV bytes become an AudioClip, and how clips are found by name. Small helpers
 * assemble a file in memory chunk by chunk, so a test can give any header field a wrong value and
 * pass the result to FromWav. Good files must report the header's figures back, while bad ones
 * must throw a ContentError that names the file and the fault. The last tests go through Load,
 * which reads from the audio folder, returns the same clip for a repeated name and refuses names
 * that lead elsewhere.
 */
#include "engine_test_support.h"
#include "platform/audio.h"

#include <string>

namespace engine::testing {
namespace {

// Lowest byte first, as WAV requires. The braces build the string from a list of characters, so
// zero bytes are kept and the length is always 4.
std::string U32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string U16(std::uint16_t v) { return {char(v), char(v >> 8)}; }

// The format chunk has a fixed body of 16 bytes. Block size is taken as given and not worked out
// from channels and bits, which lets a test write a header that contradicts itself. The byte rate
// follows from it: 8000 Hz with a block of 2 gives 16000.
std::string Format(int format, int channels, int rate, int bits, int block) {
    return "fmt " + U32(16) + U16(static_cast<std::uint16_t>(format)) + U16(static_cast<std::uint16_t>(channels)) +
           U32(static_cast<std::uint32_t>(rate)) + U32(static_cast<std::uint32_t>(rate * block)) +
           U16(static_cast<std::uint16_t>(block)) + U16(static_cast<std::uint16_t>(bits));
}

// The size field counts the four letters of "WAVE" and the chunks, but not the eight bytes before
// them.
std::string Riff(const std::string& chunks) { return "RIFF" + U32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }
// No padding byte is added after an odd number of bytes.
std::string Data(const std::string& bytes) { return "data" + U32(static_cast<std::uint32_t>(bytes.size())) + bytes; }

using AudioClipTest = EngineTest;

TEST_F(AudioClipTest, PcmClipsOfEveryKindLoad) {
    // Each case comes to 800 bytes of samples, for example 2 channels of 16 bits make a 4-byte
    // block, times 200 frames.
    struct Case {
        int channels, bits, frames;
    } cases[] = {{1, 8, 800}, {1, 16, 400}, {2, 8, 400}, {2, 16, 200}};
    for (const Case& c : cases) {
        const int block = c.channels * c.bits / 8;
        // An unknown chunk before the data is skipped, odd sizes padded.
        const std::string bytes = Riff(Format(1, c.channels, 8000, c.bits, block) + "LIST" + U32(3) + "abc" + '\0' +
                                       Data(std::string(static_cast<std::size_t>(c.frames * block), '\x10')));
        AudioClip* clip = AudioClip::FromWav(bytes, "beep", "beep.wav");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->bitsPerSample(), c.bits);
        EXPECT_EQ(clip->samples(), c.frames);
        EXPECT_EQ(clip->frequency(), 8000);
        EXPECT_FLOAT_EQ(clip->length(), c.frames / 8000.0f);
    }
}

TEST_F(AudioClipTest, AMalformedFileIsAClearError) {
    const std::string fmt = Format(1, 1, 8000, 16, 2);
    // The wrong block case declares 2 bytes where two 16-bit channels need 4, and half a frame has
    // 3 bytes for a 2-byte block. The six channel case also holds less than one 12-byte frame, so
    // its expected message relies on the channel count being reported first.
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "not a WAV file"},
        {"not RIFF", "hello, world, this is text", "not a WAV file"},
        {"no format", Riff(Data("abcd")), "no format chunk"},
        {"no data", Riff(fmt), "no data chunk"},
        {"compressed", Riff(Format(3, 1, 8000, 16, 2) + Data("abcd")), "only PCM"},
        {"24-bit", Riff(Format(1, 1, 8000, 24, 3) + Data("abc")), "24-bit samples"},
        {"six channels", Riff(Format(1, 6, 8000, 16, 12) + Data("abcd")), "6 channels"},
        {"zero rate", Riff(Format(1, 1, 0, 16, 2) + Data("abcd")), "sample rate 0"},
        {"wrong block", Riff(Format(1, 2, 8000, 16, 2) + Data("abcd")), "block size"},
        {"half a frame", Riff(fmt + Data("abc")), "whole sample frames"},
        {"chunk past the end", Riff(fmt + "data" + U32(1000) + "abcd"), "runs past the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            AudioClip::FromWav(c.bytes, "bad", "audio/bad.wav");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            const std::string text = e.what();
            // Searching backwards from position 0 can only match at the start, so this requires
            // the message to begin with the path given to FromWav.
            EXPECT_EQ(text.rfind("audio/bad.wav: ", 0), 0u) << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
    }
}

TEST_F(AudioClipTest, ShippedClipsLoadByNameOnce) {
    for (const char* name : {"footstep", "hit", "shot", "click"}) {
        SCOPED_TRACE(name);
        AudioClip* clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.01f);
        EXPECT_LT(clip->length(), 0.5f);
        // Comparing pointers shows that the second load returns the existing clip.
        EXPECT_EQ(AudioClip::Load(name), clip);
    }
    // A well-formed name with no file gives null, whereas the names in the next test throw.
    EXPECT_EQ(AudioClip::Load("missing"), nullptr);
}

TEST_F(AudioClipTest, ClipNamesStayInsideTheAudioFolder) {
    // The last name steps into a folder, back out, and then once more above the audio folder.
    for (const char* name : {"../settings/project", "/etc/passwd", "", "a/../../b"}) {
        EXPECT_THROW(AudioClip::Load(name), ContentError) << name;
    }
}

}  // namespace
}  // namespace engine::testing
