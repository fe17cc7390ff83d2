/*
 * Drives AudioSource through whole frames without a sound device and checks the playback position,
 * which advances with the frame time passed to Step. Clips are silent WAV files built in memory at
 * 1000 Hz, so a position in seconds converts directly to samples: 0.2 s is sample 200. Most tests
 * make a source that does not start by itself, start it, step some frames and compare the position
 * with the time elapsed. Others cover clamped settings, warnings, one-shots, distance fading and
 * settings read from content.
 */
#include "engine_test_support.h"
#include "platform/allocations.h"
#include "platform/audio.h"
#include "platform/json.h"
#include "platform/src/audio/spatial.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// A mono 16-bit clip of `frames` silent frames at `rate`.
std::string Wav(int frames, int rate = 1000, int channels = 1, int bits = 16) {
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // A frame holds one sample for every channel, so the default mono 16-bit clip has 2 bytes per
    // frame and 1000 frames take 2000 bytes.
    const int frameBytes = channels * bits / 8;
    const std::string data(static_cast<std::size_t>(frames * frameBytes), '\0');
    // The 36 is what follows the RIFF size field apart from the samples: 4 bytes for "WAVE", 24
    // for the format chunk and 8 for the data chunk's header. With 2000 bytes of samples the field
    // holds 2036.
    return "RIFF" + u32(static_cast<std::uint32_t>(36 + data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) +
           u16(static_cast<std::uint16_t>(channels)) + u32(static_cast<std::uint32_t>(rate)) +
           u32(static_cast<std::uint32_t>(rate * frameBytes)) + u16(static_cast<std::uint16_t>(frameBytes)) +
           u16(static_cast<std::uint16_t>(bits)) + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
}

class AudioTest : public EngineTest {
protected:
    // One second at 1000 Hz.
    AudioClip* Second() { return AudioClip::FromWav(Wav(1000), "second", "second.wav"); }

    AudioSource* MakeSource(AudioClip* clip, Vector3 position = {}) {
        GameObject* object = GameObject::Create("Speaker");
        object->transform()->SetPosition(position);
        auto* source = object->AddComponent<AudioSource>();
        // Turned off before the clip is set, so that playback starts only when a test asks for it.
        source->SetPlayOnAwake(false);
        source->SetClip(clip);
        return source;
    }
};

TEST_F(AudioTest, TestsRunOnTheNullDevice) { EXPECT_FALSE(AudioSettings::hasOutput()); }

// Ten frames of 0.02 s reach 0.2 s, and forty more reach the clip's full second. A source that
// runs out stops and its position returns to 0.
TEST_F(AudioTest, A3DSourceAdvancesHeadlessAndEnds) {
    AudioSource* source = MakeSource(Second(), {5, 0, 5});
    source->SetSpatialBlend(1);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
    Step(10, 0.02);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    EXPECT_EQ(source->timeSamples(), 200);
    Step(40, 0.02);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

// At pitch 2 the position moves twice as fast as the clock: 0.6 s covers 1.2 s of clip, which
// wraps to 0.2. The ten paused frames add nothing, and five more after UnPause add 0.1 times 2,
// giving 0.4.
TEST_F(AudioTest, PitchLoopPauseAndSeek) {
    AudioSource* source = MakeSource(Second());
    source->SetLoop(true);
    source->SetPitch(2);
    source->Play();
    Step(30, 0.02);  // 0.6 s at double speed wraps once
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Step(10);
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
    source->UnPause();
    Step(5);
    EXPECT_NEAR(source->time(), 0.4f, 1e-3f);

    source->SetTimeSamples(900);
    EXPECT_NEAR(source->time(), 0.9f, 1e-4f);
    // A time beyond the end is held at the clip's length of one second, not wrapped, even though
    // the source loops.
    source->SetTime(7);
    EXPECT_EQ(source->time(), 1.0f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioTest, PlaybackRunsOnRealTimeNotTheTimeScale) {
    AudioSource* source = MakeSource(Second());
    source->Play();
    // Game time now stands still, yet both the source and the audio clock must still gain 0.2 s
    // from the ten frames.
    Time::SetTimeScale(0);
    Step(10, 0.02);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    EXPECT_NEAR(AudioSettings::dspTime(), 0.2, 1e-9);
}

// The position stays at 0.1 through the ten paused frames and then continues from there, so a
// listener pause neither stops nor rewinds a source.
TEST_F(AudioTest, ListenerPauseHoldsEverySource) {
    AudioSource* source = MakeSource(Second());
    source->Play();
    Step(5);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    Step(10);
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
    AudioListener::SetPause(false);
    Step(5);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
}

// PlayScheduled takes a moment on the audio clock, while PlayDelayed counts from now: 0.1 plus
// 0.05 is 0.15. A waiting source already reports that it is playing, with its position at 0.
// Starts are not rounded to frames, so at 0.3 the scheduled one is exactly 0.05 in.
TEST_F(AudioTest, ScheduledAndDelayedPlayStartOnTheAudioClock) {
    AudioSource* scheduled = MakeSource(Second());
    AudioSource* delayed = MakeSource(Second());
    Step(5);  // the clock is at 0.1
    scheduled->PlayScheduled(0.25);
    delayed->PlayDelayed(0.05f);
    EXPECT_TRUE(scheduled->isPlaying());
    Step(5);  // 0.2: the delayed one started at 0.15
    EXPECT_EQ(scheduled->time(), 0);
    EXPECT_NEAR(delayed->time(), 0.05f, 1e-4f);
    Step(5);  // 0.3: started at 0.25, part way through the frame
    EXPECT_NEAR(scheduled->time(), 0.05f, 1e-4f);
}

// One input is written to both settings because their ranges differ: volume is held to 0 to 1 and
// pitch to 0 to 3. So 1.7 is cut to 1 as a volume but kept as a pitch, and 9 becomes 1 and 3.
TEST_F(AudioTest, VolumesAndPitchAreClampedAndReadBack) {
    AudioSource* source = MakeSource(Second());
    struct Case {
        float set;
        float volume;
        float pitch;
    } cases[] = {{-1, 0, 0}, {0.4f, 0.4f, 0.4f}, {1.7f, 1, 1.7f}, {9, 1, 3}};
    for (const Case& c : cases) {
        source->SetVolume(c.set);
        source->SetPitch(c.set);
        EXPECT_EQ(source->volume(), c.volume) << c.set;
        EXPECT_EQ(source->pitch(), c.pitch) << c.set;
    }
    AudioListener::SetVolume(2);
    EXPECT_EQ(AudioListener::volume(), 1);
}

TEST_F(AudioTest, ADisabledOrInactiveSourcePlaysNothingAndWarns) {
    AudioSource* disabled = MakeSource(Second());
    disabled->SetEnabled(false);
    AudioSource* inactive = MakeSource(Second());
    inactive->gameObject()->SetActive(false);
    for (AudioSource* source : {disabled, inactive}) {
        // A new capture for each source starts the count at zero, so the 2 stands for one warning
        // from Play and one from PlayOneShot.
        LogCapture log;
        source->Play();
        source->PlayOneShot(Second());
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(log.Count(LogType::Warning), 2);
        EXPECT_TRUE(log.Contains(LogType::Warning, "Can not play a disabled audio source"));
    }
}

// Disabling is a stop and not a pause: the position of 0.1 is lost.
TEST_F(AudioTest, DisablingAPlayingSourceStopsIt) {
    AudioSource* source = MakeSource(Second());
    source->Play();
    Step(5);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

// A one-shot makes isPlaying true, but time follows only the source's own clip, which was never
// started and stays at 0. The 0.1 s blip is still sounding after four frames and is over after the
// fifth.
TEST_F(AudioTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    AudioSource* source = MakeSource(Second());
    AudioClip* blip = AudioClip::FromWav(Wav(100), "blip", "blip.wav");
    source->PlayOneShot(blip, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
    Step(4);  // 0.08 of 0.1
    EXPECT_TRUE(source->isPlaying());
    Step(1);
    EXPECT_FALSE(source->isPlaying());

    LogCapture log;
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "PlayOneShot was called with a null AudioClip."));
}

// A fight's many sources start one-shots for the first time in play: none of that allocates.
TEST_F(AudioTest, FirstOneShotsOfManySourcesAllocateNothing) {
    AudioClip* blip = AudioClip::FromWav(Wav(100), "blip", "blip.wav");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 32; ++i) sources.push_back(MakeSource(Second()));
    // Clips, sources and the growth of the vector all allocate, so the count is read only after
    // they exist. The difference then covers just the 96 PlayOneShot calls.
    const std::uint64_t before = AllocationCount();
    for (AudioSource* source : sources) {
        for (int shot = 0; shot < 3; ++shot) source->PlayOneShot(blip);
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_TRUE(sources.back()->isPlaying());
}

TEST_F(AudioTest, PlayClipAtPointPlaysThenRemovesItsObject) {
    AudioClip* blip = AudioClip::FromWav(Wav(100), "blip", "blip.wav");
    AudioSource::PlayClipAtPoint(blip, {3, 1, 2}, 0.7f);
    Step();
    auto sources = FindObjectsOfType<AudioSource>();
    ASSERT_EQ(sources.size(), 1u);
    // The reference turns false once the object is destroyed, so the final check is possible after
    // removal, when the raw pointers in the list must no longer be used.
    Ref<GameObject> object = sources[0]->gameObject();
    EXPECT_EQ(object->name(), "One shot audio");
    EXPECT_EQ(object->transform()->position(), Vector3(3, 1, 2));
    EXPECT_EQ(sources[0]->spatialBlend(), 1);
    EXPECT_EQ(sources[0]->volume(), 0.7f);
    EXPECT_TRUE(sources[0]->isPlaying());
    // With the earlier frame this makes 0.1 s, the length of the blip, by which time the object
    // must be gone.
    Step(4);
    EXPECT_FALSE(object);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheSourceIsEnabled) {
    GameObject* object = GameObject::Create("Radio");
    // The object is inactive while the component is added, so the clip is in place before the
    // source is first enabled. Activation then starts it with no call to Play.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(Second());
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, DistanceFadesBetweenMinAndMaxAndBlendsWith2D) {
    // Full gain holds up to the minimum distance of 1, then falls as minimum over distance, so 4
    // gives 0.25. The blend mixes this with an unfaded 1: half of 1 plus half of 0.25 is 0.625.
    struct Case {
        float blend, distance, expected;
    } cases[] = {
        {1, 0.5f, 1}, {1, 1, 1}, {1, 4, 0.25f}, {1, 10, 0.1f}, {1, 50, 0.1f},  // held beyond max (10)
        {0, 10, 1}, {0.5f, 4, 0.625f},
    };
    for (const Case& c : cases) EXPECT_NEAR(SpatialGain(c.blend, c.distance, 1, 10), c.expected, 1e-5f) << c.blend << " at " << c.distance;
}

// Each key in the JSON is read back through its getter, and the clip is given by name and must
// arrive loaded.
TEST_F(AudioTest, SourceSettingsComeFromContent) {
    Json description = ParseJson(R"({"name": "Siren", "components": [{"type": "AudioSource", "clip": "click", "volume": 0.5,
        "pitch": 1.5, "loop": true, "mute": true, "playOnAwake": false, "spatialBlend": 1, "minDistance": 2, "maxDistance": 40}]})", "test");
    GameObject* object = Instantiate(runtime.CreateTemplate(description, "test"));
    auto* source = object->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name(), "click");
    EXPECT_EQ(source->volume(), 0.5f);
    EXPECT_EQ(source->pitch(), 1.5f);
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(source->mute());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->spatialBlend(), 1);
    EXPECT_EQ(source->minDistance(), 2);
    EXPECT_EQ(source->maxDistance(), 40);

    // A muted source still advances.
    source->Play();
    // Two short frames at pitch 1.5 advance 0.015 s. The clip loops, so longer frames could wrap
    // the position and spoil the comparison.
    Step(2, 0.005);
    EXPECT_NEAR(source->time(), 0.005f * 2 * 1.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
