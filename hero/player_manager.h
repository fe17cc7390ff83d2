// Knows which hero is current. When the scene wakes it records the scene's hero as the default
// one, makes its ragdoll copy ready (inactive) and sets its body up; when it starts it puts the
// stored hero ("playerIndex") in that body's place. Between a switch and the return to the
// default hero the default body waits inactive with its ragdoll copy; each switch destroys the
// previous switched-in body and its ragdoll copy.
#pragma once

#include "core/scene_singleton.h"
#include "hero/herodata.h"
#include "platform/engine.h"

#include <string_view>

class CameraMode;
class StuffHelper;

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

    // The stored hero index and the template path of each hero; any other index gives the captain.
    static constexpr std::string_view PlayerIndexKey = "playerIndex";
    static const char* HeroTemplatePath(int characterType);

    void Awake() override;
    // Switches to the stored hero, even for the default index; a scene hero without a
    // PlayerSetuperHelper stays.
    void Start() override;

    // Takes the scene's hero as the default and current one and initialises it.
    void SetDefualtPlayer();
    // Switches to the hero of that type when its template loads; else nothing changes.
    void ChangeCharacter(HERODATA::CHARACTER_TYPE type);
    // Replaces the current hero by a copy of the template at the same pose, with its own
    // description: camera mode, camera collision configuration, powers and UI. A template, or a
    // scene hero, without a PlayerSetuperHelper is refused with an error.
    void SwitchPlayer(const engine::GameObject* heroTemplate);
    // Back to the default hero, where the current one stands and facing its way.
    void ResetPlayer();
    bool IsGettingInOrOut() const;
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

    engine::Ref<::StuffHelper> DefaultStuffHelper;
    engine::Ref<::StuffHelper> DefaultRagdollStuffHelper;
    engine::Ref<::StuffHelper> CurrentStuffHelper;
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
    // What both a switch and the return do first: the car form ends, the hero leaves its vehicle
    // and its ragdoll.
    void LeaveSpecialForms();
    // The switched-in body's ragdoll copy goes; the default body's waits inactive.
    void DropRagdollCopy();
    // The new body's camera, UI and set-up, from its description.
    void SetUpCurrent(PlayerSetuperHelper* description);

    static inline SceneSingleton<PlayerManager> instance{"PlayerManager", SingletonWins::Last};

    engine::Ref<engine::GameObject> defaultPlayerInstance;
    engine::Ref<engine::GameObject> defaultRagdollInstance;
    engine::Ref<PlayerSetuperHelper> defaultHelper;
    engine::Ref<CameraMode> defaulCameraMode;
    engine::Ref<engine::GameObject> currPlayerInstance;
    engine::Ref<engine::GameObject> playerRagdollInstance;
};

}  // namespace Game::Character::CharacterController
