// On the melee states of an NPC's animator: at the state's first update the smart controller's
// weapon opens the blow the animator's "Melee" number names.
#pragma once

#include "combat/npc_weapon_state_behaviour.h"
#include "platform/animation.h"
#include "platform/engine.h"

namespace Game::Enemy {

class NPCMeleeHitAssistant : public NPCWeaponStateBehaviour {
public:
    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

    static void Describe(engine::TypeBuilder<NPCMeleeHitAssistant>&) {}

private:
    int meleeAttackState = 0;
    bool hitted = false;
};

}  // namespace Game::Enemy
