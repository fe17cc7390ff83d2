/*
 * Checks SoundManager itself: where its volumes come from, what it stores, and what it tells the
 * listeners of each channel. Most tests set a volume or a mute and then compare the recorded
 * calls, in order, with the expected list. A volume change is broadcast first and then kept and
 * written to the profile, whereas muting game sound broadcasts without touching the stored volume.
 * The last test has a LocalSoundManager send the current values out again at scene start.
 */
#include "core/local_sound_manager.h"
#include "core/sound_manager.h"

#include "profile_fixture.h"

#include "core/base_profile.h"
#include "platform/engine_test_support.h"

#include <string>
#include <vector>

namespace {

class SoundManagerTest : public core_testing::ProfileTest {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(0.02);
    }
    // Records what each channel's listeners hear, as "S0.5", "G0", "M1".
    void Listen(SoundManager& sounds) {
        // Subscribing does not call the listener, so the list stays empty until the next
        // broadcast. The lambdas capture the fixture and must not be called after it is gone.
        sounds.AddValueChangeByType(SoundType::Sound, [this](float v) { heard.push_back("S" + Text(v)); });
        sounds.AddValueChangeByType(SoundType::GameSound, [this](float v) { heard.push_back("G" + Text(v)); });
        sounds.AddValueChangeByType(SoundType::Music, [this](float v) { heard.push_back("M" + Text(v)); });
    }
    static std::string Text(float v) {
        // std::to_string writes six decimals, which also hides float noise: 0.2f gives "0.200000"
        // and ends as "0.2". For zero, "0.000000" is cut to "0." and then to "0"; the point stops
        // the search, so a whole number keeps its own zeros.
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }

    engine::Runtime runtime;
    std::vector<std::string> heard;
};

TEST_F(SoundManagerTest, FirstRunReadsFullVolumesAndStoresThem) {
    SoundManager& sounds = SoundManager::instance();
    EXPECT_EQ(sounds.GetSoundValue(), 1.0f);
    EXPECT_EQ(sounds.GetMusicValue(), 1.0f);
    // Reading with nothing stored also writes the default of 1 back, so both keys exist
    // afterwards.
    EXPECT_TRUE(BaseProfile::HasKey("SoundVolume"));
    EXPECT_TRUE(BaseProfile::HasKey("MusicVolume"));
    EXPECT_EQ(&SoundManager::instance(), &sounds);
}

TEST_F(SoundManagerTest, VolumesAreReadFromTheProfile) {
    BaseProfile::SetSoundVolume(0.25f);
    BaseProfile::SetMusicVolume(0.5f);
    EXPECT_EQ(SoundManager::instance().GetSoundValue(), 0.25f);
    // GameSound has no volume of its own and answers with the sound volume.
    EXPECT_EQ(SoundManager::instance().GetValueByType(SoundType::GameSound), 0.25f);
    EXPECT_EQ(SoundManager::instance().GetValueByType(SoundType::Music), 0.5f);
}

TEST_F(SoundManagerTest, MutingGameSoundSilencesOnlyItsListeners) {
    SoundManager& sounds = SoundManager::instance();
    sounds.SetSoundValue(0.5f);
    Listen(sounds);
    // Reads the raw entry under its full key, so the comparison below would notice a mute written
    // into the volume.
    const std::string before = Stored("v1_3_SoundVolume");
    sounds.SetGameSoundMuted(true);
    // Changing the game mute broadcasts to Sound listeners as well, with their unchanged 0.5, and
    // they come first.
    EXPECT_EQ(heard, (std::vector<std::string>{"S0.5", "G0"}));
    EXPECT_EQ(Stored("v1_3_SoundVolume"), before);
    heard.clear();
    sounds.SetGameSoundMuted(false);
    sounds.SetMusicMuted(true);
    sounds.SetSoundMuted(true);
    // Unmuting game sound gives S0.5 and G0.5, the music mute gives M0, and the sound mute gives
    // S0 but leaves game listeners at 0.5. The two sound mutes are independent.
    EXPECT_EQ(heard, (std::vector<std::string>{"S0.5", "G0.5", "M0", "S0", "G0.5"}));
}

TEST_F(SoundManagerTest, ListenersHearTheNewValueBeforeItIsKept) {
    SoundManager& sounds = SoundManager::instance();
    float seen = -1;
    // The listener asks the manager during the broadcast and still gets the old 1.0. Listeners
    // therefore have to use the value passed to them. Setting through GameSound reaches this Sound
    // listener because the volume is shared.
    sounds.AddValueChangeByType(SoundType::Sound, [&](float) { seen = sounds.GetSoundValue(); });
    sounds.SetValueByType(0.3f, SoundType::GameSound);
    EXPECT_EQ(seen, 1.0f);
    EXPECT_EQ(sounds.GetSoundValue(), 0.3f);
    EXPECT_EQ(BaseProfile::SoundVolume(), 0.3f);
    sounds.SetValueByType(0.4f, SoundType::Music);
    EXPECT_EQ(BaseProfile::MusicVolume(), 0.4f);
}

TEST_F(SoundManagerTest, SettingTheSameVolumeTwiceBroadcastsTwice) {
    SoundManager& sounds = SoundManager::instance();
    Listen(sounds);
    // There is no check for an unchanged value: each call is a broadcast, so a listener must cope
    // with repeats.
    sounds.SetMusicValue(0.2f);
    sounds.SetMusicValue(0.2f);
    EXPECT_EQ(heard, (std::vector<std::string>{"M0.2", "M0.2"}));
}

TEST_F(SoundManagerTest, AListenerOfADestroyedOwnerIsDropped) {
    SoundManager& sounds = SoundManager::instance();
    auto* owner = engine::GameObject::Create("Owner");
    int calls = 0;
    sounds.AddValueChangeByType(SoundType::Sound, [&](float) { ++calls; }, owner);
    sounds.SetSoundValue(0.1f);
    engine::Destroy(owner);
    Step();
    sounds.SetSoundValue(0.2f);
    // The call with 0.1 is counted and the one with 0.2 is not, because the owner passed at
    // subscription was destroyed between them.
    EXPECT_EQ(calls, 1);
}

TEST_F(SoundManagerTest, TheSceneStartRebroadcastsTheCurrentVolumes) {
    BaseProfile::SetSoundVolume(0.5f);
    SoundManager::instance().SetMusicMuted(true);
    Listen(SoundManager::instance());
    engine::GameObject::Create("Sound")->AddComponent<LocalSoundManager>();
    Step();
    // Each channel is broadcast once, and the mute set earlier shows as M0 although the music
    // volume itself was not changed.
    EXPECT_EQ(heard, (std::vector<std::string>{"S0.5", "G0.5", "M0"}));
}

}  // namespace
