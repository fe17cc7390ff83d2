/*
 * Remembers the blow number on entering a melee state and passes it to the weapon controller once,
 * on the first update after that.
 */
#include "combat/npc_melee_hit_assistant.h"

#include "combat/smart_humanoid_weapon_controller.h"

using namespace engine;

namespace Game::Enemy {

namespace {
const int meleeParameter = Animator::StringToHash("Melee");
}  // namespace

void NPCMeleeHitAssistant::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
    FindWeaponController(animator);
    meleeAttackState = animator->GetInteger(meleeParameter);
    // Each entry rearms the blow, so re-entering the state strikes again.
    hitted = false;
}

void NPCMeleeHitAssistant::OnStateUpdate(Animator*, const AnimatorStateInfo&, int) {
    if (hitted) return;
    hitted = true;
    if (weaponController) weaponController->MeleeWeaponAttack(meleeAttackState);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::NPCMeleeHitAssistant, Game::Enemy::NPCWeaponStateBehaviour)
