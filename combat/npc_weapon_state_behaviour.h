// A state behaviour on an NPC's animator that works through the weapon controller of the smart
// controller now in charge of the NPC.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"

namespace Game::Enemy {

class SmartHumanoidWeaponController;

class NPCWeaponStateBehaviour : public engine::StateMachineBehaviour {
public:
    static void Describe(engine::TypeBuilder<NPCWeaponStateBehaviour>&) {}

protected:
    // Finds that controller (none without one); it is forgotten when the NPC goes back to its
    // pool, so that a controller copy the NPC no longer uses is not kept.
    void FindWeaponController(engine::Animator* animator);

    engine::Ref<SmartHumanoidWeaponController> weaponController;
};

}  // namespace Game::Enemy
