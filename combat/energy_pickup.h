// Stamina for the hero.
#pragma once

#include "combat/pick_up.h"

namespace Game::PickUps {

class EnergyPickup : public PickUp {
public:
    float enegryCountInPickUp = 35;

    void TakePickUp() override;

    static void Describe(engine::TypeBuilder<EnergyPickup>& t);
};

}  // namespace Game::PickUps
