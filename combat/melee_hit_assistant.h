// On the melee attack states of a body's animator: at the state's first update it tells the
// body's weapon controller which attack starts, so the weapon opens that attack's window.
#pragma once

#include "platform/animation.h"

namespace Game::Weapons {

class WeaponController;

class MeleeHitAssistant : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    void FindController(engine::Animator* animator);

    engine::Ref<WeaponController> weaponController;
    // 0 until the state's first update has fired.
    int previousInteger = 0;
    int meleeAttackState = 0;
};

}  // namespace Game::Weapons
