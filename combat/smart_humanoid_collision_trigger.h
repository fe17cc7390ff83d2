// A trigger at the front, right or left of a smart NPC's body: while anything stays in it, the
// controller counts that side as blocked. The controller is the one set in the scene, else the
// NPC's current smart controller (a pooled copy the body's template cannot name).
#pragma once

#include "combat/smart_humanoid_controller.h"

namespace Game::Enemy {

class SmartHumanoidCollisionTrigger : public engine::Behaviour {
public:
    HumanoidSensorType SensorType = HumanoidSensorType::Front;
    engine::Ref<SmartHumanoidController> HumanoidController;

    void OnTriggerStay(engine::Collider* other) override;

    static void Describe(engine::TypeBuilder<SmartHumanoidCollisionTrigger>& t);

private:
    SmartHumanoidController* Controller() const;
};

}  // namespace Game::Enemy
