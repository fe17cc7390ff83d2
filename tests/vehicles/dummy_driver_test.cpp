/*
 * Follows a driver taken from the pool as it is seated in a vehicle and leaves it again, by
 * climbing out, falling as a ragdoll, sinking with the vehicle or being returned to the pool.
 * VehicleTest uses bare templates for the basic rules, while SeatedDriverTest adds poses, exit
 * points and a full NPC. In both, templates are filled in first, a copy is taken from the pool,
 * and InitDriver then ties it to the vehicle. Leaving swaps the seated model for an NPC from the
 * pool, so the tests watch what is in use, what went back and which references the vehicle still
 * holds. Timed exits advance only through Step, at 0.02 s a step.
 */
#include "vehicles/dummy_driver.h"

#include "combat/driver_status.h"
#include "combat/humanoid_status_npc.h"
#include "combat/npc_world.h"
#include "combat/ragdoll_drowning.h"
#include "core/pool_manager.h"
#include "platform/json.h"
#include "vehicles/drivable_car.h"
#include "vehicles/drivable_motorcycle.h"
#include "vehicles/traffic_driver.h"
#include "vehicles/traffic_manager.h"
#include "vehicles/vehicle_model.h"
#include "vehicles/vehicle_status.h"

#include <gtest/gtest.h>

#include <array>

namespace vehicles_testing {

// An NPC status that counts the alarms it hears.
class AlarmedStatus : public Game::Enemy::HumanoidStatusNPC {
public:
    // Nothing to describe: the counters are read directly by the tests and are not set from JSON.
    static void Describe(engine::TypeBuilder<AlarmedStatus>&) {}
    // Does not call the base class, so an alarm is recorded here and has no further effect on the
    // NPC.
    void OnStatusAlarm(HitEntity* disturber) override {
        ++alarms;
        lastDisturber = disturber;
    }
    int alarms = 0;
    HitEntity* lastDisturber = nullptr;
};

}  // namespace vehicles_testing

// Templates below name the type by this qualified string, so a rename has to be made in their JSON
// as well.
ENGINE_TYPE(vehicles_testing::AlarmedStatus, Game::Enemy::HumanoidStatusNPC)

namespace {

using namespace engine;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::HitEntity;
using Game::Enemy::DriverStatus;
using Game::GlobalComponent::PoolManager;
using Game::Traffic::TrafficManager;
using Game::Vehicle::DrivableCar;
using Game::Vehicle::DrivableMotorcycle;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::DummyDriver;
using Game::Vehicle::VehicleSpecific;
using vehicles_testing::AlarmedStatus;

class VehicleTest : public engine::testing::EngineTest {
protected:
    // Drivers and their NPCs come from this pool, so it is made before any test body runs.
    VehicleTest() { pools = GameObject::Create("Pools")->AddComponent<PoolManager>(); }

    GameObject* Template(const char* json) { return runtime.CreateTemplate(Json::parse(json), "test"); }

    // A motorcycle with a dummy driver whose NPC falls as a ragdoll with heavy hips.
    DummyDriver* SeatedDriver(DrivableMotorcycle*& motorcycle) {
        // InitDriver comes last because it needs the model already set; without one nobody is
        // seated. The motorcycle goes back through the reference parameter, since the tests check
        // what it remembers of its driver.
        GameObject* bike = GameObject::Create("Motorcycle");
        // An unusual position, so that the drop test can tell the NPC was placed at the seat and
        // not left at the origin.
        bike->transform()->SetPosition({3.0f, 1.0f, 4.0f});
        bike->AddComponent<Rigidbody>()->SetUseGravity(false);
        motorcycle = bike->AddComponent<DrivableMotorcycle>();
        auto* driver = PooledDriver();
        driver->DriverModel = Template(R"({"name": "Rider"})");
        GameObject* npc = Template(R"({"name": "RiderNpc", "components": [{"type": "vehicles_testing::AlarmedStatus"}]})");
        // Without gravity the hips move only by the push, and their mass of 100 is the divisor in
        // the expected speed.
        npc->GetComponent<AlarmedStatus>()->Ragdoll = Template(R"({"name": "RiderRagdoll", "children": [{"name": "metarig",
            "children": [{"name": "hips", "components": [{"type": "Rigidbody", "useGravity": false, "mass": 100}]}]}]})");
        driver->DriverNPC = npc;
        driver->InitDriver(motorcycle);
        return driver;
    }

    DummyDriver* PooledDriver() {
        // Made once and kept, because the pool is asked by template: a second driver then comes
        // from the same one.
        if (!driverTemplate) driverTemplate = Template(R"({"name": "Dummy", "components": [{"type": "Game::Vehicle::DummyDriver"}]})");
        return pools->GetFromPool(driverTemplate)->GetComponent<DummyDriver>();
    }

    // Gives the rider only when exactly one is in use, so null means either nobody was thrown or
    // more than one was.
    AlarmedStatus* ThrownRider() {
        std::array<AlarmedStatus*, 4> riders{};
        return pools->GetItemInUse<AlarmedStatus>(riders) == 1 ? riders[0] : nullptr;
    }

    PoolManager* pools = nullptr;
    GameObject* driverTemplate = nullptr;
};

TEST_F(VehicleTest, ACarFindsItsWheelsAndSaysSoWhenItHasNone) {
    GameObject* car = GameObject::Create("Car");
    // The car is kept inactive until its wheels are attached, so that they are already there when
    // it wakes up and looks for them.
    car->SetActive(false);
    car->AddComponent<Rigidbody>();
    for (const char* name : {"FrontLeft", "FrontRight", "Rear"}) GameObject::Create(name, car->transform())->AddComponent<WheelCollider>();
    auto* drivable = car->AddComponent<DrivableCar>();
    car->SetActive(true);
    EXPECT_EQ(drivable->wheels.size(), 3u);

    // Capturing starts before the bare car is switched on, since the error is logged during that
    // activation.
    LogCapture log;
    GameObject* bare = GameObject::Create("Bare");
    bare->SetActive(false);
    auto* wheelless = bare->AddComponent<DrivableCar>();
    bare->SetActive(true);
    EXPECT_TRUE(wheelless->wheels.empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "Drivable car without wheels"));
}

TEST_F(VehicleTest, ASeatedDriverDropsOnceAsARagdollPushedAlongTheDirection) {
    DrivableMotorcycle* motorcycle = nullptr;
    DummyDriver* driver = SeatedDriver(motorcycle);
    ASSERT_TRUE(driver->HaveDriver());
    EXPECT_EQ(motorcycle->DummyDriver.Get(), driver);

    HitEntity* hero = GameObject::Create("Hero")->AddComponent<HitEntity>();
    // The arguments are who caused it, the push direction, whether the driver can get up again,
    // whether it falls into water, and the water height, which is 0 here as there is no water.
    driver->DropRagdoll(hero, Vector3::up, true, false, 0.0f);
    AlarmedStatus* rider = ThrownRider();
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->alarms, 1);
    EXPECT_EQ(rider->lastDisturber, hero);
    ASSERT_NE(rider->GetRagdollHips(), nullptr);
    EXPECT_NEAR(Vector3::Distance(rider->CurrentRagdoll()->transform()->position(), {3.0f, 1.0f, 4.0f}), 0.0f, 1e-4f)
        << "the NPC falls where the driver sat";
    // The push becomes a velocity only when the physics runs, so one step is needed before reading
    // it.
    Step();
    const Vector3 thrown = rider->GetRagdollHips()->GetComponent<Rigidbody>()->velocity();
    // An impulse divided by the mass gives the speed, hence DropForce over 100. The sideways check
    // shows that the push follows the given direction alone.
    EXPECT_NEAR(thrown.y, DummyDriver::DropForce / 100.0f, 1.0f);
    EXPECT_NEAR(thrown.x, 0.0f, 1e-3f);
    EXPECT_FALSE(motorcycle->DummyDriver) << "the vehicle forgets its driver";
    EXPECT_FALSE(driver->HaveDriver());

    // The same driver object is used again after it has left its seat, and neither the alarm count
    // nor the number of riders may grow.
    driver->DropRagdoll(hero, Vector3::up, true, false, 0.0f);
    EXPECT_EQ(rider->alarms, 1) << "an empty seat drops nobody";
    EXPECT_EQ(ThrownRider(), rider);
}

TEST_F(VehicleTest, WithoutAModelNobodyIsSeatedOrDropped) {
    GameObject* bike = GameObject::Create("Motorcycle");
    auto* motorcycle = bike->AddComponent<DrivableMotorcycle>();
    auto* driver = PooledDriver();
    // The NPC is set and the model left out, so the missing model is what keeps the seat empty.
    driver->DriverNPC = Template(R"({"name": "RiderNpc", "components": [{"type": "vehicles_testing::AlarmedStatus"}]})");
    driver->InitDriver(motorcycle);
    EXPECT_FALSE(driver->HaveDriver());
    EXPECT_FALSE(motorcycle->DummyDriver);
    // Both ways out are called on a driver that was never seated. They must return without
    // creating an NPC, even with no one named as the cause.
    driver->DropRagdoll(nullptr, Vector3::up, false, false, 0.0f);
    driver->InitOutOfVehicle(true, nullptr, false);
    EXPECT_EQ(ThrownRider(), nullptr);
}

// A car with five exit points and a seated driver whose NPC is the walker of the NPC world: a
// humanoid with a quiet, a pedestrian-less and a smart controller, a ragdoll and a wake-up object.
class SeatedDriverTest : public npc_test::NpcWorld {
protected:
    // In seconds. At 0.02 s a step the climb-out ends after about 50 steps, which the step counts
    // in the tests rely on.
    static constexpr float kForcedExit = 1.0f;

    SeatedDriverTest() {
        // The walker serves as the NPC template, so the body and collider added here are carried
        // by the copies that climb out.
        auto* root = walker->GetComponent<npc_test::HumanoidNPC>();
        root->NPCRigidbody = walker->AddComponent<Rigidbody>();
        root->NPCRigidbody->SetUseGravity(false);
        auto* hipsBox = walker->transform()->Find("Model/metarig/hips")->gameObject()->AddComponent<BoxCollider>();
        // Listed among the model colliders so that a test can see them turn into triggers for the
        // climb-out and back to solid after it.
        root->SpecificNpcLinks->ModelColliders.emplace_back(hipsBox);

        // Two poses for the same bones. The seated hips are at (0, 0.1, 0.2) and the dead ones at
        // (0.5, 0, 0), so a test can tell from one bone which pose was applied.
        specificTemplate = Template(R"({"name": "CarSpecific", "components": [{"type": "VehicleSpecific"}], "children": [
            {"name": "Skeleton", "children": [{"name": "metarig", "position": [0, 0.4, 0], "children": [{"name": "hips",
                "position": [0, 0.1, 0.2], "children": [{"name": "chest", "position": [0, 0.3, 0]}]}]}]},
            {"name": "SkeletonDead", "children": [{"name": "metarig", "children": [{"name": "hips",
                "position": [0.5, 0, 0], "children": [{"name": "chest", "position": [0.3, 0, 0]}]}]}]}]})");
        specific = specificTemplate->GetComponent<VehicleSpecific>();
        specific->Skeleton = specificTemplate->transform()->Find("Skeleton");
        specific->SkeletonDead = specificTemplate->transform()->Find("SkeletonDead");
        // Offset and turn of the status copy relative to the hips, chosen to differ from the
        // defaults so that a lost value shows.
        specific->DriverStatusPosition = Vector3(0, 0.2f, 0.1f);
        specific->DriverStatusRotation = Vector3(0, 90, 0);
        specific->forceGetOutAnimationLength = kForcedExit;

        // The model's rig has one spine bone more, named after the other rig.
        modelTemplate = Template(R"({"name": "DriverModel", "children": [{"name": "metarig", "children": [{"name": "hips",
            "children": [{"name": "mixamorig:Spine1", "children": [{"name": "mixamorig:Spine2"}]}]}]}]})");
        statusTemplate = Template(R"({"name": "DriverStatusCopy", "components": [{"type": "BoxCollider"},
            {"type": "Game::Enemy::DriverStatus"}]})");
        dummyTemplate = Template(R"({"name": "Dummy", "components": [{"type": "Game::Vehicle::DummyDriver"}]})");
        // Set on the template, so each driver taken from the pool afterwards starts with them. A
        // test that wants a different driver must change the template before calling Seat.
        auto* dummy = dummyTemplate->GetComponent<DummyDriver>();
        dummy->DriverModel = modelTemplate;
        dummy->DriverNPC = walker;
        dummy->DriverVehStatusPrefab = statusTemplate;
        hero = Make<HitEntity>("Hero", Faction::Player);
    }

    // Builds a vehicle that holds still: its body is kinematic. Each call also overwrites the
    // wheel field, so wheel belongs to the vehicle made last.
    DrivableVehicle* MakeVehicle(Vector3 at = Vector3(0, 0, 0)) {
        GameObject* car = GameObject::Create("Car");
        car->transform()->SetPosition(at);
        car->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* hull = GameObject::Create("Status", car->transform());
        hull->AddComponent<BoxCollider>()->SetSize(Vector3(2, 1, 4));
        hull->AddComponent<Game::Vehicle::VehicleStatus>();
        wheel = GameObject::Create("Wheel", car->transform())->AddComponent<WheelCollider>();
        auto* vehicle = car->AddComponent<DrivableVehicle>();
        vehicle->VehicleSpecificPrefab = specificTemplate;
        // Every exit point has its own place and heading: point i is at x = -2 - i with a yaw of
        // 30 * i. Point 2, for instance, is at x = -4 facing 60 degrees. The pitch of 10 is there
        // to show that a driver does not keep it.
        for (int i = 0; i < 5; ++i) {
            GameObject* point = GameObject::Create("Exit" + std::to_string(i), car->transform());
            point->transform()->SetLocalPosition(Vector3(-2.0f - static_cast<float>(i), 0, 0));
            point->transform()->SetLocalRotation(Quaternion::Euler(10, 30.0f * static_cast<float>(i), 0));
            vehicle->VehiclePoints.EnterFromPositions.emplace_back(point->transform());
        }
        return vehicle;
    }

    // The driver is parented before InitDriver, with its local placement kept, so it moves along
    // with the vehicle it is seated in.
    DummyDriver* Seat(DrivableVehicle* vehicle) {
        auto* dummy = pools->GetFromPool(dummyTemplate)->GetComponent<DummyDriver>();
        dummy->transform()->SetParent(vehicle->transform(), false);
        dummy->InitDriver(vehicle);
        return dummy;
    }

    // Null unless exactly one NPC is in use, so a test that asserts the result also proves that no
    // second one was created.
    npc_test::HumanoidStatusNPC* OnlyNpc() {
        std::array<npc_test::HumanoidStatusNPC*, 4> npcs{};
        return pools->GetItemInUse<npc_test::HumanoidStatusNPC>(npcs) == 1 ? npcs[0] : nullptr;
    }
    int NpcsInUse() {
        std::array<npc_test::HumanoidStatusNPC*, 4> npcs{};
        return pools->GetItemInUse<npc_test::HumanoidStatusNPC>(npcs);
    }
    // Read from the live transform in world space, so it is right for vehicles away from the
    // origin too.
    static Vector3 ExitPoint(DrivableVehicle* vehicle, std::size_t i) {
        return vehicle->VehiclePoints.EnterFromPositions[i]->position();
    }
    // Not part of the constructor because some tests need a world without a traffic manager.
    // Create it before the driver leaves, or the pedestrian is not counted.
    TrafficManager* Traffic() { return GameObject::Create("Traffic")->AddComponent<TrafficManager>(); }
    float PoliceRelation() { return factions->GetPlayerRelationsValue(Faction::Police); }

    GameObject* specificTemplate = nullptr;
    VehicleSpecific* specific = nullptr;
    GameObject* modelTemplate = nullptr;
    GameObject* statusTemplate = nullptr;
    GameObject* dummyTemplate = nullptr;
    WheelCollider* wheel = nullptr;
    HitEntity* hero = nullptr;
};

TEST_F(SeatedDriverTest, ASeatedDriverSitsPosedWithItsStatusOnTheHips) {
    DrivableVehicle* vehicle = MakeVehicle();
    DummyDriver* dummy = Seat(vehicle);
    ASSERT_TRUE(dummy->HaveDriver());
    // The model is a copy from the pool, posed from the vehicle's Skeleton, so the bone positions
    // checked here are those of the pose and not of the model template.
    Transform* model = dummy->InitedDriverModel()->transform();
    EXPECT_EQ(model->parent(), dummy->transform());
    EXPECT_EQ(model->Find("metarig")->localPosition(), Vector3(0, 0.4f, 0));
    EXPECT_EQ(model->Find("metarig/hips")->localPosition(), Vector3(0, 0.1f, 0.2f));
    EXPECT_EQ(model->Find("metarig/hips/mixamorig:Spine1/mixamorig:Spine2")->localPosition(), Vector3(0, 0.3f, 0))
        << "the extra spine bone is passed over and the next one found by its other name";

    GameObject* status = dummy->DriverStatusObject();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->transform()->parent(), model->Find("metarig/hips"));
    EXPECT_EQ(status->transform()->localPosition(), Vector3(0, 0.2f, 0.1f));
    // Compared with a tolerance because the angle has been through a quaternion.
    EXPECT_NEAR(status->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    ASSERT_NE(dummy->DriverStatus, nullptr);
    EXPECT_EQ(vehicle->DummyDriver.Get(), dummy);
    EXPECT_EQ(vehicle->CurrentDriver.Get(), dummy->DriverStatus.Get());
    EXPECT_EQ(dummy->DriverStatus->Faction, Faction::Civilian) << "the driver is the NPC it stands for";
    EXPECT_FALSE(dummy->DriverStatus->InArmoredVehicle());

    // Placed 20 units away to stay clear of the first vehicle. The armour is set before the driver
    // is seated, so that the status can pick it up.
    DrivableVehicle* tank = MakeVehicle(Vector3(20, 0, 0));
    tank->GetVehicleStatus()->IsArmored = true;
    EXPECT_TRUE(Seat(tank)->DriverStatus->InArmoredVehicle());
}

TEST_F(SeatedDriverTest, APulledOutDriverLandsAtPointTwoFightsTheHeroAndIsACrime) {
    TrafficManager* traffic = Traffic();
    DrivableVehicle* vehicle = MakeVehicle();
    DummyDriver* dummy = Seat(vehicle);
    // A value that is not the default, to show further down that the NPC takes over the health of
    // the seated driver.
    dummy->DriverStatus->Health.Current = 40;
    // Kept now, because the test follows this object after the driver has given up its model and
    // later its status.
    GameObject* statusCopy = dummy->DriverStatusObject();
    int exits = 0;
    dummy->DummyExitEvent.Subscribe([&] { ++exits; });
    const float police = PoliceRelation();

    // The first flag means the driver is pulled out, which selects the forced exit point and
    // length. The last one would make it fall as a ragdoll at the end.
    dummy->InitOutOfVehicle(true, hero, false);
    npc_test::HumanoidStatusNPC* npc = OnlyNpc();
    ASSERT_NE(npc, nullptr);
    auto* root = npc->GetComponent<npc_test::HumanoidNPC>();
    EXPECT_EQ(root->CurrentControllerType(), npc_test::Kind::Smart);
    EXPECT_EQ(npc->transform()->parent(), vehicle->transform()) << "it rides with the vehicle while it climbs out";
    // During the climb-out the body is kinematic and its colliders are triggers, so it neither
    // falls nor collides with the vehicle it is still attached to.
    EXPECT_TRUE(root->NPCRigidbody->isKinematic());
    EXPECT_TRUE(root->SpecificNpcLinks->ModelColliders[0]->isTrigger());
    EXPECT_FLOAT_EQ(npc->Health.Current, 40.0f);
    EXPECT_EQ(traffic->CurrentPedestrianCount(), 1);

    // The NPC exists at once, but it is put at its exit point and the model copy returned only on
    // the first step.
    Step(1);
    EXPECT_NEAR(Vector3::Distance(npc->transform()->position(), ExitPoint(vehicle, DummyDriver::ForcedExitPoint)), 0.0f, 1e-4f);
    EXPECT_FALSE(dummy->HaveDriver()) << "the model copy went back";
    EXPECT_FALSE(statusCopy->transform()->IsChildOf(modelTemplate->transform()));
    // The status had been a child of the model's hips. It is moved off before the model returns to
    // its pool, otherwise it would go along with it.
    EXPECT_EQ(statusCopy->transform()->parent(), dummy->transform()) << "the status stays with the driver, not the model";
    EXPECT_FALSE(root->CurrentController()->gameObject()->activeSelf());

    Step(45);  // 0.92 s of the 1 s forced exit
    EXPECT_TRUE(root->NPCRigidbody->isKinematic());
    EXPECT_EQ(exits, 0);
    // Brings the total to 51 steps, 1.02 s, just past the forced exit of 1 s; the exit event fires
    // in this stretch and not before.
    Step(5);
    EXPECT_FALSE(root->NPCRigidbody->isKinematic());
    EXPECT_FALSE(root->SpecificNpcLinks->ModelColliders[0]->isTrigger());
    EXPECT_EQ(npc->transform()->parent(), nullptr);
    EXPECT_TRUE(root->CurrentController()->gameObject()->activeSelf());
    EXPECT_EQ(root->QuietControllerType, npc_test::Kind::Pedestrian);
    EXPECT_NEAR(npc->transform()->eulerAngles().x, 0.0f, 1e-3f) << "it stands upright, keeping its heading";
    // Exit point 2 is turned by 30 * 2 = 60 degrees. That yaw is kept, while the point's pitch of
    // 10 degrees is dropped.
    EXPECT_NEAR(npc->transform()->eulerAngles().y, 60.0f, 1e-3f);
    auto* smart = dynamic_cast<npc_test::SmartHumanoidController*>(root->CurrentController());
    ASSERT_NE(smart, nullptr);
    EXPECT_TRUE(smart->BackToDummyLogic());
    ASSERT_EQ(smart->PersonalTargets().size(), 1u);
    EXPECT_EQ(smart->PersonalTargets()[0].Get(), hero);
    EXPECT_FLOAT_EQ(PoliceRelation(), police - 1) << "pulling a driver out is a crime";
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(InPool(dummy->gameObject()));
    EXPECT_TRUE(InPool(statusCopy));
    EXPECT_FALSE(vehicle->DummyDriver);
    EXPECT_FALSE(vehicle->CurrentDriver);
    // The empty vehicle is braked, so it does not roll away once nobody sits in it.
    EXPECT_FLOAT_EQ(wheel->brakeTorque(), DrivableVehicle::BrakeTorqueOnStart);
    EXPECT_EQ(traffic->CurrentPedestrianCount(), 1) << "a pedestrian for as long as the NPC is out";

    // The slot is freed by the NPC's return to the pool, not by the end of the climb-out.
    pools->ReturnToPool(npc->gameObject());
    EXPECT_EQ(traffic->CurrentPedestrianCount(), 0);
}

TEST_F(SeatedDriverTest, ADriverLeavingOnItsOwnUsesTheDoorAndItsOwnLengthAndIsNoCrime) {
    DrivableVehicle* vehicle = MakeVehicle();
    DummyDriver* dummy = Seat(vehicle);
    // Differs from the vehicle's forced length of 1 s, so the timing below shows which of the two
    // was used.
    dummy->getOutAnimationLength = 0.5f;
    const float police = PoliceRelation();
    // Not pulled out, with the ragdoll flag set. The hero is still passed in, yet it must not be
    // blamed for the exit.
    dummy->InitOutOfVehicle(false, hero, true);
    npc_test::HumanoidStatusNPC* npc = OnlyNpc();
    ASSERT_NE(npc, nullptr);
    Step(1);
    EXPECT_NEAR(Vector3::Distance(npc->transform()->position(), ExitPoint(vehicle, DummyDriver::NormalExitPoint)), 0.0f, 1e-4f);
    // 21 steps make 0.42 s, still short of the 0.5 s exit; the 10 that follow make 0.62 s, after
    // which the ragdoll must be there.
    Step(20);
    EXPECT_EQ(npc->CurrentRagdoll(), nullptr);
    Step(10);
    ASSERT_NE(npc->CurrentRagdoll(), nullptr) << "it falls out as a ragdoll";
    EXPECT_NE(npc->CurrentWakeUper(), nullptr) << "that gets up";
    EXPECT_FLOAT_EQ(PoliceRelation(), police) << "nobody pulled it out";
    EXPECT_TRUE(InPool(dummy->gameObject()));
}

TEST_F(SeatedDriverTest, ADeadDriverLiesAtPointFourAndFallsAfterOnePointSevenSeconds) {
    TrafficManager* traffic = Traffic();
    DrivableVehicle* vehicle = MakeVehicle();
    DummyDriver* dummy = Seat(vehicle);
    // Dying changes the pose and gives the status back but keeps the seat taken, so the body can
    // still be removed by InitOutOfVehicle.
    dummy->DriverStatus->Die(hero);
    EXPECT_TRUE(dummy->DriverDead);
    EXPECT_TRUE(dummy->HaveDriver()) << "it stays in the seat";
    EXPECT_EQ(dummy->InitedDriverModel()->transform()->Find("metarig/hips")->localPosition(), Vector3(0.5f, 0, 0))
        << "in the dead pose";
    EXPECT_EQ(dummy->DriverStatusObject(), nullptr) << "the dead status went back";
    EXPECT_FALSE(vehicle->CurrentDriver) << "nobody keeps the pooled status";
    EXPECT_FLOAT_EQ(wheel->brakeTorque(), DrivableVehicle::BrakeTorqueOnStart);

    // Asks for a forced exit as for a living driver, but being dead takes precedence and both the
    // dead exit point and the longer wait apply.
    dummy->InitOutOfVehicle(true, hero, false);
    npc_test::HumanoidStatusNPC* npc = OnlyNpc();
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(traffic->CurrentPedestrianCount(), 0) << "a dead driver takes no pedestrian slot";
    Step(1);
    EXPECT_NEAR(Vector3::Distance(npc->transform()->position(), ExitPoint(vehicle, DummyDriver::DeadExitPoint)), 0.0f, 1e-4f);
    Step(80);  // 1.62 s
    EXPECT_EQ(npc->CurrentRagdoll(), nullptr);
    // 86 steps are 1.72 s, just over the 1.7 s after which a dead driver turns into a ragdoll.
    Step(5);
    ASSERT_NE(npc->CurrentRagdoll(), nullptr);
    EXPECT_EQ(npc->CurrentWakeUper(), nullptr) << "a dead driver does not get up";
    pools->ReturnToPool(npc->gameObject());
    // Guards against the count going below zero, since this NPC never took a slot.
    EXPECT_EQ(traffic->CurrentPedestrianCount(), 0) << "and gives none back";
}

TEST_F(SeatedDriverTest, OnceTheDriverLeftTheSeatASecondExitOrDropDoesNothing) {
    DrivableVehicle* vehicle = MakeVehicle();
    DummyDriver* dummy = Seat(vehicle);
    dummy->InitOutOfVehicle(true, hero, false);
    ASSERT_EQ(NpcsInUse(), 1);
    // The driver object is still active here and its climb-out is running, so it has to remember
    // that its NPC is already out.
    dummy->InitOutOfVehicle(true, hero, false);
    dummy->DropRagdoll(hero, Vector3::up, true, false, 0);
    EXPECT_EQ(NpcsInUse(), 1) << "during the climb-out";
    // 60 steps are 1.2 s, past the forced exit of 1 s, so the driver is back in its pool. The
    // pooled object still exists and can be called.
    Step(60);
    ASSERT_TRUE(InPool(dummy->gameObject()));
    dummy->InitOutOfVehicle(true, hero, false);
    dummy->DropRagdoll(hero, Vector3::up, true, false, 0);
    EXPECT_EQ(NpcsInUse(), 1) << "after it";
}

TEST_F(SeatedDriverTest, ADroppedDriverFallsFromTheSeatPoseAndTheHerosPushIsAnAttack) {
    TrafficManager* traffic = Traffic();
    DrivableVehicle* vehicle = MakeVehicle();
    DummyDriver* dummy = Seat(vehicle);
    // Set below the default so that the NPC's health can be recognised as the driver's.
    dummy->DriverStatus->Health.Current = 30;
    dummy->DropRagdoll(hero, Vector3::forward, true, false, 0);
    npc_test::HumanoidStatusNPC* npc = OnlyNpc();
    ASSERT_NE(npc, nullptr);
    auto* root = npc->GetComponent<npc_test::HumanoidNPC>();
    EXPECT_EQ(root->QuietControllerType, npc_test::Kind::Pedestrian);
    EXPECT_EQ(root->CurrentControllerType(), npc_test::Kind::Smart);
    auto* smart = dynamic_cast<npc_test::SmartHumanoidController*>(root->CurrentController());
    // The hero is known as the cause, so the NPC is given to its smart controller with the hero as
    // target, and it returns to being a pedestrian afterwards.
    ASSERT_NE(smart, nullptr);
    EXPECT_TRUE(smart->BackToDummyLogic());
    ASSERT_EQ(smart->PersonalTargets().size(), 1u);
    EXPECT_EQ(root->RootModel->transform()->Find("metarig/hips")->localPosition(), Vector3(0, 0.1f, 0.2f))
        << "the body takes the seated pose before it falls";
    EXPECT_EQ(root->RootModel->transform()->localPosition(), Vector3::zero);
    // With canWakeUp true the ragdoll comes with its wake-up object, unlike that of a dead driver.
    ASSERT_NE(npc->CurrentRagdoll(), nullptr);
    EXPECT_NE(npc->CurrentWakeUper(), nullptr);
    EXPECT_FLOAT_EQ(npc->Health.Current, 30.0f);
    EXPECT_EQ(traffic->CurrentPedestrianCount(), 1);
    EXPECT_FALSE(vehicle->DummyDriver);
    EXPECT_TRUE(InPool(dummy->gameObject()));
}

TEST_F(SeatedDriverTest, TheHeroThrowingADriverOutAttacksItAndKnockingItDeadIsACrime) {
    // The relation drop is how far the police relation falls. A police driver who can get up costs
    // 1, a civilian who can get up costs 0, and a civilian who cannot costs 1.
    struct Case {
        bool canWakeUp;
        Faction driver;
        float relationDrop;
    };
    // An attack counts only against those the police protect; a knock-out always does.
    const Case cases[] = {{true, Faction::Police, 1}, {true, Faction::Civilian, 0}, {false, Faction::Civilian, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.canWakeUp);
        DummyDriver* dummy = Seat(MakeVehicle());
        // Overrides the faction taken from the NPC, which would otherwise be civilian in all the
        // cases.
        dummy->DriverStatus->Faction = c.driver;
        // Read anew in each round, because the drops of earlier rounds stay in the relations.
        const float police = PoliceRelation();
        dummy->DropRagdoll(hero, Vector3::up, c.canWakeUp, false, 0);
        EXPECT_FLOAT_EQ(PoliceRelation(), police - c.relationDrop);
    }
}

TEST_F(SeatedDriverTest, ASinkingVehicleDropsItsDriverIntoTheWaterBelowItsLine) {
    DrivableVehicle* vehicle = MakeVehicle();
    DummyDriver* dummy = Seat(vehicle);
    // Nobody is named and the direction is zero, so the driver sinks without a push; the water
    // height of 5 is what LastWaterHeight is worked out from.
    dummy->DropRagdoll(nullptr, Vector3::zero, true, true, 5.0f);
    npc_test::HumanoidStatusNPC* npc = OnlyNpc();
    ASSERT_NE(npc, nullptr);
    EXPECT_TRUE(npc->IsInWater);
    EXPECT_FLOAT_EQ(npc->LastWaterHeight, 5.0f - DummyDriver::DrowningWaterShift);
    ASSERT_NE(npc->CurrentRagdoll(), nullptr);
    EXPECT_NE(npc->CurrentRagdoll()->GetComponent<Game::Enemy::RagdollDrowning>(), nullptr);
    EXPECT_NE(npc->GetComponent<npc_test::HumanoidNPC>()->CurrentControllerType(), npc_test::Kind::Smart)
        << "nobody to fight";

    DrivableVehicle* sunk = MakeVehicle(Vector3(20, 0, 0));
    Seat(sunk);
    // Given a side first, so that the change to NoneFaction at the end is one the test can see.
    sunk->GetVehicleStatus()->Faction = Faction::Civilian;
    // Set by hand, since there is no water in this world to sink the vehicle; DrowningDummyDriver
    // is then called directly.
    sunk->DeepInWater = true;
    sunk->DrowningDummyDriver();
    // The NPC from the first vehicle is still in use, so the second one makes two.
    EXPECT_EQ(NpcsInUse(), 2);
    EXPECT_FALSE(sunk->DummyDriver);
    EXPECT_FALSE(sunk->CurrentDriver);
    EXPECT_EQ(sunk->GetVehicleStatus()->Faction, Faction::NoneFaction);
}

TEST_F(SeatedDriverTest, TheModelGoesBackOnceAndAnotherDriverKeepsIt) {
    DrivableVehicle* first = MakeVehicle();
    DummyDriver* leaving = Seat(first);
    leaving->InitOutOfVehicle(true, nullptr, false);
    Step(1);  // the model copy is back in its pool
    DrivableVehicle* second = MakeVehicle(Vector3(20, 0, 0));
    // Seated while the first driver is still climbing out, so it can receive the very model copy
    // that one has just returned.
    DummyDriver* seated = Seat(second);
    GameObject* model = seated->InitedDriverModel();
    // Lets the first exit run to its end. If the leaving driver gave its model back again there,
    // the second would lose the copy it sits with.
    Step(60);
    ASSERT_TRUE(InPool(leaving->gameObject()));
    EXPECT_EQ(seated->InitedDriverModel(), model);
    EXPECT_FALSE(InPool(model)) << "the first driver's exit took nothing from the second";
    EXPECT_TRUE(model->activeInHierarchy());
    EXPECT_EQ(model->transform()->parent(), seated->transform());
}

TEST_F(SeatedDriverTest, WaitingForTheDriverToLeaveEndsHoweverItLeaves) {
    struct Case {
        const char* how;
        // A plain function pointer, which works because the lambdas capture nothing; the driver
        // and pool are passed in instead.
        void (*leave)(DummyDriver*, PoolManager*);
    };
    const Case cases[] = {
        {"a ragdoll drop", [](DummyDriver* d, PoolManager*) { d->DropRagdoll(nullptr, Vector3::up, true, false, 0); }},
        {"the pool", [](DummyDriver* d, PoolManager* p) { p->ReturnToPool(d->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each way of leaving gets a fresh vehicle and driver, so the count of exits starts from
        // zero.
        DummyDriver* dummy = Seat(MakeVehicle());
        int exits = 0;
        dummy->DummyExitEvent.Subscribe([&] { ++exits; });
        c.leave(dummy, pools);
        EXPECT_EQ(exits, 1);
        // A pooled driver is handed out again, so a listener left behind would hear the exit of
        // the next driver, here through a reference to a local that is gone.
        EXPECT_TRUE(dummy->DummyExitEvent.empty()) << "nothing stays subscribed to a pooled driver";
        EXPECT_FALSE(dummy->HaveDriver());
        EXPECT_TRUE(InPool(dummy->gameObject()));
    }
}

TEST_F(SeatedDriverTest, AnNpcShotAtTheDoorIsLeftAloneWhenTheExitEnds) {
    DrivableVehicle* vehicle = MakeVehicle();
    DummyDriver* dummy = Seat(vehicle);
    dummy->InitOutOfVehicle(true, hero, false);
    npc_test::HumanoidStatusNPC* npc = OnlyNpc();
    ASSERT_NE(npc, nullptr);
    Step(1);
    // Takes the NPC away after one step, in the middle of the climb-out, while the driver still
    // has its exit to finish.
    pools->ReturnToPool(npc->gameObject());
    // Runs past the end of the exit, which must still free the driver and the vehicle although the
    // NPC is no longer out.
    Step(60);
    EXPECT_TRUE(InPool(npc->gameObject())) << "the ended exit leaves the pooled NPC where it is";
    EXPECT_TRUE(InPool(dummy->gameObject()));
    EXPECT_FALSE(vehicle->DummyDriver);
}

TEST_F(SeatedDriverTest, WithoutAnNpcToClimbOutTheSeatIsSimplyEmptied) {
    // Cleared on the template before Seat, so the driver taken from the pool has a model to sit
    // with but no NPC to put out.
    dummyTemplate->GetComponent<DummyDriver>()->DriverNPC = nullptr;
    DrivableVehicle* vehicle = MakeVehicle();
    DummyDriver* dummy = Seat(vehicle);
    GameObject* model = dummy->InitedDriverModel();
    // No step follows: with nothing to animate, the model, the driver and the vehicle's reference
    // are released within the call.
    dummy->InitOutOfVehicle(true, hero, false);
    EXPECT_EQ(NpcsInUse(), 0);
    EXPECT_TRUE(InPool(model));
    EXPECT_TRUE(InPool(dummy->gameObject()));
    EXPECT_FALSE(vehicle->DummyDriver) << "the hero does not wait for a driver who never leaves";
}

TEST_F(SeatedDriverTest, TheTrafficDriverGoesBackWithTheSeatedDriverAndNoTrafficIsNoHarm) {
    DrivableVehicle* vehicle = MakeVehicle();
    GameObject* trafficTemplate = Template(R"({"name": "TrafficDriver", "components": [{"type": "Game::Traffic::TrafficDriver"}]})");
    GameObject* traffic = pools->GetFromPool(trafficTemplate);
    // Attached to the vehicle, which is where the seated driver's death has to find it.
    traffic->transform()->SetParent(vehicle->transform());
    DummyDriver* dummy = Seat(vehicle);
    // Null stands for a death without a culprit, which must still send the traffic driver back.
    dummy->DriverStatus->Die(nullptr);
    EXPECT_TRUE(InPool(traffic)) << "a dead driver drives no more";

    DummyDriver* alone = Seat(MakeVehicle(Vector3(20, 0, 0)));
    // This vehicle has no traffic driver attached, so the call has nothing to return and must
    // leave the seated driver able to drop.
    alone->DeInitTrafficDriver();
    alone->DropRagdoll(hero, Vector3::up, false, false, 0);
    // No test step created a manager, so the drop above also shows that a driver can leave without
    // one and does not bring one into being.
    EXPECT_EQ(TrafficManager::TryInstance(), nullptr);
    EXPECT_TRUE(InPool(alone->gameObject()));
}

}  // namespace
