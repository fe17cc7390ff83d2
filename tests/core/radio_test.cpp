// The music object and the car radio that borrows its source.
#include "core/background_music.h"
#include "core/base_profile.h"
#include "core/radio_manager.h"
#include "core/sound_manager.h"

#include "profile_fixture.h"

#include "platform/files.h"
#include "platform/input.h"
#include "platform/temp_folder.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Holds one engine runtime per test over two empty scenes, so the music objects and radios come
// from the Make helpers. The clips belong to the fixture and the scene objects only borrow them.
class RadioTest : public core_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Files::CreateDirectory(content / "scenes");
        for (const char* name : {"Menu", "Game"}) {
            Files::WriteAllText(content / (std::string("scenes/") + name + ".json"), R"({"objects":[]})");
        }
    }
    // The runtime goes first: its audio sources may still point at clips, and the fixture's
    // members, the clips among them, are destroyed only after this method.
    void TearDown() override {
        runtime.reset();
        ProfileTest::TearDown();
    }

    // The tests step at least one frame after this before they make objects, so that the scene
    // change is over and cannot sweep the new objects away.
    void Start(const char* scene) {
        runtime = std::make_unique<Runtime>(RuntimeOptions{content.path().string()});
        VirtualInput::RegisterAxis("Radio");
        Load(scene);
    }
    static void Load(const char* scene) { SceneManager::LoadScene(scene); }
    // A frame lasts 0.02 s, so 50 frames make one second of play.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Frame(0.02);
    }

    // A silent mono clip.
    AudioClip* Clip(float seconds) {
        // At 100 samples a second and two bytes a sample, 0.1 s gives 10 samples in 20 bytes. Each
        // clip sits behind its own pointer, so the address handed out stays good when the vector
        // grows.
        clips.push_back(std::make_unique<AudioClip>("clip", 1, 100, 16,
                                                    std::vector<std::uint8_t>(static_cast<std::size_t>(seconds * 100) * 2)));
        return clips.back().get();
    }

    BackgroundMusic* MakeMusic(std::vector<Ref<AudioClip>> tracks = {}) {
        GameObject* object = GameObject::Create("Music");
        // The object stays inactive while it is put together, so the component wakes only at
        // SetActive(true), when its tracks are already set.
        object->SetActive(false);
        object->AddComponent<AudioSource>();
        auto* music = object->AddComponent<BackgroundMusic>();
        music->Clips = std::move(tracks);
        object->SetActive(true);
        return music;
    }

    // A radio of stations of clips of the given lengths, with its panel.
    RadioManager* MakeRadio(const std::vector<std::vector<float>>& stations) {
        GameObject* object = GameObject::Create("Radio");
        object->SetActive(false);
        auto* radio = object->AddComponent<RadioManager>();
        radio->RadioPanel = GameObject::Create("RadioPanel");
        // The panel starts hidden, so a test that finds it active knows the radio has shown it.
        radio->RadioPanel->SetActive(false);
        int n = 0;
        // An empty inner list makes a station without clips, and an empty outer list a radio
        // without stations; both are cases the tests use.
        for (const std::vector<float>& lengths : stations) {
            RadioStation station;
            station.Name = "Station " + std::to_string(n++);
            for (float length : lengths) station.AudioClips.push_back(Clip(length));
            radio->Stations.push_back(std::move(station));
        }
        object->SetActive(true);
        return radio;
    }

    // Goes through the current instance, not through a particular object, so call it only after
    // MakeMusic.
    AudioSource* Source() const { return BackgroundMusic::instance()->GetAudioSource(); }

    TempFolder content;
    std::unique_ptr<Runtime> runtime;
    std::vector<std::unique_ptr<AudioClip>> clips;
};

TEST_F(RadioTest, MenuTracksPlayOnlyInTheMenuAfterTheDeviceTestAndNeverTwiceInARow) {
    // This stored flag is what lets the menu tracks start; the next test leaves it out and expects
    // silence.
    BaseProfile::StoreValue(true, "PerformanceDetected");
    Start("Menu");
    Step();
    BackgroundMusic* music = MakeMusic({Clip(0.1f), Clip(0.1f)});
    AudioClip* last = nullptr;
    for (int track = 0; track < 12; ++track) {
        // Allows ten frames for the next track to start. A track lasts 0.1 s, or five frames, so
        // the twenty frames allowed below for its end are ample.
        for (int i = 0; i < 10 && !Source()->isPlaying(); ++i) Step();
        ASSERT_TRUE(Source()->isPlaying()) << track;
        // With two tracks, no repeat means strict alternation. A fair random pick would pass the
        // eleven comparisons between tracks only once in 2048 runs.
        EXPECT_NE(Source()->clip(), last) << track;
        last = Source()->clip();
        for (int i = 0; i < 20 && Source()->isPlaying(); ++i) Step();
    }
    Load("Game");
    Step(2);
    EXPECT_EQ(BackgroundMusic::instance(), music) << "the music object survives the load";
    EXPECT_FALSE(Source()->isPlaying()) << "no menu tracks outside the menu";
}

TEST_F(RadioTest, NoMenuTracksBeforeTheDeviceTest) {
    Start("Menu");
    Step();
    // A one-second clip would still be playing after the three frames below, so silence means that
    // it never started.
    MakeMusic({Clip(1)});
    Step(3);
    EXPECT_FALSE(Source()->isPlaying());
}

TEST_F(RadioTest, ALaterMusicObjectDestroysItselfAndTheFirstFollowsTheMusicVolume) {
    Start("Game");
    Step();
    // Set before any music object exists, so the volume found below has to come from the stored
    // value and not from a broadcast.
    SoundManager::instance().SetMusicValue(0.8f);
    BackgroundMusic* first = MakeMusic();
    EXPECT_FLOAT_EQ(Source()->volume(), 0.8f) << "the stored volume at first";
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle. The frame
    // after this gives the destruction time to happen.
    const Ref<BackgroundMusic> second = MakeMusic();
    Step();
    EXPECT_EQ(BackgroundMusic::instance(), first);
    EXPECT_FALSE(second) << "destroyed";
    // A broadcast of 0.6 ends as 0.3 on the source, whereas the stored 0.8 was taken whole.
    SoundManager::instance().SetMusicValue(0.6f);
    EXPECT_FLOAT_EQ(Source()->volume(), 0.3f) << "half of each broadcast";
}

TEST_F(RadioTest, TheRadioPlaysAStationOnTheMusicSourceUntilSwitchedOff) {
    Start("Game");
    Step();
    MakeMusic();
    RadioManager* radio = MakeRadio({{30, 40}});
    radio->EnableRadio();
    EXPECT_TRUE(radio->IsPlaying());
    EXPECT_TRUE(radio->RadioPanel->activeSelf());
    ASSERT_TRUE(Source()->isPlaying());
    // The radio may pick either clip and start inside it, so only the limit is checked: the start
    // leaves at least ClipOffset before the end of whichever clip was chosen.
    EXPECT_LE(Source()->time(), Source()->clip()->length() - RadioManager::ClipOffset);
    radio->DisableRadio();
    EXPECT_FALSE(radio->IsPlaying());
    EXPECT_FALSE(radio->RadioPanel->activeSelf());
    EXPECT_FALSE(Source()->isPlaying());

    // The same call succeeded above, so the flag alone accounts for the refusal.
    radio->BlockRadio = true;
    radio->EnableRadio();
    EXPECT_FALSE(radio->IsPlaying()) << "blocked while a timed quest's track plays";
}

TEST_F(RadioTest, WithoutTheMusicObjectOrStationsTheRadioStaysOff) {
    Start("Game");
    Step();
    // This radio has a playable station, so only the missing music object can keep it off; the
    // second radio has the music object but no stations.
    RadioManager* radio = MakeRadio({{30}});
    radio->EnableRadio();
    EXPECT_FALSE(radio->IsPlaying()) << "no music object";
    MakeMusic();
    RadioManager* silent = MakeRadio({});
    silent->EnableRadio();
    EXPECT_FALSE(silent->IsPlaying()) << "no stations";
}

TEST_F(RadioTest, AStationResumesWhereItsBroadcastWouldBe) {
    // The time away is added to the old position: 50 + 30 = 80 is still inside the 200 s clip,
    // while 50 + 150 = 200 reaches its end and moves on to clip 1. A negative position means that
    // it is not checked.
    struct Case {
        const char* what;
        float awayFor;
        int clip;
        float at;
    };
    // Left with its 200 s clip at 50 s; a second clip of 300 s to change to.
    const Case cases[] = {
        {"back after 30 s", 30, 0, 80},
        {"back after 150 s: the clip would have ended", 150, 1, -1},
    };
    Start("Game");
    Step(10);
    MakeMusic();
    for (const Case& c : cases) {
        RadioManager* radio = MakeRadio({{200, 300}});
        RadioStation& station = radio->Stations[0];
        station.StationEnabled = true;
        station.CurrentClipIndex = 0;
        station.LastClipTime = 50;
        // The moment of leaving is put in the past on the fixed clock, which saves running
        // thousands of frames.
        station.LastTime = Time::fixedTime() - c.awayFor;
        radio->EnableRadio();
        EXPECT_EQ(station.CurrentClipIndex, c.clip) << c.what;
        EXPECT_EQ(Source()->clip(), station.AudioClips[static_cast<std::size_t>(c.clip)].Get()) << c.what;
        if (c.at >= 0) {
            EXPECT_NEAR(Source()->time(), c.at, 0.01f) << c.what;
        }
        // Frees the shared music source before the next case makes another radio.
        radio->DisableRadio();
    }
}

TEST_F(RadioTest, StationsChangeWhenTheControlIsLetGoAndRememberWhereTheyWere) {
    Start("Game");
    Step();
    MakeMusic();
    RadioManager* radio = MakeRadio({{100}, {100}, {}});
    radio->EnableRadio();
    // One press and release: the axis is held for one frame, during which the station must not
    // change, and the change comes in the frame after it returns to zero.
    auto pulse = [&](float value) {
        const int before = radio->CurrentStation();
        VirtualInput::SetAxis("Radio", value);
        Step();
        EXPECT_EQ(radio->CurrentStation(), before) << "not while held";
        VirtualInput::SetAxis("Radio", 0);
        Step();
    };
    // The radio tunes in at random; start from the first station.
    while (radio->CurrentStation() != 0) pulse(1);
    const int first = 0;
    // Gives the first station some playing time, so that the position stored on leaving it is
    // above zero.
    Step(5);
    pulse(1);
    EXPECT_EQ(radio->CurrentStation(), (first + 1) % 3);
    const RadioStation& left = radio->Stations[static_cast<std::size_t>(first)];
    // The tolerance covers two frames, enough for the release frame in which the station was left.
    EXPECT_NEAR(left.LastTime, Time::fixedTime(), 0.05f);
    EXPECT_GT(left.LastClipTime, 0);
    // Two steps back from station 1 pass station 0 and wrap round to station 2.
    pulse(-1);
    pulse(-1);
    EXPECT_EQ(radio->CurrentStation(), (first + 2) % 3) << "back past the first to the last";
    // The third station has no clips: it stops the source.
    while (radio->CurrentStation() != 2) pulse(1);
    EXPECT_FALSE(Source()->isPlaying());
}

TEST_F(RadioTest, AStationWithOneClipReplaysItWhenItEnds) {
    Start("Game");
    Step();
    MakeMusic();
    RadioManager* radio = MakeRadio({{2}});
    radio->EnableRadio();
    AudioClip* only = radio->Stations[0].AudioClips[0].Get();
    // 110 frames are 2.2 s, longer than the 2 s clip even if it began at zero, so a source still
    // playing must have started it again.
    Step(110);  // past its end
    EXPECT_TRUE(Source()->isPlaying());
    EXPECT_EQ(Source()->clip(), only);
    EXPECT_EQ(radio->Stations[0].CurrentClipIndex, 0);
}

TEST_F(RadioTest, ATimedQuestsTrackBlocksTheRadioUntilItStops) {
    Start("Game");
    Step();
    BackgroundMusic* music = MakeMusic();
    music->TimeQuestClip = Clip(5);
    RadioManager* radio = MakeRadio({{100}});
    radio->EnableRadio();
    // Takes the shared source over from the playing radio: the radio goes off, the block is set,
    // and the quest's clip loops so that its five seconds last until it is stopped.
    music->PlayTimeQuestClip();
    EXPECT_FALSE(radio->IsPlaying());
    EXPECT_TRUE(radio->BlockRadio);
    EXPECT_EQ(Source()->clip(), music->TimeQuestClip.Get());
    EXPECT_TRUE(Source()->loop());
    radio->EnableRadio();
    EXPECT_FALSE(radio->IsPlaying()) << "getting into a car during the quest leaves it off";
    // Stopping lifts the block but does not by itself bring back the radio that was playing
    // before.
    music->StopTimeQuestClip();
    EXPECT_FALSE(radio->BlockRadio);
    EXPECT_FALSE(Source()->isPlaying());
    EXPECT_FALSE(radio->IsPlaying()) << "the hero is in no car with a radio";
}

}  // namespace
