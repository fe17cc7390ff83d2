#include "combat/pedestrian_humanoid_controller.h"

namespace Game::Enemy {

PedestrianHumanoidController::PedestrianHumanoidController() = default;
void PedestrianHumanoidController::FixedUpdate() {}
void PedestrianHumanoidController::Init(BaseNPC* controlledNPC) { SimpleHumanoidController::Init(controlledNPC); }
void PedestrianHumanoidController::DeInit() { SimpleHumanoidController::DeInit(); }
void PedestrianHumanoidController::InitPedestrianPath(Traffic::RoadPoint*, Traffic::RoadPoint*, int) {}

void PedestrianHumanoidController::Describe(engine::TypeBuilder<PedestrianHumanoidController>&) {}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::PedestrianHumanoidController, Game::Enemy::SimpleHumanoidController)
