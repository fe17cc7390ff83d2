/*
 * Tells a body's weapon controller which melee attack its animator has begun. OnStateEnter reads
 * the attack number and rearms a one-shot flag; the next OnStateUpdate forwards the number, and
 * later updates return at once.
 */
#include "combat/melee_hit_assistant.h"

#include "combat/weapon_controller.h"
#include "core/game_manager.h"
#include "hero/attack_state.h"

using namespace engine;

namespace Game::Weapons {

namespace {
const int meleeParameter = Animator::StringToHash("Melee");
}  // namespace

void MeleeHitAssistant::FindController(Animator* animator) {
    if (weaponController || !animator) return;
    weaponController = animator->GetComponent<WeaponController>();
    if (!weaponController && Managers::GameManager::ShowDebugs) Debug::LogError("Can't find WeaponController", animator);
}

void MeleeHitAssistant::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
    previousInteger = 0;
    meleeAttackState = animator->GetInteger(meleeParameter);
    FindController(animator);
}

void MeleeHitAssistant::OnStateUpdate(Animator* animator, const AnimatorStateInfo&, int) {
    if (previousInteger != 0) return;
    // Set before the controller is looked up, so a body without one is tried again once per state
    // entry and not on each update.
    previousInteger = 1;
    FindController(animator);
    if (weaponController) {
        weaponController->MeleeWeaponAttack(static_cast<Character::CharacterController::MeleeAttackState>(meleeAttackState));
    }
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::MeleeHitAssistant, engine::StateMachineBehaviour)
