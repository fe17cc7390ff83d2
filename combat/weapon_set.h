// A character's slot-based weapon inventory: each slot holds a weapon template and the pooled
// copy that hangs under the slot's placeholder on the body.
#pragma once

#include "combat/weapon_enums.h"
#include "platform/engine.h"

#include <vector>

namespace Game::Items {
class GameItem;
}

namespace Game::Weapons {

class Weapon;

struct WeaponSlot {
    WeaponSlotTypes WeaponSlotType = WeaponSlotTypes::None;
    // The template equipped in the slot; none for an empty slot.
    engine::Ref<Weapons::Weapon> WeaponPrefab;
    engine::Ref<Weapons::Weapon> WeaponInstance;
    engine::Ref<engine::GameObject> Placeholder;
    // Must be bought before the slot can be used; none: always usable.
    engine::Ref<Items::GameItem> BuyToUnlock;

    bool Available() const;

    static void Describe(engine::TypeBuilder<WeaponSlot>& t);
};

struct WeaponSet {
    std::vector<WeaponSlot> Slots;
    // A locked set refuses slot changes, equipping and unequipping.
    bool Locked = false;

    bool HasSlot(int i) const { return i >= 0 && i < static_cast<int>(Slots.size()); }
    // True unless the slot's template exists; true for an index outside the slots.
    bool SlotIsEmpty(int i) const { return !WeaponInSlot(i); }
    // None for an index outside the slots.
    Weapon* WeaponInSlot(int i) const;
    int FirstSlotOfType(WeaponSlotTypes type) const;
    WeaponSlot* GetFirstSlotOfType(WeaponSlotTypes type);
    WeaponSlot* GetEmptySlotOfType(WeaponSlotTypes type);
    // The first usable empty slot of the type or Universal; -1 when none.
    int GetEmptySlotOfTypeInt(WeaponSlotTypes type) const;

    static void Describe(engine::TypeBuilder<WeaponSet>& t);
};

}  // namespace Game::Weapons
