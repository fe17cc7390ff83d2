// The game's one music source. It survives scene loads, plays random menu tracks in the menu once
// the device test has run, loops the tension track of a timed quest, and lends its source to the
// car radio.
#pragma once

#include "core/scene_singleton.h"
#include "platform/audio.h"
#include "platform/engine.h"

#include <vector>

class BackgroundMusic : public engine::Behaviour {
public:
    // The surviving music object; none before the first one wakes.
    static BackgroundMusic* instance() { return place.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // Menu tracks may play only in the menu scene after the device test.
    bool HasPlayClips();
    // Another menu track, never the one playing now.
    void PlayOther();
    engine::AudioSource* GetAudioSource();
    void PlayTimeQuestClip();
    void StopTimeQuestClip();

    static void Describe(engine::TypeBuilder<BackgroundMusic>& t);

    std::vector<engine::Ref<engine::AudioClip>> Clips;
    engine::Ref<engine::AudioClip> TimeQuestClip;
    float MusicVolumeFactor = 0.5f;

private:
    void OnSceneLoaded();

    static inline SceneSingleton<BackgroundMusic> place{"BackgroundMusic"};
    engine::Ref<engine::AudioSource> _thisAudio;
    bool playClips = false;
};
