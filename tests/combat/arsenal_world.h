// A small armed world for the weapon tests: its own runtime and stored settings, the shop's
// tables and the loadout read fresh from them, a pool manager, factions and fixture weapons.
#pragma once

#include "combat/weapon.h"
#include "combat/weapon_controller.h"
#include "core/pool_manager.h"
#include "hero/entity_fixture.h"
#include "hero/factions_manager.h"
#include "hero/hit_entity.h"
#include "platform/engine_test_support.h"
#include "platform/prefs.h"
#include "progression/game_item_weapon.h"
#include "progression/player_store_profile.h"
#include "progression/shop_manager.h"

#include <memory>
#include <string>

namespace arsenal_test {

using namespace engine;
using namespace Game::Weapons;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::FactionsManager;
using Game::Character::CharacterController::HitEntity;

// A weapon that hits the victim it is given, and counts the other two forms.
class TestWeapon : public Weapon {
public:
    int plainAttacks = 0;
    int directedAttacks = 0;
    engine::Vector3 lastDirection;

    void Attack(HitEntity*) override { ++plainAttacks; }
    void Attack(HitEntity*, engine::Vector3 direction) override {
        ++directedAttacks;
        lastDirection = direction;
    }
    void Attack(HitEntity* owner, HitEntity* victim) override {
        InflictDamageEvent.Raise(this, owner, victim, victim->transform()->position(), engine::Vector3::forward, DefenceIgnorence);
    }
};

class ArsenalWorld : public engine::testing::EngineTest {
protected:
    ArsenalWorld() {
        auto owned = std::make_unique<MemoryPrefsStore>();
        store = owned.get();
        Prefs::SetStore(std::move(owned));
        Game::Shop::ShopManager::LoadBI();
        PlayerStoreProfile::ClearLoadout();
        GameObject::Create("Factions")->AddComponent<FactionsManager>();
        pools = GameObject::Create("Pools")->AddComponent<Game::GlobalComponent::PoolManager>();
    }
    ~ArsenalWorld() override { Prefs::SetStore(nullptr); }

    template <class T = HitEntity>
    T* MakeEntity(const std::string& name, Faction faction, Vector3 position = Vector3::zero) {
        return hero_test::MakeEntity<T>(name, faction, position);
    }

    // A weapon template (not in a scene), as the catalogue and the slots name them.
    template <class W = TestWeapon>
    W* MakeTemplate(const std::string& name, WeaponTypes type, WeaponArchetype archetype = WeaponArchetype::Ranged) {
        GameObject* object = GameObject::Create(name);
        W* weapon = object->AddComponent<W>();
        weapon->Type = type;
        weapon->Archetype = archetype;
        weapon->Damage = 10;
        weapon->AttackDelay = 0.5f;
        object->SetActive(false);
        return weapon;
    }

    Game::Items::GameItemWeapon* MakeWeaponItem(int id, Weapon* weapon) {
        auto* item = GameObject::Create("Item" + std::to_string(id))->AddComponent<Game::Items::GameItemWeapon>();
        item->ID = id;
        item->Weapon = weapon;
        return item;
    }

    // An armed character with the fists in a None slot and `slots` more slots of the given kinds.
    WeaponController* MakeArmed(HitEntity* owner, std::initializer_list<WeaponSlotTypes> slots) {
        GameObject* body = owner->gameObject();
        auto* controller = body->AddComponent<WeaponController>();
        GameObject* fistsObject = GameObject::Create("Fists", body->transform());
        fists = fistsObject->AddComponent<TestWeapon>();
        fists->Archetype = WeaponArchetype::Melee;
        fists->Type = WeaponTypes::Melee;
        fists->Damage = 20;
        WeaponSlot fistsSlot;
        fistsSlot.WeaponSlotType = WeaponSlotTypes::None;
        fistsSlot.WeaponPrefab = fists;
        fistsSlot.WeaponInstance = fists;
        controller->WeaponSet.Slots.push_back(fistsSlot);
        for (WeaponSlotTypes type : slots) {
            WeaponSlot slot;
            slot.WeaponSlotType = type;
            slot.Placeholder = GameObject::Create("Placeholder", body->transform());
            controller->WeaponSet.Slots.push_back(slot);
        }
        return controller;
    }

    MemoryPrefsStore* store = nullptr;
    Game::GlobalComponent::PoolManager* pools = nullptr;
    TestWeapon* fists = nullptr;
};

}  // namespace arsenal_test
