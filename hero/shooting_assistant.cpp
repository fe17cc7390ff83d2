/*
 * Ties weapon fire to an animator state. Entering the state finds the weapon controller if needed,
 * sets the animation speed from the current weapon and clears `shooted`; the updates then ask for
 * an attack and use that flag to hold back repeats until the state is nearly through.
 */
#include "hero/shooting_assistant.h"

#include "combat/weapon.h"
#include "combat/weapon_controller.h"

using namespace engine;

namespace Game::Character {

float ShootingAssistant::ShootSpeed(const Weapons::Weapon& weapon) {
    // A delay of 0.25 s gives speed 4; the test also keeps a zero delay out of the division.
    return weapon.AttackDelay > 0 ? 1 / weapon.AttackDelay : 1;
}

void ShootingAssistant::WeaponControllerInitialize(Animator* animator) {
    weaponController = animator->GetComponent<Weapons::WeaponController>();
    if (!weaponController) Debug::LogError("Can't find WeaponController", animator);
}

void ShootingAssistant::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
    if (!weaponController) WeaponControllerInitialize(animator);
    if (weaponController) {
        if (const Weapons::Weapon* weapon = weaponController->CurrentWeapon()) {
            animator->SetFloat(ShootSpeedName, ShootSpeed(*weapon));
        }
    }
    shooted = false;
}

void ShootingAssistant::OnStateUpdate(Animator*, const AnimatorStateInfo& stateInfo, int) {
    // While time is stopped neither the attack nor the flag moves on.
    if (Time::timeScale() == 0) return;
    if (!shooted && weaponController) {
        weaponController->AttackWithWeapon();
        shooted = true;
    }
    // Comes after the attack, so past 0.9 the flag set just above is cleared again and the next
    // update attacks once more.
    if (stateInfo.normalizedTime > RearmTime) shooted = false;
}

}  // namespace Game::Character

ENGINE_TYPE(Game::Character::ShootingAssistant, engine::StateMachineBehaviour)
