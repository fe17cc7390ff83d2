/*
 * Records which NPC the controller serves and swaps the animator controller on takeover.
 */
#include "combat/base_controller_npc.h"

#include "combat/base_npc.h"

namespace Game::Enemy {

void BaseControllerNPC::Init(BaseNPC* controlledNPC) {
    isInited = true;
    currentControlledNpc = controlledNPC;
    // A null NPC is accepted; the controller then counts as set up, with no animator to change.
    engine::Animator* animator = controlledNPC ? controlledNPC->NPCAnimator.Get() : nullptr;
    if (AnimatorWithController && animator) animator->SetRuntimeAnimatorController(AnimatorWithController);
}

void BaseControllerNPC::DeInit() {
    isInited = false;
    currentControlledNpc = nullptr;
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::BaseControllerNPC, engine::Behaviour)
