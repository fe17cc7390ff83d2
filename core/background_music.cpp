/*
 * Keeps one music object alive across scenes and decides what its audio source plays. Each scene
 * load refreshes playClips and stops the source; FixedUpdate then starts a random track whenever
 * playClips is set and the source is silent. The timed quest takes the source over with a looping
 * clip and holds the radio blocked until StopTimeQuestClip releases it.
 */
#include "core/background_music.h"

#include "core/base_profile.h"
#include "core/constants.h"
#include "core/radio_manager.h"
#include "core/sound_manager.h"
#include "hero/player_interactions_manager.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_model.h"

using namespace engine;

void BackgroundMusic::Describe(TypeBuilder<BackgroundMusic>& t) {
    t.Field("Clips", &BackgroundMusic::Clips);
    t.Field("TimeQuestClip", &BackgroundMusic::TimeQuestClip);
    t.Field("MusicVolumeFactor", &BackgroundMusic::MusicVolumeFactor);
}

void BackgroundMusic::Awake() {
    HasPlayClips();
    // A later copy that wakes with its scene removes itself here, before it subscribes to anything
    // or replaces the registered object.
    if (place.Get()) {
        Destroy(gameObject());
        return;
    }
    DontDestroyOnLoad(gameObject());
    _thisAudio = GetComponent<AudioSource>();
    SoundManager& sounds = SoundManager::instance();
    if (_thisAudio) _thisAudio->SetVolume(sounds.GetMusicValue());
    sounds.AddValueChangeByType(
        SoundType::Music,
        [this](float value) {
            if (_thisAudio) _thisAudio->SetVolume(MusicVolumeFactor * value);
        },
        this);
    SceneManager::sceneLoaded().Subscribe([this](Scene&, LoadSceneMode) { OnSceneLoaded(); }, this);
    place.Register(this);
}

void BackgroundMusic::OnDestroy() { place.Clear(this); }

void BackgroundMusic::OnSceneLoaded() {
    HasPlayClips();
    if (_thisAudio) _thisAudio->Stop();
}

// Stores the answer for FixedUpdate as well as returning it, so calling it can switch menu music
// on or off. A missing PerformanceDetected value counts as false.
bool BackgroundMusic::HasPlayClips() {
    playClips = SceneManager::GetActiveScene().name() == Constants::SceneName(Constants::Scenes::Menu) &&
                BaseProfile::ResolveValue("PerformanceDetected", false);
    return playClips;
}

void BackgroundMusic::FixedUpdate() {
    AudioSource* source = GetAudioSource();
    if (playClips && source && !source->isPlaying()) PlayOther();
}

void BackgroundMusic::PlayOther() {
    AudioSource* source = GetAudioSource();
    if (!source || Clips.empty()) return;
    std::size_t i = static_cast<std::size_t>(Random::Range(0, static_cast<int>(Clips.size())));
    // If the draw hits the current clip, the next one is taken: with three clips and index 2
    // playing, a draw of 2 becomes (2 + 1) % 3 = 0. A list of one clip yields that clip again.
    if (source->clip() == Clips[i].Get()) i = (i + 1) % Clips.size();
    source->SetClip(Clips[i].Get());
    source->Play();
}

AudioSource* BackgroundMusic::GetAudioSource() { return _thisAudio ? _thisAudio.Get() : GetComponent<AudioSource>(); }

void BackgroundMusic::PlayTimeQuestClip() {
    if (RadioManager* radio = RadioManager::Instance()) {
        // The radio is turned off and blocked before the quest clip is set, because both use the
        // same source.
        radio->DisableRadio();
        radio->BlockRadio = true;
    }
    AudioSource* source = GetAudioSource();
    if (!source) return;
    source->SetClip(TimeQuestClip.Get());
    source->SetLoop(true);
    if (!source->isPlaying()) source->Play();
}

void BackgroundMusic::StopTimeQuestClip() {
    RadioManager* radio = RadioManager::Instance();
    // The block is lifted before the radio may be enabled again below.
    if (radio) radio->BlockRadio = false;
    if (AudioSource* source = GetAudioSource()) {
        source->Stop();
        // Looping is switched off again, otherwise the next menu track would repeat and
        // FixedUpdate would never find the source silent.
        source->SetLoop(false);
    }
    using Game::Character::PlayerInteractionsManager;
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    // The radio comes back only if the player is still in a vehicle that has one; on foot the
    // source stays stopped.
    if (radio && interactions && interactions->inVehicle && interactions->LastDrivableVehicle &&
        Game::Vehicle::VehicleSpecific::HasRadioOf(*interactions->LastDrivableVehicle)) {
        radio->EnableRadio();
    }
}

ENGINE_TYPE(BackgroundMusic, engine::Behaviour)
