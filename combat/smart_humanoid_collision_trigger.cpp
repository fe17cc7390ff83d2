/*
 * Passes contact from a sensor collider on to the smart controller, which raises the matching
 * blocked flag; the move step clears the flags after use, so lasting contact has to be reported
 * again.
 */
#include "combat/smart_humanoid_collision_trigger.h"

#include "combat/base_npc.h"

namespace Game::Enemy {

SmartHumanoidController* SmartHumanoidCollisionTrigger::Controller() const {
    if (HumanoidController) return HumanoidController.Get();
    // Looked up at each contact, since the NPC can change controllers; the cast gives null while
    // another kind is in charge.
    const BaseNPC* npc = gameObject()->GetComponentInParent<BaseNPC>();
    return npc ? dynamic_cast<SmartHumanoidController*>(npc->CurrentController()) : nullptr;
}

void SmartHumanoidCollisionTrigger::OnTriggerStay(engine::Collider*) {
    SmartHumanoidController* controller = Controller();
    if (controller && controller->IsInited()) controller->UpdateSensorInfo(SensorType);
}

void SmartHumanoidCollisionTrigger::Describe(engine::TypeBuilder<SmartHumanoidCollisionTrigger>& t) {
    t.Field("SensorType", &SmartHumanoidCollisionTrigger::SensorType);
    t.Field("HumanoidController", &SmartHumanoidCollisionTrigger::HumanoidController);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::SmartHumanoidCollisionTrigger, engine::Behaviour)
