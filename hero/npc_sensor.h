// The sight sphere of an armed NPC: what enters it becomes a target of the NPC's smart
// controller, what leaves it stops being one. Until that controller is set up the sensor does
// nothing.
//
// Vehicles and their drivers become targets once the vehicles exist.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::Enemy {
class SmartHumanoidController;
}

class NPCSensor : public engine::Behaviour {
public:
    bool DebugLog = false;
    // Left unset on an NPC whose smart controller is a pooled copy: the NPC's controller in
    // charge is asked instead, when it is the smart one.
    engine::Ref<Game::Enemy::SmartHumanoidController> SmartNpcController;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    static void Describe(engine::TypeBuilder<NPCSensor>& t);

private:
    // The smart controller, once set up; none before.
    Game::Enemy::SmartHumanoidController* InitedController() const;
};
