#include "combat/simple_humanoid_controller.h"
#include "combat/dummy_npc_sensor.h"

namespace Game::Enemy {

void SimpleHumanoidController::Init(BaseNPC* controlledNPC) { BaseControllerNPC::Init(controlledNPC); }
void SimpleHumanoidController::DeInit() { BaseControllerNPC::DeInit(); }
void SimpleHumanoidController::Update() {}
void SimpleHumanoidController::BecomeSmartOnHit(HitEntity*) {}

void SimpleHumanoidController::Describe(engine::TypeBuilder<SimpleHumanoidController>& t) {
    t.Field("StoppingDistance", &SimpleHumanoidController::StoppingDistance);
    t.Field("RotateSpeed", &SimpleHumanoidController::RotateSpeed);
    t.Field("ObstacleSensor", &SimpleHumanoidController::ObstacleSensor);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::SimpleHumanoidController, Game::Enemy::BaseControllerNPC)
