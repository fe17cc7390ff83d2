/*
 * Turns a pack type into health for the hero, and completes the pickup only when the healing was
 * given.
 */
#include "combat/health_pickup.h"

#include "hero/player.h"
#include "hero/player_manager.h"

#include <cmath>
#include <cstddef>

using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::PlayerManager;

namespace Game::PickUps {

void HealthPickup::TakePickUp() {
    const PlayerManager* manager = PlayerManager::Instance();
    Player* hero = manager ? manager->Player.Get() : nullptr;
    const int index = static_cast<int>(HealthPackType);
    if (!hero || index < 0 || index >= static_cast<int>(healthPacksValue.size())) return;
    if (hero->Health.Current >= hero->Health.Max) return;
    // The amount is cut to whole points: a Small pack with a maximum of 128 gives 25.6, so 25.
    hero->AddHealth(std::trunc(healthPacksValue[static_cast<std::size_t>(index)] * hero->Health.Max));
    // Comes last, so the early returns above leave the pickup untaken.
    PickUp::TakePickUp();
}

void HealthPickup::Describe(engine::TypeBuilder<HealthPickup>& t) { t.Field("HealthPackType", &HealthPickup::HealthPackType); }

}  // namespace Game::PickUps

ENGINE_TYPE(Game::PickUps::HealthPickup, Game::PickUps::PickUp)
