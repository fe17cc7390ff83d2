/*
 * Each look at a weapon is compared with the state the previous look stored.
 */
#include "app/attack_counter.h"

#include "combat/ranged_weapon.h"

namespace app {

int AttackCounter::Look(const Game::Weapons::Weapon* weapon) {
    const auto* gun = dynamic_cast<const Game::Weapons::RangedWeapon*>(weapon);
    const int rounds = gun ? gun->AmmoInCartridgeCount() : 0;
    const float time = weapon ? weapon->lastAttackTime : 0;
    int made = 0;
    // A new or null weapon gives 0 and just sets the baseline; 12 rounds, then 9, give 3.
    if (weapon == last && weapon) {
        // A reload fills the cartridge up: only rounds going count.
        made = gun ? (rounds < cartridge ? cartridge - rounds : 0) : (time != attackTime ? 1 : 0);
    }
    last = weapon;
    cartridge = rounds;
    attackTime = time;
    return made;
}

}  // namespace app
