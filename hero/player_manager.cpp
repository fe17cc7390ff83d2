#include "hero/player_manager.h"

#include "camera/camera_manager.h"
#include "hero/animation_controller.h"
#include "hero/player.h"
#include "hero/player_initializer.h"
#include "hero/player_setuper_helper.h"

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
    defaultPlayerInstance = currPlayerInstance = hero->gameObject();
    // Made now, so that the first knock-down does not build a ragdoll in the middle of play.
    if (!defaultRagdollInstance && hero->Ragdoll) defaultRagdollInstance = playerRagdollInstance = Instantiate(hero->Ragdoll.Get());
    if (defaultRagdollInstance) defaultRagdollInstance->SetActive(false);
    defaultHelper = hero->GetComponent<PlayerSetuperHelper>();
    if (defaultHelper && defaultHelper->Initializer) defaultHelper->Initializer->Initialaize();
    if (CameraManager* cameras = CameraManager::Instance()) defaulCameraMode = cameras->ActivateModeOnStart;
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
