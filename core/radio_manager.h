// The car radio: stations of clips on the borrowed music source, switched with the "Radio" axis
// when the control is let go. Each station's broadcast goes on in game time while it is not
// listened to, so tuning back resumes about where it would be.
#pragma once

#include "core/scene_singleton.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <string>
#include <vector>

struct RadioStation {
    std::string Name;
    engine::Ref<engine::Sprite> LogoSprite;
    std::vector<engine::Ref<engine::AudioClip>> AudioClips;
    int CurrentClipIndex = 0;
    // Tuned in before.
    bool StationEnabled = false;
    // Fixed-step game time when the station was left, and where its clip was then.
    float LastTime = 0;
    float LastClipTime = 0;

    static void Describe(engine::TypeBuilder<RadioStation>& t);
};

class RadioManager : public engine::Behaviour {
public:
    // Seconds kept free at the end of a clip.
    static constexpr float ClipOffset = 1.5f;

    // The last radio to wake; none without one.
    static RadioManager* Instance() { return place.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    void EnableRadio();
    void DisableRadio();
    void NextStation();
    void PrevStation();
    bool IsPlaying() const { return isPlay; }
    int CurrentStation() const { return currentRadioIndex; }

    static void Describe(engine::TypeBuilder<RadioManager>& t);

    engine::Ref<engine::GameObject> RadioPanel;
    engine::Ref<engine::Image> RadioLogoImage;
    engine::Ref<engine::Text> RadioNameText;
    std::vector<RadioStation> Stations;
    bool BlockRadio = false;

private:
    void DisableStation();
    void EnableStation();
    // Plays the station's clip from `timeOffset` (a random place for 0), or stops the source.
    void TurnClipFromPlace(float timeOffset, bool isStop);
    // A clip other than the current one when there is a choice.
    void PickNewClip(RadioStation& station);
    void NextClip();

    static inline SceneSingleton<RadioManager> place{"RadioManager", SingletonWins::Last};
    int currentRadioIndex = 0;
    engine::Ref<engine::AudioSource> audioSource;
    bool isPlay = false;
    float prevRadioInput = 0;
};
