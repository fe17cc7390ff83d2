/*
 * Checks how a trigger sensor on an NPC turns the colliders it meets into the target lists of the
 * NPC's smart controller. The tests call the sensor's enter and exit handlers directly instead of
 * moving bodies through physics, then read the primary and secondary lists from the controller. A
 * controller has to be in charge and set up before a collider enters, or that entry leaves no
 * trace. The fixture builds one gangster with its sensor, a hero, a rival and a lamp; the car test
 * adds vehicles of its own.
 */
#include "hero/npc_sensor.h"

#include "combat/base_status_npc.h"
#include "combat/driver_status.h"
#include "combat/smart_humanoid_controller.h"
#include "core/pool_manager.h"
#include "hero/entity_manager.h"
#include "hero/factions_manager.h"
#include "hero/human.h"
#include "platform/json.h"
#include "tests/platform/engine_test_support.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;
using namespace Game::Character::CharacterController;
using Game::Enemy::BaseNPC;
using Game::Enemy::BaseStatusNPC;
using Game::Enemy::SmartHumanoidController;
using Game::GlobalComponent::PoolManager;

namespace {

// A gangster whose sight sphere is a child of its body, and the hero it may see.
class NPCSensorTest : public engine::testing::EngineTest {
protected:
    // The relation of -12 between the player and the gang is set before anything is sensed, so the
    // hero counts as hostile to this NPC. The hero's collider sits on a child object while its
    // status is on the parent, so a hit on the body has to be traced back to the status. The lamp
    // carries a collider and no HitEntity.
    NPCSensorTest() {
        GameObject::Create("Factions")->AddComponent<FactionsManager>()->FindPlayerRelations(Faction::Gang).RelationValue = -12;
        GameObject::Create("Pools")->AddComponent<PoolManager>();
        GameObject* root = GameObject::Create("Gangster");
        npc = root->AddComponent<BaseNPC>();
        npc->StatusNpc = root->AddComponent<BaseStatusNPC>();
        npc->StatusNpc->Faction = Faction::Gang;
        GameObject* smart = runtime.CreateTemplate(
            Json::parse(R"({"name":"SmartController","components":[{"type":"SmartHumanoidController"}]})"), "test");
        // The entry pairs the Smart type with the component of a template object; ChangeController
        // is later asked for it by that type.
        npc->Controllers.push_back({BaseNPC::NPCControllerType::Smart, smart->GetComponent<SmartHumanoidController>()});
        GameObject* sight = GameObject::Create("Sight");
        sight->transform()->SetParent(root->transform());
        sensor = sight->AddComponent<NPCSensor>();

        GameObject* hero = GameObject::Create("Hero");
        heroStatus = hero->AddComponent<Human>();
        heroStatus->Faction = Faction::Player;
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(hero->transform());
        heroBody = body->AddComponent<CapsuleCollider>();
        bystander = GameObject::Create("Lamp")->AddComponent<BoxCollider>();
        rival = GameObject::Create("Yakuza")->AddComponent<HitEntity>();
        rival->Faction = Faction::Yakuza;
        rivalBody = rival->gameObject()->AddComponent<CapsuleCollider>();
    }

    // Puts the smart controller in charge and hands it back through the out parameter. If none is
    // supplied, the pointer stays null, the cast gives null as well, and the caller's ASSERT_NE
    // stops the test.
    SmartHumanoidController* Smart() {
        Game::Enemy::BaseControllerNPC* controller = nullptr;
        npc->ChangeController(BaseNPC::NPCControllerType::Smart, controller);
        return dynamic_cast<SmartHumanoidController*>(controller);
    }

    using Targets = std::vector<Ref<HitEntity>>;

    BaseNPC* npc = nullptr;
    NPCSensor* sensor = nullptr;
    HitEntity* heroStatus = nullptr;
    Collider* heroBody = nullptr;
    Collider* bystander = nullptr;
    HitEntity* rival = nullptr;
    Collider* rivalBody = nullptr;
};

TEST_F(NPCSensorTest, WhatEntersTheSightOfTheSmartControllerInChargeIsItsTarget) {
    SmartHumanoidController* smart = Smart();
    ASSERT_NE(smart, nullptr);
    sensor->OnTriggerEnter(bystander);
    EXPECT_TRUE(smart->TargetInSightSensor().empty()) << "nothing to fight";
    sensor->OnTriggerEnter(heroBody);
    EXPECT_EQ(smart->TargetInSightSensor(), Targets{heroStatus});
    EXPECT_TRUE(smart->SecondaryTargetInSightSensor().empty());
}

TEST_F(NPCSensorTest, WhatLeavesTheSightStopsBeingATargetButTheHeroIsKeptInMind) {
    // The hero is registered as the player before it leaves sight and the rival is not; the last
    // expectation tells the two apart.
    Game::Character::Extras::EntityManager::Instance().RegisterPlayer(heroStatus);
    SmartHumanoidController* smart = Smart();
    ASSERT_NE(smart, nullptr);
    sensor->OnTriggerEnter(heroBody);
    sensor->OnTriggerEnter(rivalBody);
    // The parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(smart->TargetInSightSensor(), (Targets{heroStatus, rival}));
    sensor->OnTriggerExit(rivalBody);
    // The lamp was never a target, so its exit must leave the list as it is.
    sensor->OnTriggerExit(bystander);
    sensor->OnTriggerExit(heroBody);
    EXPECT_EQ(smart->TargetInSightSensor(), Targets{heroStatus}) << "out of sight, the hero is still hunted";
}

TEST_F(NPCSensorTest, UntilTheSmartControllerIsSetUpTheSensorDoesNothing) {
    // No controller in charge: nothing to tell.
    sensor->OnTriggerEnter(heroBody);
    sensor->OnTriggerExit(heroBody);

    // The scene's controller, not yet set up, then set up.
    SmartHumanoidController* own = GameObject::Create("OwnSmart")->AddComponent<SmartHumanoidController>();
    // Assigned directly, without ChangeController, so the sensor has a controller that has not
    // been through Init.
    sensor->SmartNpcController = own;
    sensor->OnTriggerEnter(heroBody);
    EXPECT_TRUE(own->TargetInSightSensor().empty());
    // The entry before Init was dropped, not queued: the hero is listed only after entering again.
    own->Init(npc);
    sensor->OnTriggerEnter(heroBody);
    EXPECT_EQ(own->TargetInSightSensor(), Targets{heroStatus});
}

}  // namespace

namespace {

// A car coming into sight: whoever sits at its wheel is fought, or the car itself when its armour
// shields the driver; a controller that fights vehicles also takes the car as a secondary target.
TEST_F(NPCSensorTest, ACarBringsItsDriverOrItselfIntoSight) {
    struct Case {
        const char* name;
        bool driver, armored, vehiclesAsTargets;
        // The car's status is expected among the primary targets in all four rows. The driver
        // joins it only when present and unarmoured, and the secondary list gets the car only when
        // vehiclesAsTargets is set.
        bool driverTarget, statusTarget, statusSecondary;
    };
    const Case cases[] = {
        {"an empty car", false, false, false, false, true, false},
        {"a driver", true, false, false, true, true, false},
        {"an armoured car's driver", true, true, false, false, true, false},
        {"a car to fight", false, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartHumanoidController* smart = Smart();
        ASSERT_NE(smart, nullptr);
        // Written on every pass, so one row's setting cannot carry over into the next.
        smart->VehiclesAsTargets = c.vehiclesAsTargets;
        GameObject* car = GameObject::Create("Car");
        auto* vehicle = car->AddComponent<Game::Vehicle::DrivableVehicle>();
        // The collider shares its object with the status, while DrivableVehicle, which knows the
        // driver, is on the parent.
        GameObject* hull = GameObject::Create("Status", car->transform());
        auto* status = hull->AddComponent<Game::Vehicle::VehicleStatus>();
        status->Faction = Faction::Civilian;
        status->IsArmored = c.armored;
        auto* body = hull->AddComponent<BoxCollider>();
        Game::Enemy::DriverStatus* driver = nullptr;
        if (c.driver) {
            driver = GameObject::Create("Driver", car->transform())->AddComponent<Game::Enemy::DriverStatus>();
            driver->Faction = Faction::Player;
            vehicle->CurrentDriver = driver;
        }
        sensor->OnTriggerEnter(body);
        const Targets& seen = smart->TargetInSightSensor();
        const Targets& secondary = smart->SecondaryTargetInSightSensor();
        // A null entity counts as absent, so rows without a driver compare false with false. The
        // projection unwraps each Ref to compare plain pointers.
        const auto has = [](const Targets& list, const HitEntity* entity) {
            return entity && std::ranges::find(list, entity, [](const Ref<HitEntity>& t) { return t.Get(); }) != list.end();
        };
        EXPECT_EQ(has(seen, driver), c.driverTarget);
        EXPECT_EQ(has(seen, status), c.statusTarget);
        EXPECT_EQ(has(secondary, status), c.statusSecondary);
        npc->ChangeController(BaseNPC::NPCControllerType::Smart);
        Destroy(car);
        // Lets the destruction go through before the next row builds its car.
        Step(1);
    }
}

}  // namespace
