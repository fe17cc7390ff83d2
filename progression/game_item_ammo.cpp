/*
 * Hands the ammunition item itself to the ammunition manager on Init, and describes its kind.
 */
#include "progression/game_item_ammo.h"

#include "combat/ammo_manager.h"

namespace Game::Items {

void GameItemAmmo::Init() {
    // Without a manager this does nothing.
    if (auto* ammo = Weapons::AmmoManager::Instance()) ammo->CreateContainer(this);
}

void GameItemAmmo::Describe(engine::TypeBuilder<GameItemAmmo>& t) { t.Field("AmmoType", &GameItemAmmo::AmmoType); }

}  // namespace Game::Items

ENGINE_TYPE(Game::Items::GameItemAmmo, Game::Items::GameItem)
