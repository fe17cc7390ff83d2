/*
 * Draws a random sum, adds it to the manager's count, then runs the common pickup steps.
 */
#include "combat/money_pickup.h"

#include "combat/pick_up_manager.h"
#include "platform/math.h"

namespace Game::PickUps {

void MoneyPickup::TakePickUp() {
    // The upper bound is exclusive, hence the + 1.
    PickUpManager::Instance().CountMoney(engine::Random::Range(PickUpManager::MinMoney, PickUpManager::MaxMoney + 1));
    PickUp::TakePickUp();
}

}  // namespace Game::PickUps

ENGINE_TYPE(Game::PickUps::MoneyPickup, Game::PickUps::PickUp)
