// What the hero carries and wears: an item ID per weapon slot and per body or accessory slot,
// and the super-power slots. 0 marks an empty slot.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Shop {

class Loadout {
public:
    static constexpr int fromBase = 10;
    static constexpr std::string_view WeaponsKeyPrefix = "WeaponSlot";

    // Every body and accessory key with 0, no weapon keys, empty super-power slots.
    Loadout();

    std::map<std::string, int> Weapons;
    std::map<std::string, int> Skin;
    std::vector<int> ActiveSuperpowers = std::vector<int>(3, 0);
    std::vector<int> PasiveSuperpowers = std::vector<int>(5, 0);

    // "WeaponSlot" + the slot index in decimal.
    static std::string KeyFromWeaponSlot(int slotIndex);
    // The number after the prefix; -1 when the key holds none.
    static int WeaponSlotFromKey(std::string_view key);

    static constexpr std::string_view SorvaleTypeName = "Game.Shop.Loadout";
    template <class Self, class Visit>
    static void SorvaleMembers(Self& self, Visit&& visit) {
        visit("Weapons", self.Weapons);
        visit("Skin", self.Skin);
        visit("ActiveSuperpowers", self.ActiveSuperpowers);
        visit("PasiveSuperpowers", self.PasiveSuperpowers);
    }
};

}  // namespace Game::Shop
