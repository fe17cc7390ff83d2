// One-shot sounds at a world point, chosen by kind, by name or given as a clip, each played on a
// pooled sound object that goes back to its pool when the clip has played.
#pragma once

#include "core/scene_singleton.h"
#include "platform/audio.h"
#include "platform/engine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Game::GlobalComponent {

enum class TypeOfSound : std::int32_t {
    None = -1,
    Explosion = 0,
    hit = 1,
    CarHit = 2,
    CarHitHuman = 3,
    CarHitCar = 4,
    Klaxon = 5,
    StrongCarHit = 6,
    KickHumen = 7,
    KickCar = 8,
    KickObj = 9,
    NormalLanding = 10,
    HardLanding = 11,
    RopeShoot = 12,
    Mech = 13,
    TransformationMain = 14,
    GetAchievment = 15,
    GetCollectionItem = 16,
    Fail = 17,
};

class AudioClipConfig {
public:
    std::string name;
    engine::Ref<engine::GameObject> specificPointSound;
    engine::Ref<engine::AudioClip> clip;
    float volume = 1;
    TypeOfSound type = TypeOfSound::None;

    static void Describe(engine::TypeBuilder<AudioClipConfig>& t);
};

class PointSoundManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pointSound;
    engine::Ref<engine::GameObject> SamplePointSound3D;
    float Volume = 1;
    std::vector<AudioClipConfig> AudioClips;
    float currentVolume = 1;

    // Logs "PointSoundManager is no initialized" and gives null when none woke.
    static PointSoundManager* Instance();

    void Awake() override;

    void PlaySoundAtPoint(engine::Vector3 position, TypeOfSound type);
    void PlaySoundAtPoint(engine::Vector3 position, std::string_view soundName);
    void PlaySoundAtPoint(engine::Vector3 position, engine::AudioClip* clip, float soundVolume);
    void PlayCustomClipAtPoint(engine::Vector3 position, engine::AudioClip* clip, engine::GameObject* specificPointSound);
    void Play3DSoundOnPoint(engine::Vector3 position, engine::AudioClip* clip);
    void PlaySound(engine::AudioClip* clip, engine::Vector3 position, float volume, engine::GameObject* specificPointSound);

    static void Describe(engine::TypeBuilder<PointSoundManager>& t);

private:
    static inline SceneSingleton<PointSoundManager> instance{"PointSoundManager", SingletonWins::First};
};

}  // namespace Game::GlobalComponent
