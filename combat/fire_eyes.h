// The hero's eye beams: a gun like any other whose second muzzle carries the second beam.
#pragma once

#include "combat/ranged_weapon.h"

namespace Game::Weapons {

class FireEyes : public RangedWeapon {
public:
    FireEyes() { RangedWeaponType = Weapons::RangedWeaponType::FireEyes; }

    engine::Ref<engine::Transform> SecondMuzzle;

    static void Describe(engine::TypeBuilder<FireEyes>& t);
};

}  // namespace Game::Weapons
