// The sight sphere of an armed NPC: what enters it becomes a target of the NPC's smart
// controller, what leaves it stops being one. A vehicle with someone at the wheel brings its
// driver in, or the vehicle when it shields the driver; a controller that fights vehicles also
// takes the vehicle as a secondary target. Until that controller is set up the sensor does
// nothing.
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
