#include "hero/player_manager.h"

#include "camera/camera_manager.h"
#include "combat/driver_status.h"
#include "combat/ragdoll_status.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "hero/animation_controller.h"
#include "hero/hit_entity.h"
#include "hero/player.h"
#include "hero/player_initializer.h"
#include "hero/player_interactions_manager.h"
#include "hero/player_setuper_helper.h"
#include "vehicles/drivable_vehicle.h"

using namespace engine;

namespace Game::Character::CharacterController {

ENGINE_TYPE(PlayerSetuperHelper, Component)
ENGINE_TYPE(PlayerManager, Behaviour)

void PlayerSetuperHelper::Describe(TypeBuilder<PlayerSetuperHelper>& t) {
    t.Field("PlayerScript", &PlayerSetuperHelper::PlayerScript);
    t.Field("AnimationController", &PlayerSetuperHelper::AnimationController);
    t.Field("Initializer", &PlayerSetuperHelper::Initializer);
    t.Field("CameraModeType", &PlayerSetuperHelper::CameraModeType);
    t.Field("CollisionConfigName", &PlayerSetuperHelper::CollisionConfigName);
    t.Field("Rope", &PlayerSetuperHelper::Rope);
    t.Field("SuperFly", &PlayerSetuperHelper::SuperFly);
    t.Field("SuperKick", &PlayerSetuperHelper::SuperKick);
    t.Field("TransformationControlsPanels", &PlayerSetuperHelper::TransformationControlsPanels);
}

void PlayerManager::Describe(TypeBuilder<PlayerManager>& t) {
    t.Field("DefaulAnimationController", &PlayerManager::DefaulAnimationController);
    t.Field("DefaulPlayer", &PlayerManager::DefaulPlayer);
    t.Field("PlayerSignlineMask", &PlayerManager::PlayerSignlineMask);
    t.Field("PlayerSignlineRadius", &PlayerManager::PlayerSignlineRadius);
    t.Field("Player", &PlayerManager::Player);
    t.Field("AnimationController", &PlayerManager::AnimationController);
}

PlayerManager* PlayerManager::Instance() { return instance.GetOrFind(); }

void PlayerManager::Awake() {
    instance.Register(this);
    SetDefualtPlayer();
}

void PlayerManager::SetDefualtPlayer() {
    CharacterController::Player* hero = FindObjectOfType<CharacterController::Player>();
    if (!hero) {
        Debug::LogError("PlayerManager: the scene has no hero", this);
        return;
    }
    Player = DefaulPlayer = hero;
    AnimationController = DefaulAnimationController = hero->GetComponent<CharacterController::AnimationController>();
    WeaponController = DefaultWeaponController = hero->GetComponent<Weapons::WeaponController>();
    defaultPlayerInstance = currPlayerInstance = hero->gameObject();
    // Made now, so that the first knock-down does not build a ragdoll in the middle of play.
    if (!defaultRagdollInstance && hero->Ragdoll) defaultRagdollInstance = playerRagdollInstance = Instantiate(hero->Ragdoll.Get());
    if (defaultRagdollInstance) defaultRagdollInstance->SetActive(false);
    defaultHelper = hero->GetComponent<PlayerSetuperHelper>();
    if (defaultHelper && defaultHelper->Initializer) defaultHelper->Initializer->Initialaize();
    if (CameraManager* cameras = CameraManager::Instance()) defaulCameraMode = cameras->ActivateModeOnStart;
}

bool PlayerManager::OnPlayerSignline(const Transform* target) const {
    if (!Player || !target) return false;
    return !Physics::Linecast(Player->transform()->position(), target->position(), PlayerSignlineMask);
}

bool PlayerManager::OnPlayerSignline(const HitEntity* target) const {
    return OnPlayerSignline(target, PlayerSignlineRadius);
}

bool PlayerManager::OnPlayerSignline(const HitEntity* target, float maxDistance) const {
    if (!Player || !target) return false;
    const Vector3 from = Player->transform()->position() + Player->NPCShootVectorOffset();
    const Vector3 to = target->transform()->position() + target->NPCShootVectorOffset();
    const Vector3 way = to - from;
    const float distance = Mathf::Min(way.magnitude(), maxDistance);
    return !Physics::Raycast(from, way.normalized(), distance, PlayerSignlineMask);
}

HitEntity* PlayerManager::PlayerAsTarget() const {
    if (!Player) return nullptr;
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    if (interactions && interactions->inVehicle && interactions->LastDrivableVehicle) {
        return interactions->LastDrivableVehicle->CurrentDriver.Get();
    }
    if (GameObject* ragdoll = Player->CurrentRagdoll()) {
        if (auto* status = ragdoll->GetComponentInChildren<Enemy::RagdollStatus>()) return status;
    }
    return Player.Get();
}

bool PlayerManager::WeaponIsRecharging() const {
    const Weapons::Weapon* weapon = WeaponController ? WeaponController->CurrentWeapon() : nullptr;
    const auto* gun = dynamic_cast<const Weapons::RangedWeapon*>(weapon);
    return gun && gun->IsRecharging;
}

GameObject* PlayerManager::PlayerRagdoll() {
    if (!playerRagdollInstance && Player && Player->Ragdoll) playerRagdollInstance = Instantiate(Player->Ragdoll.Get());
    return playerRagdollInstance.Get();
}

PlayerSetuperHelper* PlayerManager::GetDefaultHelper() {
    if (!defaultHelper) SetDefualtPlayer();
    return defaultHelper.Get();
}

}  // namespace Game::Character::CharacterController
