/*
 * Sets the animator's shooting speed from the current weapon on entry, then triggers the
 * controller's attack from the state's updates. The shooted flag links the two: it blocks repeats
 * until the state passes RearmTime.
 */
#include "combat/npc_shooting_assistant.h"

#include "combat/smart_humanoid_weapon_controller.h"
#include "combat/weapon.h"
#include "hero/shooting_assistant.h"

using namespace engine;

namespace Game::Enemy {

using Game::Character::ShootingAssistant;

void NPCShootingAssistant::WeaponControllerInitialize(Animator* animator) {
    FindWeaponController(animator);
}

void NPCShootingAssistant::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
    WeaponControllerInitialize(animator);
    if (weaponController) {
        if (const Game::Weapons::Weapon* weapon = weaponController->CurrentWeapon()) {
            animator->SetFloat(ShootingAssistant::ShootSpeedName, ShootingAssistant::ShootSpeed(*weapon));
        }
    }
    shooted = false;
}

void NPCShootingAssistant::OnStateUpdate(Animator*, const AnimatorStateInfo& stateInfo, int) {
    // With time stopped, an update neither fires nor rearms.
    if (Time::timeScale() == 0) return;
    // Without a controller the flag stays unset, so nothing counts as fired.
    if (!shooted && weaponController) {
        weaponController->InvokedAttack();
        shooted = true;
    }
    if (stateInfo.normalizedTime > ShootingAssistant::RearmTime) shooted = false;
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::NPCShootingAssistant, Game::Enemy::NPCWeaponStateBehaviour)
