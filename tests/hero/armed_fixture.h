// Weapons handed to a weapon controller in the hero's tests.
#pragma once

#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "platform/engine.h"

namespace hero_test {

// A new weapon of type W under `holder`, in a slot of its own appended to the controller's set.
template <class W>
W* AddWeaponSlot(Game::Weapons::WeaponController* controller, engine::Transform* holder, const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name, holder);
    engine::GameObject::Create(Game::Weapons::RangedWeapon::MuzzleName, object->transform());
    W* weapon = object->AddComponent<W>();
    Game::Weapons::WeaponSlot slot;
    slot.WeaponSlotType = Game::Weapons::WeaponSlotTypes::Main;
    slot.WeaponPrefab = weapon;
    slot.WeaponInstance = weapon;
    controller->WeaponSet.Slots.push_back(slot);
    return weapon;
}

}  // namespace hero_test
