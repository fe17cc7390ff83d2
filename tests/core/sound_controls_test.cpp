/*
 * Checks how the volumes and mutes held by SoundManager reach audio sources, one-shot sounds,
 * toggles and sliders. A test sets channel values on the shared manager, builds its objects
 * inactive, fills in their fields and switches them on, then reads back the source's volume or the
 * widget. Later changes go through the manager's broadcasts, which the sources and toggles hear
 * and the slider does not. Sound and GameSound share one volume but are muted apart, while Music
 * has its own volume. Where a test sets no volume, its numbers count on the starting value of 1.
 */
#include "core/base_sound_controller.h"
#include "core/sound_button_toggle.h"
#include "core/sound_manager.h"
#include "core/sound_slider_controller.h"

#include "profile_fixture.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <vector>

using namespace engine;

namespace {

class SoundControlsTest : public core_testing::ProfileTest {
protected:
    // Tests that call Destroy run one frame before they check, so that the destruction has been
    // carried out by then.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(0.02);
    }
    // Holds Refs and not raw pointers, because a test destroys one of the two components and then
    // asks whether the handle is still live.
    struct Speaker {
        Ref<AudioSource> source;
        Ref<BaseSoundController> controller;
    };
    // An inactive object, so the controller wakes with its fields set.
    Speaker MakeSpeaker(float volumeEffect, bool inGameSound, bool musicPlayer) {
        GameObject* object = GameObject::Create("Speaker");
        object->SetActive(false);
        auto* source = object->AddComponent<AudioSource>();
        auto* controller = object->AddComponent<BaseSoundController>();
        controller->VolumeEffect = volumeEffect;
        controller->IsInGameSound = inGameSound;
        controller->IsMusicPlayer = musicPlayer;
        object->SetActive(true);
        return {source, controller};
    }

    Runtime runtime;
};

TEST_F(SoundControlsTest, ASourceWakesAtItsShareOfTheChannelAsItsListenersHearIt) {
    struct Case {
        bool inGameSound;
        bool musicPlayer;
        bool gameSoundMuted;
        // The expected volume is the channel's value times the share: 0.5 × 0.8 = 0.4. A music
        // player multiplies in the music volume as well, 0.5 × 0.4 × 0.8 = 0.16, so it depends on
        // both settings.
        float expected;
    };
    // Effects 0.5, music 0.4, the source's share 0.8.
    const Case cases[] = {
        {false, false, false, 0.4f},
        {true, false, false, 0.4f},
        {false, true, false, 0.16f},
        {true, false, true, 0.0f},   // woken during a pause: silent, not at full volume
        {false, false, true, 0.4f},  // the pause leaves the other channel alone
    };
    SoundManager& sounds = SoundManager::instance();
    sounds.SetSoundValue(0.5f);
    sounds.SetMusicValue(0.4f);
    for (const Case& c : cases) {
        // The mute is set before the speaker exists, so the new source gets its volume from what
        // the controller reads on waking and not from a broadcast. Speakers of earlier cases stay
        // in the scene, but each check looks at the newest one.
        sounds.SetGameSoundMuted(c.gameSoundMuted);
        Speaker speaker = MakeSpeaker(0.8f, c.inGameSound, c.musicPlayer);
        EXPECT_FLOAT_EQ(speaker.source->volume(), c.expected)
            << c.inGameSound << c.musicPlayer << c.gameSoundMuted;
    }
}

TEST_F(SoundControlsTest, ASourceFollowsItsOwnChannelOnly) {
    SoundManager& sounds = SoundManager::instance();
    Speaker game = MakeSpeaker(0.5f, true, false);
    Speaker menu = MakeSpeaker(0.5f, false, false);
    sounds.SetGameSoundMuted(true);
    // With the sound volume still at 1, both sources woke at 1 × 0.5. The mute takes the in-game
    // one to 0 and leaves the other at 0.5.
    EXPECT_FLOAT_EQ(game.source->volume(), 0.0f);
    EXPECT_FLOAT_EQ(menu.source->volume(), 0.5f);
    sounds.SetGameSoundMuted(false);
    // One volume serves both channels, so this single call moves both sources to 0.6 × 0.5 = 0.3.
    sounds.SetSoundValue(0.6f);
    EXPECT_FLOAT_EQ(game.source->volume(), 0.3f);
    EXPECT_FLOAT_EQ(menu.source->volume(), 0.3f);
}

TEST_F(SoundControlsTest, AMusicPlayerKeepsItsVolumeWhenOnlyTheMusicChanges) {
    SoundManager& sounds = SoundManager::instance();
    Speaker player = MakeSpeaker(1.0f, false, true);
    sounds.SetMusicValue(0.5f);
    sounds.SetMusicMuted(true);
    // The player is subscribed to the sound channel, so neither music call reaches it and it keeps
    // the volume it woke with.
    EXPECT_FLOAT_EQ(player.source->volume(), 1.0f);
    sounds.SetSoundValue(0.8f);  // its channel's broadcast takes the stored music volume
    // 0.8 × 0.5 × 1.0 = 0.4. The music mute set above does not enter the product, or the result
    // would be 0.
    EXPECT_FLOAT_EQ(player.source->volume(), 0.4f);
}

TEST_F(SoundControlsTest, BroadcastsSkipDestroyedSourcesAndControllers) {
    SoundManager& sounds = SoundManager::instance();
    Speaker lostSource = MakeSpeaker(1.0f, false, false);
    Speaker lostController = MakeSpeaker(1.0f, false, false);
    // Both calls destroy a single component and leave its object in the scene. One speaker is left
    // with a controller that has no source, the other with a source that no controller drives.
    Destroy(lostSource.source.Get());
    Destroy(lostController.controller.Get());
    Step();
    sounds.SetSoundValue(0.2f);
    EXPECT_FALSE(lostSource.source);
    // The orphaned source stays at the 1.0 it woke with; 0.2 here would mean that the destroyed
    // controller was still being called.
    EXPECT_FLOAT_EQ(lostController.source->volume(), 1.0f);
}

TEST_F(SoundControlsTest, APointSoundPlaysAtItsChannelsVolumeWhateverTheMutes) {
    SoundManager& sounds = SoundManager::instance();
    sounds.SetSoundValue(0.3f);
    sounds.SetMusicValue(0.6f);
    sounds.SetSoundMuted(true);
    sounds.SetMusicMuted(true);
    AudioClip* click = AudioClip::Load("click");
    ASSERT_NE(click, nullptr);
    // The call is static and takes its volume from the channel's stored value. Both mutes are on,
    // yet the sources below play at 0.3 and 0.6 and not at 0.
    SoundManager::PlaySoundAtPosition(click, Vector3(1, 2, 3), SoundType::Sound);
    SoundManager::PlaySoundAtPosition(click, Vector3(4, 5, 6), SoundType::Music);
    const std::vector<AudioSource*> playing = FindObjectsOfType<AudioSource>();
    // An ASSERT, since the lines below index into the vector. They also count on the sources being
    // listed in the order they were created.
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_FLOAT_EQ(playing[0]->volume(), 0.3f);
    EXPECT_EQ(playing[0]->transform()->position(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(playing[1]->volume(), 0.6f);
    EXPECT_TRUE(playing[1]->isPlaying());
}

// Adds a toggle, with or without a linked slider, to the speaker fixture. The pointers are raw:
// once a test destroys the toggle component, that pointer must not be used again, while widget
// stays valid because its object lives on.
class SoundToggleTest : public SoundControlsTest {
protected:
    void MakeToggle(SoundType type, bool withSlider) {
        GameObject* object = GameObject::Create("Toggle");
        object->SetActive(false);
        widget = object->AddComponent<Toggle>();
        toggle = object->AddComponent<SoundButtonToggle>();
        toggle->Type = type;
        if (withSlider) {
            // The slider sits on an object of its own that is active from the start, unlike the
            // toggle's object, which waits until Type and ValueSlider are set.
            slider = GameObject::Create("Slider")->AddComponent<Slider>();
            toggle->ValueSlider = slider;
        }
        object->SetActive(true);
        Step();
    }

    Toggle* widget = nullptr;
    SoundButtonToggle* toggle = nullptr;
    Slider* slider = nullptr;
};

TEST_F(SoundToggleTest, ShowsWhetherItsChannelIsAudible) {
    // The volume is zero before the toggle is built, so its first state comes from reading the
    // channel and not from hearing a change.
    SoundManager::instance().SetMusicValue(0);
    MakeToggle(SoundType::Music, false);
    EXPECT_FALSE(widget->isOn());
    SoundManager::instance().SetMusicValue(0.7f);
    EXPECT_TRUE(widget->isOn());
    SoundManager::instance().SetSoundValue(0);  // another channel
    EXPECT_TRUE(widget->isOn());
    // A mute counts as inaudible even though the music volume was last set to 0.7.
    SoundManager::instance().SetMusicMuted(true);
    EXPECT_FALSE(widget->isOn());
}

TEST_F(SoundToggleTest, SwitchingSetsTheVolumeAndMovesTheSlider) {
    struct Case {
        float volume;
        float sliderShows;
        bool isOn;
        float expectedVolume;
        // The volume and the slider's position are set separately so that they can disagree. With
        // 0.8 and 0 the slider jumps to 0.8; with 0.8 and 0.3 both stay as they are.
        float expectedSlider;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true, 0.5f, 0.5f},   // on from silence gives half volume
        {0.8f, 0.0f, true, 0.8f, 0.8f},
        {0.8f, 0.3f, true, 0.8f, 0.3f},   // a slider that shows a value is left alone
        {0.8f, 0.8f, false, 0.0f, 0.0f},
        {0.0f, 0.0f, false, 0.0f, 0.0f},
    };
    MakeToggle(SoundType::GameSound, true);
    SoundManager& sounds = SoundManager::instance();
    for (const Case& c : cases) {
        sounds.SetSoundValue(c.volume);
        // Placed silently, so that preparing a case does not run the slider's change handlers and
        // alter the volume just set.
        slider->SetValueWithoutNotify(c.sliderShows);
        toggle->ToggleAction(c.isOn);
        EXPECT_FLOAT_EQ(sounds.GetSoundValue(), c.expectedVolume) << c.volume << c.isOn;
        EXPECT_FLOAT_EQ(slider->value(), c.expectedSlider) << c.volume << c.isOn;
    }
    // The last row ends silent, and the profile holds that zero too, so a later start would read
    // it back.
    EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.0f);
}

TEST_F(SoundToggleTest, ADestroyedToggleHearsNothing) {
    MakeToggle(SoundType::Sound, false);
    EXPECT_TRUE(widget->isOn());
    // Destroys the toggle component alone. The widget beside it survives and can show whether
    // anything still switches it.
    Destroy(toggle);
    Step();
    SoundManager::instance().SetSoundValue(0);
    EXPECT_TRUE(widget->isOn());
}

TEST_F(SoundControlsTest, TheSliderShowsItsChannelsVolumeWhenItWakes) {
    SoundManager::instance().SetMusicValue(0.25f);
    GameObject* object = GameObject::Create("Slider");
    // The object stays off until both components exist and the channel is chosen, because the
    // slider is filled once, on waking. Music at 0.25 against sound at 1 shows which channel was
    // read.
    object->SetActive(false);
    auto* slider = object->AddComponent<Slider>();
    object->AddComponent<SoundSliderController>()->SoundType = SoundType::Music;
    object->SetActive(true);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    SoundManager::instance().SetMusicValue(0.5f);  // it does not listen
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
}

}  // namespace
