/*
 * Registers the weapon item type and describes its one field, the reference to a weapon.
 */
#include "progression/game_item_weapon.h"

#include "combat/weapon.h"

namespace Game::Items {

void GameItemWeapon::Describe(engine::TypeBuilder<GameItemWeapon>& t) { t.Field("Weapon", &GameItemWeapon::Weapon); }

}  // namespace Game::Items

ENGINE_TYPE(Game::Items::GameItemWeapon, Game::Items::GameItem)
