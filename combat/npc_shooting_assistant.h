// On the shooting states of an NPC's animator: runs the state at the pace of the gun's attack
// delay and fires the smart controller's recorded attack once per loop of the state.
#pragma once

#include "combat/npc_weapon_state_behaviour.h"
#include "platform/animation.h"
#include "platform/engine.h"

namespace Game::Enemy {

class NPCShootingAssistant : public NPCWeaponStateBehaviour {
public:
    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void WeaponControllerInitialize(engine::Animator* animator);

    SmartHumanoidWeaponController* WeaponController() const { return weaponController.Get(); }

    static void Describe(engine::TypeBuilder<NPCShootingAssistant>&) {}

private:
    bool shooted = false;
};

}  // namespace Game::Enemy
