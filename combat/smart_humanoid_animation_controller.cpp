#include "combat/smart_humanoid_animation_controller.h"

namespace Game::Enemy {

void SmartHumanoidAnimationController::Init(BaseNPC*) {}
void SmartHumanoidAnimationController::DeInit() {}
void SmartHumanoidAnimationController::Move(const Input&) {}
bool SmartHumanoidAnimationController::CantMove() const { return false; }
void SmartHumanoidAnimationController::StartInCar(VehicleType, bool, bool) {}
void SmartHumanoidAnimationController::Smash(Character::CharacterController::HitEntity*,
                                             const std::vector<engine::GameObject*>&) {}
bool SmartHumanoidAnimationController::HasRobotInFront() const { return false; }

void SmartHumanoidAnimationController::Describe(engine::TypeBuilder<SmartHumanoidAnimationController>& t) {
    t.Field("GroundLayerMask", &SmartHumanoidAnimationController::GroundLayerMask);
    t.Field("SmashPrefab", &SmartHumanoidAnimationController::SmashPrefab);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::SmartHumanoidAnimationController, engine::Behaviour)
