// A weapon that strikes: the fists, knives, bats, axes. The character asks it which attack
// animation to play; the animation opens the weapon's hit window.
#pragma once

#include "combat/weapon.h"

namespace Game::Character::CharacterController {
enum class MeleeAttackState;
}

namespace Game::Weapons {

class MeleeWeapon : public Weapon {
public:
    Weapons::MeleeWeaponType MeleeType = Weapons::MeleeWeaponType::Hand;

    void Attack(HitEntity*) override {}
    void Attack(HitEntity*, engine::Vector3) override {}
    void Attack(HitEntity*, HitEntity*) override {}

    // Idle while on cool-down, None without attacks, else the attack to play.
    virtual Character::CharacterController::MeleeAttackState GetMeleeAttackState();

    static void Describe(engine::TypeBuilder<MeleeWeapon>& t);
};

}  // namespace Game::Weapons
