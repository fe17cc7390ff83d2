// Money: a whole amount from MinMoney to MaxMoney. There is no wallet in play yet: the manager
// counts what was taken.
#pragma once

#include "combat/pick_up.h"

namespace Game::PickUps {

class MoneyPickup : public PickUp {
public:
    void TakePickUp() override;

    static void Describe(engine::TypeBuilder<MoneyPickup>& t) {}
};

}  // namespace Game::PickUps
