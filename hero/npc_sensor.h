// The sight sphere of an armed NPC: what enters it becomes a target of the NPC's smart
// controller, what leaves it stops being one.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::Enemy {
class SmartHumanoidController;
}

class NPCSensor : public engine::Behaviour {
public:
    bool DebugLog = false;
    engine::Ref<Game::Enemy::SmartHumanoidController> SmartNpcController;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    static void Describe(engine::TypeBuilder<NPCSensor>& t);
};
