// One shared reserve of the hero's ammunition of one kind; its count is stored as the ammunition
// item's bought amount.
#pragma once

#include "combat/ammo_types.h"
#include "platform/engine.h"

namespace Game::Weapons {

class JointAmmoContainer : public engine::Behaviour {
public:
    Weapons::AmmoTypes AmmoType = Weapons::AmmoTypes::None;
    int ammoCount = 0;

    int AmmoCount() const { return GetAmmoCount(); }
    void SetAmmoCount(int value) { ammoCount = value; }
    virtual int GetAmmoCount() const { return ammoCount; }
    void SaveAmmo();
    void UpdateAmmo();

    static void Describe(engine::TypeBuilder<JointAmmoContainer>& t);
};

}  // namespace Game::Weapons
