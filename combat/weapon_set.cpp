/*
 * Answers which slot holds a weapon, which one suits a slot type and whether a slot may be used
 * yet. The searches walk the slots in order and return the first match, so the order of Slots
 * decides between candidates. Emptiness is judged by WeaponPrefab, not by WeaponInstance.
 */
#include "combat/weapon_set.h"

#include "combat/weapon.h"
#include "progression/game_item.h"
#include "progression/shop_manager.h"

namespace Game::Weapons {

bool WeaponSlot::Available() const {
    // The shop is asked only when the slot names an item to buy.
    return !BuyToUnlock || Shop::ShopManager::BoughtAlredy(BuyToUnlock.Get());
}

void WeaponSlot::Describe(engine::TypeBuilder<WeaponSlot>& t) {
    t.Field("WeaponSlotType", &WeaponSlot::WeaponSlotType);
    t.Field("WeaponPrefab", &WeaponSlot::WeaponPrefab);
    t.Field("WeaponInstance", &WeaponSlot::WeaponInstance);
    t.Field("Placeholder", &WeaponSlot::Placeholder);
    t.Field("BuyToUnlock", &WeaponSlot::BuyToUnlock);
}

Weapon* WeaponSet::WeaponInSlot(int i) const {
    return HasSlot(i) ? Slots[static_cast<std::size_t>(i)].WeaponPrefab.Get() : nullptr;
}

int WeaponSet::FirstSlotOfType(WeaponSlotTypes type) const {
    for (std::size_t i = 0; i < Slots.size(); ++i) {
        if (Slots[i].WeaponSlotType == type) return static_cast<int>(i);
    }
    return -1;
}

WeaponSlot* WeaponSet::GetFirstSlotOfType(WeaponSlotTypes type) {
    const int i = FirstSlotOfType(type);
    // The pointer refers into the vector, so it must not be kept across a change that resizes
    // Slots.
    return i < 0 ? nullptr : &Slots[static_cast<std::size_t>(i)];
}

WeaponSlot* WeaponSet::GetEmptySlotOfType(WeaponSlotTypes type) {
    for (WeaponSlot& slot : Slots) {
        // Needs the exact type and ignores whether the slot is bought, unlike
        // GetEmptySlotOfTypeInt.
        if (slot.WeaponSlotType == type && !slot.WeaponPrefab) return &slot;
    }
    return nullptr;
}

int WeaponSet::GetEmptySlotOfTypeInt(WeaponSlotTypes type) const {
    for (std::size_t i = 0; i < Slots.size(); ++i) {
        const WeaponSlot& slot = Slots[i];
        const bool fits = slot.WeaponSlotType == type || slot.WeaponSlotType == WeaponSlotTypes::Universal;
        // An exact match gets no preference: with a filled Melee slot, an empty usable Universal
        // and an empty Melee, a request for Melee returns 1, the Universal slot.
        if (fits && slot.Available() && !slot.WeaponPrefab) return static_cast<int>(i);
    }
    return -1;
}

void WeaponSet::Describe(engine::TypeBuilder<WeaponSet>& t) {
    t.Field("Slots", &WeaponSet::Slots);
    t.Field("Locked", &WeaponSet::Locked);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::WeaponSlot, void)
ENGINE_TYPE(Game::Weapons::WeaponSet, void)
