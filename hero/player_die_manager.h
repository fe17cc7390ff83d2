// The hero's death and its way back. The death is announced, the police calm down, the death
// panel opens over a black screen, hostile people around the hero go back to their pools, and
// the hero comes back at once behind the panel: at the nearest port after drowning, at the
// police point (charged `PoliceRessurectCost`) after a police kill, else at the hospital
// (charged `HospitalRessurectCost`). The panel then types `DeadMessage`, erases it, shows the
// end-of-game interstitial, fades out, offers the rating prompt and, two game seconds later,
// reports the cause to the game-event hub.
//
// The message's waits are real seconds of the engine's clock, which advances by each frame's
// own time: a headless run's frames are simulated time, so the routine takes the same game
// time at every frame rate and never waits on the wall clock. The fades step once per frame.
//
// One death is handled at a time. A death while one is handled (the hero is playable again from
// the resurrection on) waits and is handled as soon as the first ends.
#pragma once

#include "core/scene_singleton.h"
#include "hero/damage_type.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "quests/suicide_achievment.h"

#include <string>
#include <vector>

class MenuPanelManager;

namespace Game::Character::CharacterController {

class Player;

class PlayerDieManager : public engine::Behaviour {
public:
    using PlayerDied = engine::Event<float>;
    using PlayerResurrect = engine::Event<float>;
    using DethType = GlobalComponent::Qwest::SuicideAchievment::DethType;

    struct UILinks {
        engine::Ref<MenuPanelManager> MenuManager;
        engine::Ref<engine::Animator> DeadPanel;
        engine::Ref<engine::Image> BlackScreen;
        engine::Ref<engine::Text> DeadMessageText;
        static void Describe(engine::TypeBuilder<UILinks>& t);
    };

    struct RagdolChanger {
        DamageType LastHitDamageType = DamageType::Instant;
        engine::Ref<engine::GameObject> ChangedRagdoll;
        static void Describe(engine::TypeBuilder<RagdolChanger>& t);
    };

    static constexpr float kDefaultFadeSpeed = 0.1f;
    // Hostile people within this distance of the dead hero go back to their pools.
    static constexpr float kClearEnemiesRadius = 160;
    static constexpr const char* EndGameAd = "fa_end_game";

    // The registered manager, else the first one in the scene (then registered); none without one.
    static PlayerDieManager* Instance();
    // The scene's current hero.
    static Player* player();

    void Awake() override;

    void OnPlayerDie();
    // The special ragdoll for a body killed by `type`, or none.
    engine::GameObject* GetSpecificRagdoll(DamageType type) const;
    void RessurectPlayer();
    void ResetPanel();
    // A death's cause as the hub hears it; reading it clears `dieInCar`.
    DethType TakeDethType();

    static void Describe(engine::TypeBuilder<PlayerDieManager>& t);

    UILinks Links;
    float BlackScreenLevel = 0;
    float FadeSpeed = kDefaultFadeSpeed;
    std::string DeadMessage;
    float TextTypingDelay = 0.2f;
    float WaitingTime = 1;
    bool LostWeaponAfterDead = true;
    int HospitalRessurectCost = 500;
    engine::Ref<engine::Transform> HospitalRessurectPoint;
    int PoliceRessurectCost = 1000;
    engine::Ref<engine::Transform> PoliceRessurectPoint;
    std::vector<engine::Ref<engine::Transform>> Ports;
    // The hero died in a vehicle.
    bool dieInCar = false;
    std::vector<RagdolChanger> RagdolChangers;
    PlayerDied PlayerDiedEvent;
    PlayerResurrect PlayerResurrectEvent;
    // A death is being handled.
    bool deadEventTriggered = false;

private:
    engine::Routine OnPlayerDieCoroutine();
    // The fades' step: a value of 0 or below would never reach its end.
    float FadeStep() const;
    engine::Transform* NearestPort(engine::Vector3 from) const;

    // The hero died again while a death was handled.
    bool deathWaiting = false;

    static inline SceneSingleton<PlayerDieManager> instance{"PlayerDieManager", SingletonWins::Last};
};

}  // namespace Game::Character::CharacterController
