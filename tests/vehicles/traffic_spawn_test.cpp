/*
 * Checks how cars and pedestrians are placed on the streets, counted against their caps, and taken
 * away again. The fixture builds inactive templates, Traffic hands them to a manager, and a test
 * then either steps time, so that the manager's own half-second passes place things, or calls the
 * spawning methods itself with both caps at 0. Cars and pedestrians come from the shared pool, and
 * returning one to it is what shrinks the manager's lists. The counts, the lists and the running
 * totals are compared after each stage, so the order of steps and returns within a test matters.
 */
#include "traffic_test_world.h"

#include "combat/pedestrian_humanoid_controller.h"
#include "hero/player.h"
#include "platform/allocations.h"
#include "platform/physics.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/fast_spawn_area.h"
#include "vehicles/traffic_driver.h"
#include "vehicles/vehicle_model.h"
#include "vehicles/vehicle_status.h"

#include <gmock/gmock.h>

using namespace engine;
using Game::GlobalComponent::PoolManager;
using Game::Traffic::FastSpawnArea;
using Game::Traffic::RoadPoint;
using Game::Traffic::TrafficManager;
using Game::Vehicle::DrivableVehicle;

namespace {

constexpr int kCharacterLayer = 13;
constexpr int kVehicleLayer = 14;
// One bit per layer, as a mask for the manager's collision test. It covers the balls of Blocker as
// well as the cars already placed, so both can make a lane count as taken.
constexpr int kBlocking = (1 << kCharacterLayer) | (1 << kVehicleLayer);
// Fifty steps of 20 ms: one second of physics time.
constexpr int kSecond = 50;

// Draws the word it was last given: every random draw is the lowest.
class LowestDraws : public RandomGenerator {
public:
    // A constant zero makes the draws repeatable: a lane drawn from 1 to 3 comes out as 1, and the
    // first point of a list is the first one tried.
    std::uint32_t NextUInt() override { return 0; }
};

// Supplies car, driver and walker templates plus obstacles for the tests. The templates are built
// by the member initialisers, so they exist before SetUp makes the world.
class TrafficSpawnTest : public traffic_testing::TrafficWorldTest {
protected:
    // The camera stands in sector (5, 5) of a 10 x 10 grid, whose 3 x 3 block around it is active.
    void SetUp() override { MakeWorld(10, camera); }

    // A small car template: a kinematic 1 m box on the vehicle layer, a damage hull, a model of
    // length `length` and a place for the traffic driver.
    DrivableVehicle* CarTemplate(const std::string& name = "Car", float length = 1) {
        GameObject* car = GameObject::Create(name);
        // Switched off before the first component is added, so the template is never active with
        // its parts half built.
        car->SetActive(false);
        car->SetLayer(kVehicleLayer);
        car->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        car->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject::Create("Status", car->transform())->AddComponent<Game::Vehicle::VehicleStatus>();
        GameObject* seat = GameObject::Create("TrafficDriverPosition", car->transform());
        seat->transform()->SetLocalPosition({0, 0.5f, 0});
        auto* vehicle = car->AddComponent<DrivableVehicle>();
        // The seat has to be wired up by hand: the vehicle refers to it through this field, not by
        // the name of the child object.
        vehicle->VehiclePoints.TrafficDriverPosition = seat->transform();
        vehicle->VehicleControllerPrefab = Inactive(name + "Controller");
        GameObject* model = Inactive(name + "Model");
        model->AddComponent<Game::Vehicle::VehicleSpecific>()->MaxLength = length;
        vehicle->VehicleSpecificPrefab = model;
        return vehicle;
    }

    Game::Traffic::TrafficDriver* DriverTemplate() {
        return Inactive("TrafficDriver")->AddComponent<Game::Traffic::TrafficDriver>();
    }

    // A pedestrian template that walks the sidewalks.
    GameObject* Walker(const char* name) {
        GameObject* prefab = Pedestrian(name);
        GameObject* controller = Inactive(std::string(name) + "Walk");
        auto* walk = controller->AddComponent<Game::Enemy::PedestrianHumanoidController>();
        // The walk controller is registered under the Pedestrian kind, the one the tests expect a
        // spawned walker to have as both its current and its quiet controller.
        prefab->GetComponent<Game::Enemy::BaseNPC>()->Controllers.push_back({Game::Enemy::BaseNPC::NPCControllerType::Pedestrian, walk});
        return prefab;
    }

    static GameObject* Inactive(const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        return object;
    }

    // A static ball on the character layer.
    static void Blocker(Vector3 at) {
        GameObject* block = GameObject::Create("Blocker");
        block->SetLayer(kCharacterLayer);
        block->transform()->SetPosition(at);
        // Lanes lie 3 apart, so a ball of radius 0.2 at the start of one lane leaves its
        // neighbours free.
        block->AddComponent<SphereCollider>()->SetRadius(0.2f);
    }

    // The manager with a car and a driver, both caps `cap`, started at once.
    TrafficManager* Traffic(const std::string& roads, const std::string& walks, int cap) {
        // The caps bind only the manager's timed passes. With `cap` at 0 those place nothing,
        // while a test can still place cars by calling SpawnTraffic or SpawnVehicleAtPoint, which
        // keeps it in control of each placement.
        TrafficManager* manager = MakeManager(roads, walks, [&](TrafficManager& m) {
            m.CollisionDetectionLayes = kBlocking;
            m.VehiclesPrefab = {car};
            m.TrafficDriverPrefab = driver;
            m.MaxCountVehicles = cap;
            m.MaxCountPedestrians = cap;
        });
        return manager;
    }

    // Finds the manager's own record of a point. The spawning and lane methods work on these
    // records and their links, so a RoadPoint built by the test would not do. Null if no point
    // lies within 0.01 of `at`.
    const RoadPoint* PointAt(const TrafficManager& manager, Vector3 at) const {
        for (const RoadPoint* p : manager.RoadPoints()) {
            if (Vector3::Distance(p->Point, at) < 0.01f) return p;
        }
        return nullptr;
    }

    static float Nearest(Vector3 at, std::initializer_list<Vector3> points) {
        float best = 1e9f;
        for (Vector3 p : points) best = std::min(best, Vector3::Distance(at, p));
        return best;
    }

    // Members are initialised in this order, and all of them before SetUp, which passes `camera`
    // on to MakeWorld. The log comes last, so it is set up after the templates have been made.
    const Vector3 camera{50, 0, 50};
    DrivableVehicle* car = CarTemplate();
    Game::Traffic::TrafficDriver* driver = DriverTemplate();
    LogCapture log;
};

// Near is 10 from the camera, Mid 110 and Far 140, all in active sectors; the sidewalk runs
// alongside, out of the cars' way.
const Vector3 kNear{60, 0, 50}, kMid{50, 0, -60}, kFar{50, 0, -90};
// The sidewalk points are about 14, 114 and 143 from the camera, so with sectors of 100 only the
// last two are far enough away to spawn at.
const Vector3 kWalkNear{60, 0, 40}, kWalkMid{80, 0, -60}, kWalkFar{80, 0, -90};

TEST_F(TrafficSpawnTest, NothingBeforeTheDelayThenOneOfEachPerHalfSecondWithinTheCapsAwayFromTheCamera) {
    WriteMap("Roads", Street({kNear, kMid, kFar}, 2));
    WriteMap("Walks", Street({kWalkNear, kWalkMid, kWalkFar}, 2));
    TrafficManager* manager = Traffic("Traffic/Roads", "Traffic/Walks", 3);
    // The weight object shares a sector with the middle and far sidewalk points, so the
    // pedestrians placed there are drawn from its mix.
    Weight(kMid, Walker("Walker"));
    // Ends at 9.98 s, one step short of the delay; the two steps that follow pass it and take in
    // the first pass, but not the second, which is due half a second later.
    Step(10 * kSecond - 1);
    EXPECT_FALSE(manager->Awaked());
    EXPECT_EQ(manager->CurrentVehicleCount(), 0);
    EXPECT_EQ(manager->CurrentPedestrianCount(), 0);
    EXPECT_EQ(PoolManager::Instance().ItemInUseCount, 0) << "nothing is placed before the delay, even on empty streets";
    Step(2);
    ASSERT_TRUE(manager->Awaked());
    EXPECT_EQ(manager->CurrentVehicleCount(), 1) << "the first pass runs at the start";
    EXPECT_EQ(manager->CurrentPedestrianCount(), 1);
    Step(kSecond / 2);
    EXPECT_EQ(manager->CurrentVehicleCount(), 2) << "one more of each every half second";
    EXPECT_EQ(manager->CurrentPedestrianCount(), 2);
    Step(3 * kSecond);
    EXPECT_EQ(manager->CurrentVehicleCount(), 3) << "never above the cap";
    EXPECT_EQ(manager->CurrentPedestrianCount(), 3);
    // The totals equal the current counts, so the caps were reached without anything having been
    // returned and replaced.
    EXPECT_EQ(manager->VehiclesSpawned(), 3);
    EXPECT_EQ(manager->PedestriansSpawned(), 3);
    ASSERT_EQ(manager->SpawnedVehicles().size(), 3u);
    ASSERT_EQ(manager->SpawnedNpcs().size(), 3u);
    for (const Ref<DrivableVehicle>& vehicle : manager->SpawnedVehicles()) {
        const Vector3 at = vehicle->transform()->position();
        EXPECT_GT(Vector3::Distance(at, kNear), 20) << "nothing within a sector size of the camera";
        // The margin of 20 leaves room for the lane's offset from the point and for some driving
        // since the spawn. The near point is more than 100 from the other two, so the checks
        // cannot be confused.
        EXPECT_LT(Nearest(at, {kMid, kFar}), 20);
        EXPECT_EQ(vehicle->transform()->parent(), manager->transform());
        ASSERT_NE(vehicle->GetComponentInChildren<Game::Traffic::TrafficDriver>(), nullptr) << "driven";
    }
    for (const Ref<Game::Enemy::BaseNPC>& npc : manager->SpawnedNpcs()) {
        // Walkers move as well, so they are only required to be clear of the near sidewalk point,
        // which is about 102 from the middle one.
        EXPECT_GT(Vector3::Distance(npc->transform()->position(), kWalkNear), 20);
        EXPECT_EQ(npc->CurrentControllerType(), Game::Enemy::BaseNPC::NPCControllerType::Pedestrian);
        EXPECT_EQ(npc->QuietControllerType, Game::Enemy::BaseNPC::NPCControllerType::Pedestrian);
    }
}

TEST_F(TrafficSpawnTest, InTheCamerasOwnSectorOnlyPointsBeyondASectorSizeSpawn) {
    // Sectors of 200: the camera's sector spans 0..200 and holds the only road.
    sectors->SectorSize = 200;
    // From (10, 0, 10) the close point is about 127 away, inside the sector size of 200, and the
    // other about 262, outside it. Doubled to 400, the limit would rule out both, which is why the
    // test waits for the fast-flight state to end.
    eye->transform()->SetPosition({10, 0, 10});
    const Vector3 close{100, 0, 100}, beyond{195, 0, 195};
    WriteMap("Roads", Street({close, beyond}));
    TrafficManager* manager = Traffic("Traffic/Roads", "", 0);
    manager->AwakeDeferred();
    // The camera's jump would count as fast flight, which doubles the distance kept.
    Step(3 * kSecond);
    ASSERT_FALSE(sectors->IsExtraSectors());
    // Ten passes, each asking for one car, with no step between them, so the first car cannot
    // drive off and free its lane. The timed passes add nothing, as the cap is 0.
    for (int i = 0; i < 10; ++i) manager->SpawnTraffic(1, manager->SectorToRoadPoints(), &TrafficManager::SpawnVehicleAtPoint);
    // One lane: the first car fills the far point, and the near one is never offered.
    ASSERT_EQ(manager->SpawnedVehicles().size(), 1u);
    EXPECT_LT(Vector3::Distance(manager->SpawnedVehicles()[0]->transform()->position(), beyond), 5);
}

TEST_F(TrafficSpawnTest, ABlockedLaneIsSkippedAndAFullyBlockedPointGivesWayToTheNext) {
    WriteMap("Roads", Street({kMid, kFar}, 3));
    TrafficManager* manager = Traffic("Traffic/Roads", "", 0);
    manager->AwakeDeferred();
    RoadPoint* mid = const_cast<RoadPoint*>(PointAt(*manager, kMid));
    RoadPoint* far = const_cast<RoadPoint*>(PointAt(*manager, kFar));
    ASSERT_TRUE(mid && far);
    Vector3 lanes[4], end;
    // Lanes count from 1, hence four elements with the first left unused. The only link of `mid`
    // leads to `far`, so a car placed at `mid` can only head that way, and these starts are the
    // places it can get.
    for (int k = 1; k <= 3; ++k) manager->CalcTargetPoint(mid, far, k, lanes[k], end);
    Blocker(lanes[1]);
    Blocker(lanes[2]);
    Step();
    LowestDraws lowest;
    // Stays in force until the test ends. It is declared after `lowest`, so it is destroyed first
    // and never outlives the generator it refers to.
    Random::ScopedGenerator scoped(lowest);
    // The lowest draw starts at lane 1.
    ASSERT_TRUE(manager->SpawnVehicleAtPoint(mid));
    const Vector3 placed = manager->SpawnedVehicles().back()->transform()->position();
    EXPECT_LT(Vector3::Distance(placed, lanes[3]), 0.01f) << "lanes 1 and 2 are taken";
    Step();
    // Two balls and the new car now fill the three lanes. A refused spawn returns false and leaves
    // the list of vehicles as it was.
    EXPECT_FALSE(manager->SpawnVehicleAtPoint(mid)) << "all three lanes are taken now";
    EXPECT_EQ(manager->SpawnedVehicles().size(), 1u);
    // The pass moves on from the full point (the first it draws) to the next one.
    EXPECT_EQ(manager->SpawnTraffic(1, manager->SectorToRoadPoints(), &TrafficManager::SpawnVehicleAtPoint), 1);
    // The two points are 30 apart, so more than 20 from the middle one means that the car stands
    // at the far one.
    EXPECT_GT(Vector3::Distance(manager->SpawnedVehicles().back()->transform()->position(), kMid), 20);
}

TEST_F(TrafficSpawnTest, ACarReturnedToItsPoolGivesItsPlaceBackAndALowerCapRemovesNothing) {
    WriteMap("Roads", Street({kMid, kFar}, 2));
    TrafficManager* manager = Traffic("Traffic/Roads", "", 3);
    // The passes at about 10, 10.5 and 11 s place the three cars, which leaves a second to spare.
    Step(10 * kSecond + 2 * kSecond);
    ASSERT_EQ(manager->CurrentVehicleCount(), 3);
    manager->MaxCountVehicles = 1;
    Step(2 * kSecond);
    EXPECT_EQ(manager->CurrentVehicleCount(), 3) << "a lower cap removes nothing";
    PoolManager::Instance().ReturnToPool(manager->SpawnedVehicles()[0]->gameObject());
    // No step lies between the return and these checks: the count, the total of returns and the
    // list are up to date as soon as the car is back in the pool.
    EXPECT_EQ(manager->CurrentVehicleCount(), 2);
    EXPECT_EQ(manager->VehiclesReturned(), 1);
    EXPECT_EQ(manager->SpawnedVehicles().size(), 2u);
    manager->TrafficVehicleOutOfRange(manager->SpawnedVehicles()[0].Get(), nullptr);
    Step(2 * kSecond);
    // Two of the three cars are gone, yet a count of 1 against a cap of 1 is not below it, so the
    // passes of these two seconds add none and the total stays at 3.
    EXPECT_EQ(manager->CurrentVehicleCount(), 1) << "no new car until the count is under the cap";
    EXPECT_EQ(manager->VehiclesSpawned(), 3);
    PoolManager::Instance().ReturnToPool(manager->SpawnedVehicles()[0]->gameObject());
    Step(kSecond);
    // With the last car returned the count drops to 0 and a pass places one. The second then holds
    // a further pass, which finds the cap of 1 met.
    EXPECT_EQ(manager->CurrentVehicleCount(), 1);
    EXPECT_EQ(manager->VehiclesSpawned(), 4);
}

TEST_F(TrafficSpawnTest, SwitchingTrafficOffClearsTheStreetsButLeavesTheHeroHisCar) {
    WriteMap("Roads", Street({kMid, kFar}, 2));
    WriteMap("Walks", Street({kWalkMid, kWalkFar}, 2));
    TrafficManager* manager = Traffic("Traffic/Roads", "Traffic/Walks", 3);
    Weight(kMid, Walker("Walker"));
    Step(10 * kSecond + 2 * kSecond);
    ASSERT_EQ(manager->CurrentVehicleCount(), 3);
    ASSERT_EQ(manager->CurrentPedestrianCount(), 3);
    // The hero sits in one of the cars.
    GameObject* heroBody = Inactive("Hero");
    auto* hero = heroBody->AddComponent<Game::Character::CharacterController::Player>();
    // Taken from the middle of the list, so the clearing has to remove a car on either side and
    // keep this one.
    DrivableVehicle* heroCar = manager->SpawnedVehicles()[1].Get();
    heroCar->Driver = hero;

    // Takes effect within the call: the checks below run without a step. The kept car remains in
    // both the list and the count, so it goes on using up one place under the cap.
    manager->AllowSpawnTraffic(false);
    EXPECT_EQ(manager->CurrentPedestrianCount(), 0);
    EXPECT_TRUE(manager->SpawnedNpcs().empty());
    ASSERT_EQ(manager->SpawnedVehicles().size(), 1u) << "the hero's car stays his";
    EXPECT_EQ(manager->SpawnedVehicles()[0].Get(), heroCar);
    EXPECT_TRUE(heroCar->gameObject()->activeSelf());
    EXPECT_EQ(manager->CurrentVehicleCount(), 1);
    // The clearing passes over the hero's car instead of trying to destroy it and being refused,
    // which would show up as this warning.
    EXPECT_FALSE(log.Contains(LogType::Warning, "DestroyVehicle refused"));
    Step(3 * kSecond);
    EXPECT_EQ(manager->CurrentVehicleCount(), 1) << "the streets stay empty";
    EXPECT_EQ(manager->CurrentPedestrianCount(), 0);
    manager->AllowSpawnTraffic(true);
    // One second holds at least two passes, enough for a second car beside the hero's and a first
    // pedestrian.
    Step(kSecond);
    EXPECT_GT(manager->CurrentVehicleCount(), 1);
    EXPECT_GT(manager->CurrentPedestrianCount(), 0);
}

TEST_F(TrafficSpawnTest, NoTemplateToDrawPlacesNothingAndBreaksNothing) {
    WriteMap("Roads", Street({kMid, kFar}, 2));
    WriteMap("Walks", Street({kWalkMid, kWalkFar}, 2));
    struct Case {
        const char* what;
        float percent;  // of the sector's only walker; < 0: no walker in the mix
        bool cars;
    };
    // The first case leaves both draws without a candidate. The second lists a walker with a share
    // of 0, which must never be drawn, and has cars to show that the pedestrians' failure does not
    // hold up the vehicles.
    for (const Case c : {Case{"an empty mix, no cars", -1, false}, Case{"an all-zero mix", 0, true}}) {
        TrafficManager* manager = MakeManager("Traffic/Roads", "Traffic/Walks", [&](TrafficManager& m) {
            m.CollisionDetectionLayes = kBlocking;
            if (c.cars) m.VehiclesPrefab = {car};
            m.TrafficDriverPrefab = driver;
            // No police or robot cars in this city, and the robots are due at once.
            m.TransformerSpawnCooldown = 1;
            m.MaxCountVehicles = m.MaxCountPedestrians = 2;
        });
        Game::Traffic::CivilianWeightObject* weight = Weight(kMid, Walker("Walker"), std::max(c.percent, 0.0f));
        // An empty mix differs from one whose entries are all zero, so the entry made by Weight is
        // removed, and that before the manager builds its mixes.
        if (c.percent < 0) weight->Distribution.Chances.clear();
        manager->AwakeDeferred();
        Step(3 * kSecond);
        EXPECT_EQ(manager->CurrentPedestrianCount(), 0) << c.what;
        EXPECT_TRUE(manager->SpawnedNpcs().empty()) << c.what;
        // The robots' cooldown runs out within these three seconds, yet both places under the cap
        // are filled with ordinary cars.
        EXPECT_EQ(manager->CurrentVehicleCount(), c.cars ? 2 : 0) << c.what << ": an empty robot or police array is no car of that kind";
        // The manager is switched off and destroyed before the next case makes its own, so the two
        // do not run side by side.
        manager->gameObject()->SetActive(false);
        Destroy(manager->gameObject());
        Step();
    }
}

TEST_F(TrafficSpawnTest, DensitySetsBothCapsTruncated) {
    TrafficManager* manager = Traffic("", "", 0);
    // 7.9 becomes 7 and not 8: the fraction is dropped, not rounded.
    manager->ChangeTrafficDensity(7.9f);
    EXPECT_EQ(manager->MaxCountVehicles, 7);
    EXPECT_EQ(manager->MaxCountPedestrians, 7);
}

TEST_F(TrafficSpawnTest, APedestrianSlotTakenByOthersIsListedUntilItsNpcGoesBack) {
    TrafficManager* manager = Traffic("", "", 0);
    manager->AwakeDeferred();
    GameObject* prefab = Walker("Walker");
    PoolManager::Instance().InitPoolingPrefab(prefab, 1);
    auto* npc = PoolManager::Instance().GetFromPool(prefab)->GetComponent<Game::Enemy::BaseNPC>();
    // A taken slot counts whatever the cap, which is 0 here. The list and the count part ways
    // afterwards: the return to the pool clears the list entry, while the count waits for
    // FreePedestrianSlot.
    manager->TakePedestrianSlot(npc);
    EXPECT_EQ(manager->CurrentPedestrianCount(), 1);
    ASSERT_EQ(manager->SpawnedNpcs().size(), 1u);
    PoolManager::Instance().ReturnToPool(npc->gameObject());
    EXPECT_TRUE(manager->SpawnedNpcs().empty());
    EXPECT_EQ(manager->CurrentPedestrianCount(), 1) << "the one who took the slot gives it back";
    manager->FreePedestrianSlot();
    // One release too many takes the count from 0 to -1. The next pass lifts it back to 0, and the
    // cap of 0 keeps that pass from adding a pedestrian of its own.
    manager->FreePedestrianSlot();
    EXPECT_EQ(manager->CurrentPedestrianCount(), -1);
    manager->SlowUpdate();
    EXPECT_EQ(manager->CurrentPedestrianCount(), 0) << "clamped at the next pass";
}

TEST_F(TrafficSpawnTest, ASteadyPassAllocatesNothing) {
    WriteMap("Roads", Street({kNear, kMid, kFar}, 2));
    WriteMap("Walks", Street({kWalkNear, kWalkMid, kWalkFar}, 2));
    TrafficManager* manager = Traffic("Traffic/Roads", "Traffic/Walks", 4);
    Weight(kMid, Walker("Walker"));
    Step(10 * kSecond + 5 * kSecond);
    ASSERT_EQ(manager->CurrentVehicleCount(), 4);
    // Cars and people come and go: each return makes room for one more.
    for (int round = 0; round < 3; ++round) {
        PoolManager::Instance().ReturnToPool(manager->SpawnedVehicles()[0]->gameObject());
        PoolManager::Instance().ReturnToPool(manager->SpawnedNpcs()[0]->gameObject());
        Step(kSecond);
    }
    const std::uint64_t before = AllocationCount();
    for (int round = 0; round < 3; ++round) {
        // The measured rounds hold nothing but returns and steps, with no checks among them, so
        // the difference belongs to the pool and the running world.
        PoolManager::Instance().ReturnToPool(manager->SpawnedVehicles()[0]->gameObject());
        PoolManager::Instance().ReturnToPool(manager->SpawnedNpcs()[0]->gameObject());
        Step(kSecond);
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    // Shows that the measured rounds really did refill the streets; without this, a manager that
    // had stopped spawning would also pass the allocation check.
    EXPECT_EQ(manager->CurrentVehicleCount(), 4);
}

TEST_F(TrafficSpawnTest, AFastSpawnAreaHoldsOnlyForTheHeroAndOneSecondAfter) {
    TrafficManager* manager = Traffic("", "", 0);
    // Set before the manager wakes. This is the value that has to come back once the hero has left
    // the area.
    manager->TransformerSpawnCooldown = 30;
    manager->AwakeDeferred();
    GameObject* area = GameObject::Create("FastSpawnArea");
    auto* volume = area->AddComponent<BoxCollider>();
    volume->SetSize({10, 10, 10});
    volume->SetIsTrigger(true);
    area->AddComponent<FastSpawnArea>();
    auto body = [](const char* name, const char* tag) {
        GameObject* object = GameObject::Create(name);
        object->SetTag(tag);
        // Both bodies start 100 above an area that reaches only 5 from its centre, so neither
        // touches it until it is moved in.
        object->transform()->SetPosition({0, 100, 0});
        object->AddComponent<SphereCollider>()->SetRadius(0.5f);
        object->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return object;
    };
    GameObject* stranger = body("Stranger", "Untagged");
    GameObject* hero = body("Hero", "Player");
    stranger->transform()->SetPosition({0, 0, 0});
    Step(2 * kSecond);
    EXPECT_FALSE(FastSpawnArea::PlayerInArea()) << "only the hero counts";
    hero->transform()->SetPosition({1, 0, 0});
    Step(kSecond);
    EXPECT_TRUE(FastSpawnArea::PlayerInArea());
    // Called directly so that the cooldown is checked against the area's present state without
    // waiting for the next timed pass.
    manager->SlowUpdate();
    EXPECT_EQ(manager->TransformerSpawnCooldown, 1) << "robot cars every second";
    hero->transform()->SetPosition({0, 100, 0});
    // Multiplied first, 50 * 9 / 10 gives 45 steps, or 0.9 s; in integers 9 / 10 alone would be 0.
    // The ten steps after that bring it to 1.1 s, so the two checks lie on either side of the
    // one-second limit.
    Step(kSecond * 9 / 10);
    EXPECT_TRUE(FastSpawnArea::PlayerInArea()) << "up to a second after the last contact";
    Step(kSecond / 5);
    EXPECT_FALSE(FastSpawnArea::PlayerInArea());
    manager->SlowUpdate();
    EXPECT_EQ(manager->TransformerSpawnCooldown, 30) << "the scene's cooldown again";
}

}  // namespace
