#include "combat/smart_humanoid_collision_trigger.h"

namespace Game::Enemy {

void SmartHumanoidCollisionTrigger::OnTriggerStay(engine::Collider*) {}

void SmartHumanoidCollisionTrigger::Describe(engine::TypeBuilder<SmartHumanoidCollisionTrigger>& t) {
    t.Field("SensorType", &SmartHumanoidCollisionTrigger::SensorType);
    t.Field("HumanoidController", &SmartHumanoidCollisionTrigger::HumanoidController);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::SmartHumanoidCollisionTrigger, engine::Behaviour)
