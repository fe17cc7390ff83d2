// A small world for the smart controller's tests: an NPC on flat ground whose smart controller
// drives a stand-in body and weapon kit, so that a test scripts the kit and reads what the
// controller handed to the body.
#pragma once

#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/melee_weapon.h"
#include "combat/ranged_weapon.h"
#include "combat/smart_humanoid_animation_controller.h"
#include "combat/smart_humanoid_controller.h"
#include "combat/smart_humanoid_weapon_controller.h"
#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "hero/hero_fixture.h"
#include "platform/json.h"
#include "platform/render.h"

#include <string>

namespace smart_test {

using namespace engine;
using namespace Game::Character::CharacterController;
using Game::Enemy::ActionState;
using Game::Enemy::ActionType;
using Game::Enemy::BaseControllerNPC;
using Game::Enemy::BaseNPC;
using Game::Enemy::BaseStatusNPC;
using Game::Enemy::SmartHumanoidController;
using Game::Weapons::WeaponArchetype;
using Kind = BaseNPC::NPCControllerType;
using BodyInput = Game::Enemy::SmartHumanoidAnimationController::Input;

// What the test sets up for the kit and what the kit was asked to do.
struct KitScript {
    // Read once, when the kit is initialised, to build its weapon list, and again at each request
    // for a gun. Changing it later alters the answers but not the list.
    bool hasRanged = false;
    bool hasMelee = true;
    // Makes the kit refuse the ranged archetype and report a held gun as empty. The gun object and
    // its ammunition fields stay as they are.
    bool dry = false;
    // The state the kit reports while the controller wants to attack.
    AttackState attackState;
    // Not owned: SmartWorld's constructor fills both pointers, whatever the flags say.
    Game::Weapons::RangedWeapon* gun = nullptr;
    Game::Weapons::MeleeWeapon* bat = nullptr;
    int attacks = 0;
    // Null both before the first attack and after an attack on no entity; the attacks counter
    // tells the two apart.
    HitEntity* lastVictim = nullptr;
};

// The latest input and the number of inputs, so that a repeated identical input can be told from
// none at all.
struct BodyScript {
    BodyInput last;
    int moves = 0;
};

// The runtime builds the body and the kit from type names, so nothing can be passed to them and
// they find their script here. Only one SmartWorld may be alive at a time, and all smart
// controllers in a test share the same script and counters.
inline KitScript* kitScript = nullptr;
inline BodyScript* bodyScript = nullptr;

class SmartTestBody : public Game::Enemy::SmartHumanoidAnimationController {
public:
    void Init(BaseNPC*) override {}
    void DeInit() override {}
    void Move(const Input& newInput) override {
        // Needs a living SmartWorld, because the pointer is not checked.
        bodyScript->last = newInput;
        ++bodyScript->moves;
    }
    // The body never holds the controller back, so what a test reads depends on the controller's
    // decisions alone.
    bool CantMove() const override { return false; }
};

class SmartTestKit : public Game::Enemy::SmartHumanoidWeaponController {
public:
    // Starts from an empty list, so a repeated set-up adds no duplicates. The gun comes first when
    // both are present, and nothing is held until ActivateWeaponByType succeeds.
    void Init(BaseNPC*) override {
        Weapons.clear();
        if (kitScript->hasRanged) Weapons.emplace_back(kitScript->gun);
        if (kitScript->hasMelee) Weapons.emplace_back(kitScript->bat);
        held = nullptr;
    }
    void DeInit() override {
        Weapons.clear();
        held = nullptr;
    }
    // The script is read at each call, so a test can change the state between steps. Without a
    // wish to attack the answer is a default state, whatever the script holds.
    AttackState UpdateAttackState(bool attack) override { return attack ? kitScript->attackState : AttackState{}; }
    void Attack(HitEntity* entity) override {
        ++kitScript->attacks;
        kitScript->lastVictim = entity;
    }
    // A refusal leaves the weapon already held in hand. Archetypes other than Ranged are treated
    // as melee.
    bool ActivateWeaponByType(WeaponArchetype archetype) override {
        Weapon* wanted = archetype == WeaponArchetype::Ranged ? static_cast<Weapon*>(kitScript->gun) : kitScript->bat;
        // With hasRanged and dry both true, a request for Ranged fails while one for Melee still
        // succeeds if hasMelee is set.
        const bool has = archetype == WeaponArchetype::Ranged ? kitScript->hasRanged && !kitScript->dry : kitScript->hasMelee;
        if (!has) return false;
        held = wanted;
        return true;
    }
    // False only for a gun in hand with dry set; empty hands and the bat count as having
    // ammunition. A test can therefore run the gun dry while the controller is using it.
    bool CheckCurrentWeaponAmmoExist() const override {
        return !(kitScript->dry && held && held->Archetype == WeaponArchetype::Ranged);
    }
    Weapon* CurrentWeapon() const override { return held; }
    // Empty hands report Melee.
    WeaponArchetype CurrentArchetype() const override { return held ? held->Archetype : WeaponArchetype::Melee; }

private:
    Weapon* held = nullptr;
};

// The fighting world: factions, pools, the sectors around a camera at the origin, flat ground on
// the hero's obstacle layers, and NPCs whose table holds the stand-in smart controller.
class SmartWorld : public hero_test::HeroWorld {
protected:
    // Serves as the ground's layer and as the bit in the hero's obstacle mask, 1 << 9 = 512. Both
    // uses must agree or the mask would miss the ground.
    static constexpr int kGroundLayer = 9;

    SmartWorld() {
        kitScript = &kit;
        bodyScript = &body;
        pools = GameObject::Create("Pools")->AddComponent<Game::GlobalComponent::PoolManager>();
        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<Camera>();
        sectors = GameObject::Create("Sectors")->AddComponent<Game::GlobalComponent::SectorManager>();
        sectors->transform()->SetPosition({0, 0, 0});
        ground = GameObject::Create("Ground");
        ground->SetLayer(kGroundLayer);
        // A box 1 high centred at -0.5 has its top face at y = 0, so positions with y = 0 stand on
        // the ground.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        // At 40 units from the origin the hero is twice the gun's NPC fire distance of 20 away
        // from a fighter placed there.
        onlooker = MakeOnlooker({0, 0, -40});
        auto* heroBody = onlooker->Player->gameObject()->AddComponent<AnimationController>();
        heroBody->ObstaclesLayerMask = 1 << kGroundLayer;
        onlooker->DefaulAnimationController = heroBody;

        GameObject* gun = GameObject::Create("Gun");
        GameObject::Create("Muzzle")->transform()->SetParent(gun->transform());
        kit.gun = gun->AddComponent<Game::Weapons::RangedWeapon>();
        kit.gun->Archetype = WeaponArchetype::Ranged;
        kit.gun->RangedFireDistanceNPC = 20;
        kit.gun->AmmoType = Game::Weapons::AmmoTypes::mm9;
        kit.bat = GameObject::Create("Bat")->AddComponent<Game::Weapons::MeleeWeapon>();
        kit.bat->Archetype = WeaponArchetype::Melee;

        smartTemplate = runtime.CreateTemplate(
            Json::parse(R"({"name": "SmartController", "components": [{"type": "SmartHumanoidController"},
                            {"type": "SmartTestBody"}, {"type": "SmartTestKit"}]})"),
            "test");
        auto* controller = smartTemplate->GetComponent<SmartHumanoidController>();
        // Set on the template before any NPC refers to it; Kit() relies on the weapon controller
        // being a SmartTestKit.
        controller->AnimationController = smartTemplate->GetComponent<SmartTestBody>();
        controller->WeaponController = smartTemplate->GetComponent<SmartTestKit>();
        quietTemplate = runtime.CreateTemplate(
            Json::parse(R"({"name": "QuietController", "components": [{"type": "BaseControllerNPC"}]})"), "test");
    }
    ~SmartWorld() override {
        // Keeps the globals from pointing into a destroyed fixture when the next test starts.
        kitScript = nullptr;
        bodyScript = nullptr;
    }

    // An NPC of `faction` at `position` with its quiet controller in charge.
    BaseStatusNPC* MakeFighter(const std::string& name, Faction faction, Vector3 position, ActionType temper) {
        BaseStatusNPC* status = MakeNPC(name, faction, position, temper);
        BaseNPC* npc = status->BaseNPC.Get();
        npc->StatusNpc = status;
        npc->QuietControllerType = Kind::Simple;
        npc->Controllers.push_back({Kind::Smart, smartTemplate->GetComponent<BaseControllerNPC>()});
        npc->Controllers.push_back({Kind::Simple, quietTemplate->GetComponent<BaseControllerNPC>()});
        // Comes last, since the switch needs an entry of this kind in the list.
        npc->ChangeController(Kind::Simple);
        return status;
    }

    // The NPC's smart controller, switched to now.
    SmartHumanoidController* Smart(BaseStatusNPC* status) {
        BaseControllerNPC* controller = nullptr;
        status->BaseNPC->ChangeController(Kind::Smart, controller);
        // The cast holds for NPCs from MakeFighter, whose Smart entry is a
        // SmartHumanoidController.
        return static_cast<SmartHumanoidController*>(controller);
    }

    static SmartTestKit* Kit(SmartHumanoidController* smart) { return static_cast<SmartTestKit*>(smart->WeaponController.Get()); }

    // An entity whose main collider is a unit box around its position.
    HitEntity* MakeBoxed(const std::string& name, Faction faction, Vector3 position, Vector3 size = Vector3::one) {
        HitEntity* entity = hero_test::MakeEntity(name, faction, position, [size](GameObject& object) {
            object.AddComponent<BoxCollider>()->SetSize(size);
        });
        entity->MainCollider = entity->GetComponent<BoxCollider>();
        return entity;
    }

    // Shared by all bodies: with several smart NPCs it is the input of whichever moved last.
    const BodyInput& LastMove() const { return body.last; }

    KitScript kit;
    BodyScript body;
    Game::GlobalComponent::PoolManager* pools = nullptr;
    Game::GlobalComponent::SectorManager* sectors = nullptr;
    GameObject* ground = nullptr;
    PlayerManager* onlooker = nullptr;
    GameObject* smartTemplate = nullptr;
    GameObject* quietTemplate = nullptr;
};

}  // namespace smart_test
