/*
 * Checks how the traffic manager turns its maps and weight objects into per-sector data, and what
 * it answers when that data is queried. A test writes its map files, builds a sector grid with
 * MakeWorld, makes the manager and then wakes it, either by stepping through the ten-second delay
 * or by calling AwakeDeferred itself. Weight objects are placed before that call, since the
 * pedestrian mixes are read straight after it. The last two tests need no maps: one asks a driver
 * table for drivers, the other converts links between nodes parented to the manager.
 */
#include "traffic_test_world.h"

#include "combat/pedestrian_humanoid_controller.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/dummy_driver.h"
#include "vehicles/node.h"
#include "vehicles/vehicle_drivers_weight.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace engine;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::SectorManager;
using namespace Game::Traffic;

namespace {

// Adds a reader for the pedestrian mixes and a log capture to the shared traffic world, so a test
// can check both what the manager built and which errors it reported while building it.
class TrafficManagerTest : public traffic_testing::TrafficWorldTest {
protected:
    // The percent of `prefab` in the mix of `sector`; -1 without it.
    float Share(const TrafficManager& manager, int sector, const GameObject* prefab) const {
        // Two cases end in -1: the sector has no mix at all, or its mix does not list the prefab.
        // A prefab listed at 0 percent can therefore still be told from one that was left out.
        const auto& mixes = manager.SectorToPedestrianDestribution();
        auto found = mixes.find(sector);
        if (found == mixes.end()) return -1;
        for (const auto& chance : found->second->Chances) {
            if (chance.Prefab.Get() == prefab) return chance.Percent;
        }
        return -1;
    }

    LogCapture log;
};

TEST_F(TrafficManagerTest, MapsLoadTenSecondsAfterTheSceneAndPointsAreFiledBySector) {
    // Sectors are 100 wide and the grid is centred on the origin, so ten of them span -500 to 500.
    // The points at x = -450 and -420 share column 0 of row 0, which is sector 0, while x = 600
    // lies outside.
    WriteMap("Roads", Street({{-450, 0, -450}, {-420, 0, -450}, {600, 0, 0}}));
    WriteMap("Walks", Street({{10, 0, 10}, {20, 0, 10}}));
    MakeWorld(10);
    TrafficManager* manager = MakeManager("Traffic/Roads", "Traffic/Walks");
    // With steps of 20 ms, 499 of them end at 9.98 s and the next two at 10.02 s. The pair
    // straddles the ten-second mark, so the test does not depend on which side of step 500 the
    // load happens.
    Step(499);
    EXPECT_FALSE(manager->Awaked());
    EXPECT_TRUE(manager->RoadPoints().empty());
    Step(2);
    ASSERT_TRUE(manager->Awaked());
    // The fatal size checks guard the indexing further down, which would read past the end of a
    // shorter list.
    ASSERT_EQ(manager->RoadPoints().size(), 3u);
    ASSERT_EQ(manager->SidewalkPoints().size(), 2u);
    const auto& bySector = manager->SectorToRoadPoints();
    ASSERT_TRUE(bySector.contains(0));
    EXPECT_EQ(bySector.at(0).size(), 2u);
    // The point off the grid is filed under -1, which is never active.
    ASSERT_TRUE(bySector.contains(-1));
    EXPECT_EQ(bySector.at(-1)[0]->Point.x, 600);
    // Loaded points are the shared records: the links lead to points of the same list.
    EXPECT_EQ(manager->RoadPoints()[0]->RoadLinks[0].Link, manager->RoadPoints()[1]);
}

TEST_F(TrafficManagerTest, ABadOrMissingMapIsLoggedAndTheOtherStillLoads) {
    // The error names the offset of the offending value, counted from zero: the key "RoadLinks"
    // with its quotes fills bytes 42 to 52, the colon is 53, and the string that stands where an
    // array belongs opens at 54.
    WriteMap("Bad", R"({"$content":[{"Point":{"x":1,"y":0,"z":0},"RoadLinks":"none"}]})");
    WriteMap("Walks", Street({{10, 0, 10}, {20, 0, 10}}));
    MakeWorld(10);
    TrafficManager* manager = MakeManager("Traffic/Bad", "Traffic/Walks");
    // Called directly, the load is complete on return, so no stepping is needed before the results
    // are read.
    manager->AwakeDeferred();
    EXPECT_TRUE(log.Contains(LogType::Error, "Traffic/Bad: at byte 54: \"RoadLinks\" must be an array of links"));
    EXPECT_TRUE(manager->RoadPoints().empty());
    EXPECT_EQ(manager->SidewalkPoints().size(), 2u);
    EXPECT_TRUE(manager->Awaked());

    // The roles are swapped here: the good map serves as the roads and the sidewalk map was never
    // written. Between them the two managers show that either map can fail without costing the
    // other its points.
    TrafficManager* second = MakeManager("Traffic/Walks", "Traffic/Nowhere");
    second->AwakeDeferred();
    EXPECT_TRUE(log.Contains(LogType::Error, "Missing SerializedMapForPedestrian"));
    EXPECT_EQ(second->RoadPoints().size(), 2u);
}

TEST_F(TrafficManagerTest, TwoWeightObjectsMixEverySidewalkSectorWithoutANearbyOne) {
    // A 4 x 4 grid with a sidewalk point at every sector's centre.
    std::vector<Vector3> centres;
    // Rows are the outer loop, so the position in `centres` equals the sector index x + 4 * z:
    // centres[0] lies in sector 0 and centres[15] in sector 15.
    for (int z = 0; z < 4; ++z) {
        for (int x = 0; x < 4; ++x) centres.emplace_back(-150.0f + 100.0f * static_cast<float>(x), 0, -150.0f + 100.0f * static_cast<float>(z));
    }
    std::string text;
    {
        // The points own their memory only inside this block, while Write takes plain pointers to
        // them. The text has to be produced before the block ends; after that nothing refers to
        // the points.
        std::vector<std::unique_ptr<RoadPoint>> points;
        std::vector<const RoadPoint*> all;
        for (Vector3 c : centres) {
            points.push_back(std::make_unique<RoadPoint>());
            points.back()->Point = c;
            all.push_back(points.back().get());
        }
        text = RoadMap::Write(all);
    }
    WriteMap("Walks", text);
    MakeWorld(4);
    TrafficManager* manager = MakeManager("", "Traffic/Walks");
    GameObject* a = Pedestrian("A");
    GameObject* b = Pedestrian("B");
    GameObject* notAPedestrian = GameObject::Create("Lamp");
    CivilianWeightObject* first = Weight(centres[0], a);
    CivilianWeightObject* last = Weight(centres[15], b);
    // The unsuitable prefab is added before the manager wakes, because that is when the mixes are
    // built and the error is logged. Its share of 0 keeps it out of the percentages checked below.
    first->Distribution.Chances.push_back({notAPedestrian, 0});
    manager->AwakeDeferred();

    EXPECT_TRUE(log.Contains(LogType::Error, "Weight object 'Weight_A' contains not suitable prefab = Lamp"));
    EXPECT_EQ(PoolManager::Instance().TotalItemsCount, 4);
    const auto& mixes = manager->SectorToPedestrianDestribution();
    EXPECT_EQ(mixes.size(), 16u);
    // A neighbour takes the weight object's own mix; its own sector the average with itself.
    EXPECT_EQ(mixes.at(1), &first->Distribution);
    // Compared by address: the sector points at the weight object's own mix and holds no copy.
    // Sector 14 is (2, 3), beside (3, 3), just as sector 1 is (1, 0), beside (0, 0).
    EXPECT_EQ(mixes.at(14), &last->Distribution);
    EXPECT_FLOAT_EQ(Share(*manager, 0, a), 100);
    EXPECT_FLOAT_EQ(Share(*manager, 15, b), 100);
    // (3, 0) is three sectors from both; (2, 0) is 2 from A and sqrt(10) from B.
    EXPECT_FLOAT_EQ(Share(*manager, 3, a), 50);
    // Each weight object counts by the inverse of its distance in sectors: 1 / 2 = 0.5 for A and 1
    // / 3.162 = 0.316 for B. A gets 0.5 / 0.816, about 61.26 percent, and B the remaining 38.74.
    const float nearer = 100 * 0.5f / (0.5f + 1 / std::sqrt(10.0f));
    EXPECT_NEAR(Share(*manager, 2, a), nearer, 0.011f);
    EXPECT_NEAR(Share(*manager, 2, b), 100 - nearer, 0.011f);
}

TEST_F(TrafficManagerTest, AFarSectorMixesTheThreeNearestWithTiesAtTheCutOff) {
    // Six sectors span -300 to 300, so x = z = -50 falls in column 2 and row 2. This is the only
    // sidewalk sector, and no weight object stands next to it.
    WriteMap("Walks", Street({{-50, 0, -50}}));
    MakeWorld(6);
    TrafficManager* manager = MakeManager("", "Traffic/Walks");
    // Sector (2, 2) is sqrt 8 from (0, 0), sqrt 13 from (5, 0) and (0, 5), sqrt 18 from (5, 5).
    auto at = [](int x, int z) { return Vector3(-250.0f + 100.0f * static_cast<float>(x), 0, -250.0f + 100.0f * static_cast<float>(z)); };
    GameObject* a = Pedestrian("A");
    GameObject* b = Pedestrian("B");
    GameObject* c = Pedestrian("C");
    GameObject* d = Pedestrian("D");
    Weight(at(0, 0), a);
    Weight(at(5, 0), b);
    Weight(at(0, 5), c);
    Weight(at(5, 5), d);
    manager->AwakeDeferred();
    const int sector = 2 + 2 * 6;
    EXPECT_GT(Share(*manager, sector, a), Share(*manager, sector, b));
    EXPECT_FLOAT_EQ(Share(*manager, sector, b), Share(*manager, sector, c));
    // D is the farthest of the four and is missing from the mix altogether, which is what -1 says;
    // a share of 0 would fail here.
    EXPECT_EQ(Share(*manager, sector, d), -1);
}

TEST_F(TrafficManagerTest, TheClosestPedestrianPointIsLookedForInThePositionsSectorOnly) {
    // The points at x = -95 and -60 share one sector, the one at x = 5 lies in the next column,
    // and all three are in the row that starts at z = 0.
    WriteMap("Walks", Street({{-95, 0, 5}, {-60, 0, 5}, {5, 0, 5}}));
    MakeWorld(10);
    TrafficManager* manager = MakeManager("", "Traffic/Walks");
    manager->AwakeDeferred();
    EXPECT_EQ(manager->FindClosestPedestrianPoint({-70, 0, 5})->Point.x, -60);
    EXPECT_EQ(manager->FindClosestPedestrianPoint({-99, 0, 5})->Point.x, -95);
    // Just across the border from (5, 0, 5), in a sector without points.
    EXPECT_EQ(manager->FindClosestPedestrianPoint({-1, 0, 5})->Point.x, -60);
    // The row below z = 0 has no points, so the answer is null even though (5, 0, 5) is only 10
    // away. A caller has to be ready for that.
    EXPECT_EQ(manager->FindClosestPedestrianPoint({5, 0, -5}), nullptr);
}

TEST_F(TrafficManagerTest, APasserByHandedOverBeforeTheMapsWalksOnceTheyAreIn) {
    using Game::Enemy::BaseNPC;
    using Kind = BaseNPC::NPCControllerType;
    WriteMap("Walks", Street({{10, 0, 5}, {40, 0, 5}}));
    MakeWorld(10);
    TrafficManager* manager = MakeManager("", "Traffic/Walks");
    GameObject* walkerTemplate = GameObject::Create("PedestrianController");
    walkerTemplate->SetActive(false);
    auto* walker = walkerTemplate->AddComponent<Game::Enemy::PedestrianHumanoidController>();
    GameObject* body = GameObject::Create("PasserBy");
    body->transform()->SetPosition({12, 0, 5});
    auto* npc = body->AddComponent<BaseNPC>();
    npc->Controllers.push_back({Kind::Pedestrian, walker});

    manager->StartPedestrianWalk(npc);
    // Handing the same passer-by over twice must do no harm: the walk still starts normally once
    // the maps are in.
    manager->StartPedestrianWalk(npc);
    EXPECT_EQ(npc->CurrentControllerType(), Kind::None) << "no sidewalk is known before the maps";
    manager->AwakeDeferred();
    ASSERT_EQ(npc->CurrentControllerType(), Kind::Pedestrian);
    EXPECT_EQ(npc->QuietControllerType, Kind::Pedestrian) << "it calms down into a walk again";
    // The cast is valid only because the fatal check above has established that the current
    // controller is of the pedestrian kind. From x = 12 the ends of the walk are 2 and 28 away,
    // and the far one at 40 is chosen.
    const auto* current = static_cast<Game::Enemy::PedestrianHumanoidController*>(npc->CurrentController());
    EXPECT_NEAR(current->MovePoint.x, 40, 0.5f) << "heading for the far end of its walk";

    GameObject* late = GameObject::Create("LatePasserBy");
    late->transform()->SetPosition({38, 0, 5});
    auto* second = late->AddComponent<BaseNPC>();
    second->Controllers.push_back({Kind::Pedestrian, walker});
    manager->StartPedestrianWalk(second);
    EXPECT_EQ(second->CurrentControllerType(), Kind::Pedestrian) << "once the maps are in, a walk starts at once";
}

TEST_F(TrafficManagerTest, AVehicleWithoutAMixGetsTheDefaultDriver) {
    GameObject* holder = GameObject::Create("Drivers");
    holder->SetActive(false);
    auto* drivers = holder->AddComponent<VehicleDriversWeight>();
    auto* defaultDriver = holder->AddComponent<Game::Vehicle::DummyDriver>();
    drivers->DefaultDriver = defaultDriver;
    auto vehicle = [](const char* name) {
        GameObject* v = GameObject::Create(name);
        v->SetActive(false);
        return v->AddComponent<Game::Vehicle::DrivableVehicle>();
    };
    Game::Vehicle::DrivableVehicle* taxi = vehicle("Taxi");
    Game::Vehicle::DrivableVehicle* sedan = vehicle("Sedan");
    Game::Vehicle::DrivableVehicle* van = vehicle("Van");
    GameObject* taxiDriver = GameObject::Create("TaxiDriver");
    taxiDriver->SetActive(false);
    auto* taxiSeat = taxiDriver->AddComponent<Game::Vehicle::DummyDriver>();
    // With a single entry in the mix the draw has one possible result, so no fixed random
    // generator is needed.
    drivers->VehicleDistributions.push_back({taxi, {}});
    drivers->VehicleDistributions.back().Distribution.Chances.push_back({taxiDriver, 1});
    drivers->VehicleDistributions.push_back({van, {}});
    // The van does have a mix, but the prefab in it carries no DummyDriver. That ends at the
    // default driver, just like the sedan, which has no entry at all.
    drivers->VehicleDistributions.back().Distribution.Chances.push_back({GameObject::Create("NoDriver"), 1});
    EXPECT_EQ(drivers->GetVehicleDriver(taxi), taxiSeat);
    EXPECT_EQ(drivers->GetVehicleDriver(sedan), defaultDriver);
    EXPECT_EQ(drivers->GetVehicleDriver(van), defaultDriver);
}

TEST_F(TrafficManagerTest, TheProblemFixerTurnsOldLinksIntoNodeLinksOnce) {
    MakeWorld(10);
    TrafficManager* manager = MakeManager("", "");
    auto node = [&](const char* name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(manager->transform());
        return object->AddComponent<Node>();
    };
    Node* a = node("A");
    Node* b = node("B");
    Node* c = node("C");
    // Covers both kinds of duplicate: b is listed twice, and c already has a node link, whose
    // width of 0.5 must survive.
    a->Links = {b, c, b};
    a->NodeLinks.push_back({c, 0.5f});
    manager->ProblemFixer();
    // The second call must add nothing. The list stays at two: the existing link to c first, then
    // one new link to b with width 0.
    manager->ProblemFixer();
    ASSERT_EQ(a->NodeLinks.size(), 2u);
    EXPECT_EQ(a->NodeLinks[0].Link.Get(), c);
    EXPECT_FLOAT_EQ(a->NodeLinks[0].SpacerLineWidth, 0.5f);
    EXPECT_EQ(a->NodeLinks[1].Link.Get(), b);
    EXPECT_EQ(a->NodeLinks[1].SpacerLineWidth, 0);
}

}  // namespace
