/*
 * Hands the pickup's amount to the hero's stamina, then lets the base class finish the pickup.
 */
#include "combat/energy_pickup.h"

#include "hero/player.h"
#include "hero/player_manager.h"

using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::PlayerManager;

namespace Game::PickUps {

void EnergyPickup::TakePickUp() {
    const PlayerManager* manager = PlayerManager::Instance();
    if (Player* hero = manager ? manager->Player.Get() : nullptr) hero->stats.stamina.SetAmount(enegryCountInPickUp);
    // Runs even when no manager or hero was found, so the base handling of the pickup still takes
    // place.
    PickUp::TakePickUp();
}

void EnergyPickup::Describe(engine::TypeBuilder<EnergyPickup>& t) {
    t.Field("enegryCountInPickUp", &EnergyPickup::enegryCountInPickUp);
}

}  // namespace Game::PickUps

ENGINE_TYPE(Game::PickUps::EnergyPickup, Game::PickUps::PickUp)
