// One pack of its ammunition for the hero's reserve.
#pragma once

#include "combat/ammo_types.h"
#include "combat/pick_up.h"

namespace Game::PickUps {

class BulletsPickup : public PickUp {
public:
    Weapons::AmmoTypes BulletType = Weapons::AmmoTypes::None;

    void TakePickUp() override;

    static void Describe(engine::TypeBuilder<BulletsPickup>& t);
};

}  // namespace Game::PickUps
