// A small firing range: shooters and targets on the character layer, the aiming service, the pool
// and a holder that turns a gun's hits into damage the way the weapon controller does.
#pragma once

#include "combat/ranged_weapon.h"
#include "core/initable.h"
#include "core/pool_manager.h"
#include "hero/attack_state.h"
#include "hero/entity_fixture.h"
#include "hero/factions_manager.h"
#include "hero/hit_entity.h"
#include "hero/player.h"
#include "hero/target_manager.h"
#include "platform/engine_test_support.h"
#include "platform/sdk_test_support.h"
#include "platform/json.h"
#include "platform/physics.h"

#include <string>
#include <vector>

namespace gun_test {

using namespace engine;
using namespace Game::Character::CharacterController;
using namespace Game::Weapons;
using Game::GlobalComponent::PoolManager;

// Counts the copies taken from its pool, and where they were.
class TakenCounter : public Behaviour, public IInitable {
public:
    static std::vector<Vector3>& Taken() {
        static std::vector<Vector3> taken;
        return taken;
    }
    void Init() override { Taken().push_back(transform()->position()); }
    void DeInit() override {}
};

// Its own data folder: an empty gun's help offer reaches the ad stand-in, which keeps files there.
class GunRange : public engine::testing::SdkTest {
public:
    GunRange() {
        TakenCounter::Taken().clear();
        factions = GameObject::Create("Factions")->AddComponent<FactionsManager>();
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        aim = GameObject::Create("Aim")->AddComponent<TargetManager>();
        aim->ShootingLayerMask = Physics::AllLayers;
    }

    static int CharacterLayer() { return LayerMask::NameToLayer("Character"); }

    // A damageable box on the character layer, 1 m wide and 2 m high, standing at `position`.
    template <class T = HitEntity>
    T* MakeTarget(const std::string& name, Faction faction, Vector3 position) {
        return hero_test::MakeEntity<T>(name, faction, position, [](GameObject& object) {
            object.SetLayer(CharacterLayer());
            object.AddComponent<BoxCollider>()->SetSize({1, 2, 1});
        });
    }

    // The hero, driving nothing: its own input loop stays out of the way.
    Player* MakeHero(Vector3 position = Vector3::zero) {
        GameObject* object = GameObject::Create("Hero");
        object->SetActive(false);
        object->SetLayer(CharacterLayer());
        object->transform()->SetPosition(position);
        object->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
        Player* hero = object->AddComponent<Player>();
        hero->SetRemote(true);
        hero->Faction = Faction::Player;
        object->SetActive(true);
        hero->Initialization(true);
        return hero;
    }

    // A gun held by `owner`, its muzzle 1 m in front of the owner's centre, pointing along +z.
    template <class T = RangedWeapon>
    T* GiveGun(HitEntity* owner, float damage = 40) {
        GameObject* object = GameObject::Create("Gun");
        object->transform()->SetParent(owner->transform(), false);
        GameObject* muzzle = GameObject::Create("Muzzle");
        muzzle->transform()->SetParent(object->transform(), false);
        muzzle->transform()->SetLocalPosition({0, 0, 1});
        T* gun = object->AddComponent<T>();
        gun->Damage = damage;
        gun->AttackDistance = 50;
        gun->AttackDelay = 0.5f;
        gun->AmmoCartridgeCapacity = 10;
        gun->ammoInCartridgeCount = 10;
        gun->AmmoOutOfCartridgeCount = 30;
        // What the weapon controller does with a hit.
        gun->InflictDamageEvent.Subscribe([](Weapon* weapon, HitEntity* by, HitEntity* victim, Vector3 at,
                                             Vector3 along, float reduction) {
            victim->OnHit(weapon->WeaponDamageType, by, weapon->Damage, at, along, reduction);
        });
        Step();  // the first-frame set-up
        gun->Init();
        Ready(gun);
        return gun;
    }

    // The attack delay has passed.
    static void Ready(Weapon* gun) { gun->lastAttackTime = Time::time() - gun->AttackDelay - 1; }

    // A pooled template built from a JSON description.
    GameObject* Template(const std::string& json) { return runtime.CreateTemplate(Json::parse(json), "test"); }

    FactionsManager* factions = nullptr;
    PoolManager* pools = nullptr;
    TargetManager* aim = nullptr;
};

}  // namespace gun_test
