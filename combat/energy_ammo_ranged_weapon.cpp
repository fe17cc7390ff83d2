/*
 * Turns stamina into a shot count and shots into stamina. The count is worked out afresh at each
 * request, so stamina spent or regained elsewhere shows up without any bookkeeping here.
 */
#include "combat/energy_ammo_ranged_weapon.h"

#include "hero/attack_state.h"
#include "hero/human.h"
#include "hero/player.h"

#include <string>

using namespace engine;
using Game::Character::CharacterController::Human;
using Game::Character::CharacterController::RangedAttackState;

namespace Game::Weapons {

int EnergyAmmoRangedWeapon::AmmoInCartridgeCount() const {
    // A cost of 0 or less has no whole number of shots; the cartridge of its own stands.
    if (!player || EnergyPerShot <= 0) return ammoInCartridgeCount;
    // Only whole shots count: 10 stamina at a cost of 3 gives 3.
    return static_cast<int>(player->stats.stamina.Current / EnergyPerShot);
}

std::string EnergyAmmoRangedWeapon::AmmoCountText() const {
    return std::to_string(AmmoInCartridgeCount());
}

void EnergyAmmoRangedWeapon::ChangeAmmo(int amount) {
    // An amount of 0 or less means one shot, whatever its size; without a hero it costs nothing. A
    // positive amount goes to the own cartridge and leaves the stamina alone.
    if (amount <= 0) {
        if (player) player->stats.stamina.Change(-EnergyPerShot);
    } else {
        ammoInCartridgeCount += amount;
    }
    AmmoChangedEvent.Raise(this);
}

HitEntity* EnergyAmmoRangedWeapon::FriendlyCheckEntity(Collider* collider) const {
    // The collider must not be null.
    return collider->GetComponent<Human>();
}

RangedAttackState EnergyAmmoRangedWeapon::EmptyCartridgeState() {
    return RangedAttackState::Idle;
}

void EnergyAmmoRangedWeapon::Describe(TypeBuilder<EnergyAmmoRangedWeapon>& t) {
    t.Field("EnergyPerShot", &EnergyAmmoRangedWeapon::EnergyPerShot);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::EnergyAmmoRangedWeapon, Game::Weapons::RangedWeapon)
