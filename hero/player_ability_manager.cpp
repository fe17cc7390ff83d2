/*
 * Keeps the equipped abilities as item IDs in two fixed static arrays, one per kind, and moves
 * them between those arrays, the stored loadout and the catalogue's objects. Loading only fills
 * slots, so EnableEbilities has to run after LoadAbilities before the loaded abilities take
 * effect. Adding and removing switch the ability themselves and save at once.
 */
#include "hero/player_ability_manager.h"

#include "progression/items_manager.h"
#include "progression/player_store_profile.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using Game::Items::GameItemAbility;

namespace Game::Character::Superpowers {

namespace {

// An ID the catalogue can't resolve is passed over like an empty slot, so visitors get live
// abilities only.
template <class F>
void ForEachFilled(F&& visit) {
    for (std::span<int> slots : {std::span<int>(PlayerAbilityManager::ActiveAbilities), std::span<int>(PlayerAbilityManager::PasiveAbilities)}) {
        for (int id : slots) {
            if (GameItemAbility* ability = PlayerAbilityManager::Resolve(id)) visit(*ability);
        }
    }
}

// Fills `slots` from the stored IDs (as many as both have).
void Load(std::span<int> slots, const std::vector<int>& stored, bool active, const char* arrayName) {
    // The duplicate check below also sees slots filled earlier in this loop: stored 7, 7, 0 puts 7
    // in slot 0 and rejects the second. Loading the same loadout twice passes, because there the
    // ID sits in its own slot.
    const std::size_t count = std::min(slots.size(), stored.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int id = stored[i];
        if (id == 0) continue;
        const std::string place = std::string("stored 'Loadout': ") + arrayName + "[" + std::to_string(i) + "] = " + std::to_string(id);
        GameItemAbility* ability = PlayerAbilityManager::Resolve(id);
        if (!ability) {
            Debug::LogError(place + " is no ability of the catalogue; the slot is left as it was");
        } else if (ability->IsActive != active) {
            Debug::LogError(place + " is an ability of the other slot kind; the slot is left as it was");
        } else if (std::find(slots.begin(), slots.end(), id) != slots.end() && slots[i] != id) {
            Debug::LogError(place + " is in another slot already; the slot is left as it was");
        } else {
            slots[i] = id;
        }
    }
}

void Store(std::span<const int> slots, std::vector<int>& stored) {
    // A stored array too short for the slots (outside data) grows to fit them.
    if (stored.size() < slots.size()) stored.resize(slots.size(), 0);
    // Entries past the slots survive: with three slots, a stored array of five keeps its last two.
    std::copy(slots.begin(), slots.end(), stored.begin());
}

}  // namespace

GameItemAbility* PlayerAbilityManager::Resolve(int id) {
    if (id == 0) return nullptr;
    Items::ItemsManager* items = Items::ItemsManager::Instance();
    // The cast turns both a missing item and an item of another class into null.
    return items ? dynamic_cast<GameItemAbility*>(items->GetItem(id)) : nullptr;
}

// The span views the static array itself, so writing through it changes the slot.
std::span<int> PlayerAbilityManager::SlotsOf(const GameItemAbility& ability) {
    if (ability.IsActive) return ActiveAbilities;
    return PasiveAbilities;
}

void PlayerAbilityManager::LoadAbilities() {
    const Shop::Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
    Load(ActiveAbilities, loadout.ActiveSuperpowers, true, "ActiveSuperpowers");
    Load(PasiveAbilities, loadout.PasiveSuperpowers, false, "PasiveSuperpowers");
}

void PlayerAbilityManager::EnableEbilities() {
    ForEachFilled([](GameItemAbility& ability) { ability.Enable(); });
}

void PlayerAbilityManager::SaveAbilities() {
    Shop::Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
    Store(ActiveAbilities, loadout.ActiveSuperpowers);
    Store(PasiveAbilities, loadout.PasiveSuperpowers);
    PlayerStoreProfile::SaveLoadout();
}

int PlayerAbilityManager::GetSlotIndex(const GameItemAbility& ability) {
    const std::span<int> slots = SlotsOf(ability);
    const auto found = std::find(slots.begin(), slots.end(), ability.ID);
    return found == slots.end() ? -1 : static_cast<int>(found - slots.begin());
}

bool PlayerAbilityManager::IsAbilityAdded(const GameItemAbility& ability) { return GetSlotIndex(ability) >= 0; }

// With active slots 7, 0, 9, adding 7 to slot 2 empties slot 0, disables 9 and leaves 0, 0, 7.
void PlayerAbilityManager::AddAbility(GameItemAbility& ability, int slot) {
    const std::span<int> slots = SlotsOf(ability);
    // Checked before anything changes, so a throw leaves slots and loadout as they were. The
    // negative test comes first because the cast would wrap it to a huge index.
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) {
        throw std::out_of_range("ability slot " + std::to_string(slot) + " of " + std::to_string(slots.size()));
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == ability.ID && static_cast<int>(i) != slot) slots[i] = 0;
    }
    if (GameItemAbility* previous = Resolve(slots[slot])) previous->Disable();
    slots[slot] = ability.ID;
    ability.Enable();
    SaveAbilities();
}

void PlayerAbilityManager::RemoveAbility(GameItemAbility& ability) {
    const int index = GetSlotIndex(ability);
    if (index >= 0) {
        SlotsOf(ability)[index] = 0;
        ability.Disable();
    }
    SaveAbilities();
}

bool PlayerAbilityManager::SkinCanBeRemoved(const Items::GameItemSkin* skin, const GameItemAbility* ability) {
    bool needed = false;
    ForEachFilled([&](GameItemAbility& equipped) {
        // Excluded by address, so pass the catalogue's own object; null excludes none.
        // ForEachFilled can't stop early, hence the test of needed.
        if (&equipped == ability || needed) return;
        for (const Ref<Items::GameItemSkin>& related : equipped.RelatedSkins) {
            if (related.Get() == skin) needed = true;
        }
    });
    return !needed;
}

// The stored loadout is untouched: without a SaveAbilities, the next LoadAbilities brings its IDs
// back.
void PlayerAbilityManager::Clear() {
    ActiveAbilities.fill(0);
    PasiveAbilities.fill(0);
}

}  // namespace Game::Character::Superpowers
