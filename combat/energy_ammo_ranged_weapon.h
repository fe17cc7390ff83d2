// A gun whose cartridge is the hero's stamina: each shot costs EnergyPerShot of it. An NPC holding
// it shoots from a cartridge of its own for free; nothing ever reloads it.
#pragma once

#include "combat/ranged_weapon.h"

namespace Game::Weapons {

class EnergyAmmoRangedWeapon : public RangedWeapon {
public:
    float EnergyPerShot = 1;

    // Nothing is unloaded: the stamina stays with the hero.
    void DeInit() override {}
    int AmmoInCartridgeCount() const override;
    int AmmoCount() const override { return AmmoInCartridgeCount(); }
    std::string AmmoCountText() const override;
    void ChangeAmmo(int amount) override;

    static void Describe(engine::TypeBuilder<EnergyAmmoRangedWeapon>& t);

protected:
    // It spares friendly people only.
    HitEntity* FriendlyCheckEntity(engine::Collider* collider) const override;
    Character::CharacterController::RangedAttackState EmptyCartridgeState() override;
};

}  // namespace Game::Weapons
