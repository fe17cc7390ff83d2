// Knows which hero is current. When the scene wakes it records the scene's hero as the default
// one, makes its ragdoll copy ready (inactive) and sets its body up.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

class CameraMode;

namespace Game::Weapons {
class WeaponController;
}

namespace Game::Character::CharacterController {

class AnimationController;
class HitEntity;
class Player;
class PlayerSetuperHelper;

class PlayerManager : public engine::Behaviour {
public:
    // The registered manager, else the first one in the scene (then registered).
    static PlayerManager* Instance();

    void Awake() override;

    // Takes the scene's hero as the default and current one and initialises it.
    void SetDefualtPlayer();
    PlayerSetuperHelper* GetDefaultHelper();
    // The current hero's ragdoll copy, made from its ragdoll template when missing.
    engine::GameObject* PlayerRagdoll();
    bool PlayerIsDefault() const { return Player && Player == DefaulPlayer; }
    bool IsOriginalPlayer() const { return currPlayerInstance && currPlayerInstance == defaultPlayerInstance; }

    // Line of sight from the current hero: nothing on PlayerSignlineMask between the two. The
    // transform form tests the segment between the positions; the entity forms aim between the
    // two bodies' shooting points over at most maxDistance (PlayerSignlineRadius by default),
    // so a target beyond it counts as seen when that much of the way is clear. False without a hero.
    bool OnPlayerSignline(const engine::Transform* target) const;
    bool OnPlayerSignline(const HitEntity* target) const;
    bool OnPlayerSignline(const HitEntity* target, float maxDistance) const;
    // What an NPC fights while the hero is away from its body: the driver status of the vehicle it
    // sits in, else the ragdoll status of its current ragdoll, else the hero itself (none without
    // a hero).
    HitEntity* PlayerAsTarget() const;
    // The current weapon is a gun being reloaded.
    bool WeaponIsRecharging() const;

    static void Describe(engine::TypeBuilder<PlayerManager>& t);

    engine::Ref<CharacterController::AnimationController> DefaulAnimationController;
    engine::Ref<CharacterController::Player> DefaulPlayer;
    int PlayerSignlineMask = 0;  // the layers that block the hero's sight; the scene sets them
    float PlayerSignlineRadius = 50;
    engine::Ref<CharacterController::Player> Player;
    engine::Ref<CharacterController::AnimationController> AnimationController;
    // The weapon controllers of the default hero's body and of the current one.
    engine::Ref<Weapons::WeaponController> DefaultWeaponController;
    engine::Ref<Weapons::WeaponController> WeaponController;

private:
    static inline SceneSingleton<PlayerManager> instance{"PlayerManager", SingletonWins::Last};

    engine::Ref<engine::GameObject> defaultPlayerInstance;
    engine::Ref<engine::GameObject> defaultRagdollInstance;
    engine::Ref<PlayerSetuperHelper> defaultHelper;
    engine::Ref<CameraMode> defaulCameraMode;
    engine::Ref<engine::GameObject> currPlayerInstance;
    engine::Ref<engine::GameObject> playerRagdollInstance;
};

}  // namespace Game::Character::CharacterController
