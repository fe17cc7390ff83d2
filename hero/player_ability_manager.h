// The register of equipped superpowers: three active and five passive slots. It switches each
// ability on and off as it goes in and out, keeps the stored loadout in step, and says whether a
// skin may come off without breaking an equipped ability that needs it.
//
// Slots hold item IDs, 0 for empty, resolved through the item catalogue when used, so nothing of
// one scene's catalogue is held into the next. Abilities are matched by ID.
#pragma once

#include "progression/game_item_ability.h"

#include <array>
#include <span>

namespace Game::Character::Superpowers {

class PlayerAbilityManager {
public:
    static inline std::array<int, 3> ActiveAbilities{};
    static inline std::array<int, 5> PasiveAbilities{};

    // Fills each slot whose stored ID is not 0 with that item; slots stored as 0 keep what they
    // hold. A stored ID that is no ability of the catalogue, or of the other slot kind, or already
    // in a slot, is skipped with an error. Switches nothing on.
    static void LoadAbilities();
    // Enables every filled slot, active slots first, in slot order.
    static void EnableEbilities();
    // Writes the slots' IDs into the loadout and stores it.
    static void SaveAbilities();
    // The first slot of the ability's kind holding its ID; -1 when none.
    static int GetSlotIndex(const Items::GameItemAbility& ability);
    static bool IsAbilityAdded(const Items::GameItemAbility& ability);
    // Puts the ability into `slot` of its kind (std::out_of_range outside them), disabling the one
    // there and enabling the new one. An ability already in another slot moves: it is never in two.
    static void AddAbility(Items::GameItemAbility& ability, int slot);
    // Empties the first slot holding its ID and disables it; stores the loadout either way.
    static void RemoveAbility(Items::GameItemAbility& ability);
    // False when an equipped ability other than `ability` needs `skin`.
    static bool SkinCanBeRemoved(const Items::GameItemSkin* skin, const Items::GameItemAbility* ability);
    // Empties every slot without switching anything: the progress reset.
    static void Clear();

    // The ability of that ID in the catalogue; none for 0, an unknown ID or another kind of item.
    static Items::GameItemAbility* Resolve(int id);

private:
    static std::span<int> SlotsOf(const Items::GameItemAbility& ability);
};

}  // namespace Game::Character::Superpowers
