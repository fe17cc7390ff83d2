/*
 * Walks the weapon slots of the stored loadout and equips each valid item on the default weapon
 * controller of the player manager. It changes nothing if that controller or the item catalogue
 * cannot be found, so both must exist before Init is called.
 */
#include "hero/stuff_manager.h"

#include "combat/weapon_controller.h"
#include "hero/player_manager.h"
#include "progression/game_item_weapon.h"
#include "progression/items_manager.h"
#include "progression/player_store_profile.h"

#include <string>

using namespace engine;

StuffManager* StuffManager::Instance() { return instance.GetOrFind(); }

void StuffManager::Init() {
    auto* heroes = Game::Character::CharacterController::PlayerManager::Instance();
    Game::Weapons::WeaponController* weapons = heroes ? heroes->DefaultWeaponController.Get() : nullptr;
    auto* catalogue = Game::Items::ItemsManager::Instance();
    if (!weapons || !catalogue) return;
    // A copy: equipping writes the loadout it walks.
    const auto stored = PlayerStoreProfile::CurrentLoadout().Weapons;
    for (const auto& [key, id] : stored) {
        const int slot = Game::Shop::Loadout::WeaponSlotFromKey(key);
        // Keys that name no weapon slot and slots without a positive item id are skipped silently.
        if (slot < 0 || id <= 0) continue;
        auto* item = dynamic_cast<Game::Items::GameItemWeapon*>(catalogue->GetItem(id));
        // Null covers both an id the catalogue does not know and an item of another type.
        if (!item) {
            Debug::LogWarning("StuffManager: the stored " + key + " holds item " + std::to_string(id) + ", which is no weapon", this);
            continue;
        }
        weapons->EquipWeapon(item, slot, false);
    }
}

ENGINE_TYPE(StuffManager, Behaviour)
