#include "hero/climbing_sensors.h"
#include "hero/hero_fixture.h"
#include "hero/player_interactions_manager.h"
#include "platform/ui.h"
#include "vehicles/drivable_vehicle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hero_test;
using Game::Character::PlayerInteractionsManager;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::DrivableTank;

namespace {

// The manager with both buttons (the get-in one with its icon child) and a hero standing at the
// origin. The hero's object is off, so only what the tests call runs.
class InteractionsTest : public engine::testing::EngineTest {
protected:
    InteractionsTest() {
        GameObject* heroObject = GameObject::Create("Hero");
        heroObject->SetActive(false);
        hero = heroObject->AddComponent<Player>();
        GameObject::Create("Managers")->AddComponent<PlayerManager>()->Player = hero;
        interactions = GameObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
        interactions->GetInVehicleButton = GameObject::Create("GetIn")->AddComponent<Button>();
        interactions->GetOutVehicleButton = GameObject::Create("GetOut")->AddComponent<Button>();
        GameObject* iconObject = GameObject::Create("Icon");
        iconObject->transform()->SetParent(interactions->GetInVehicleButton->transform());
        icon = iconObject->AddComponent<Image>();
    }

    template <class T = DrivableVehicle>
    T* Vehicle(float distance, bool enterable = true, bool active = true) {
        GameObject* object = GameObject::Create("Vehicle " + std::to_string(vehicles.size()));
        object->transform()->SetPosition({distance, 0, 0});
        T* vehicle = object->AddComponent<T>();
        if (!enterable) {
            auto* body = object->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            body->SetVelocity({DrivableVehicle::MaxSpeedToEnter, 0, 0});
        }
        object->SetActive(active);
        vehicles.push_back(vehicle);
        return vehicle;
    }

    void SetButtons(bool in, bool out) {
        interactions->GetInVehicleButton->gameObject()->SetActive(in);
        interactions->GetOutVehicleButton->gameObject()->SetActive(out);
    }
    void ExpectButtons(bool in, bool out) const {
        EXPECT_EQ(interactions->GetInVehicleButton->gameObject()->activeSelf(), in) << "get-in button";
        EXPECT_EQ(interactions->GetOutVehicleButton->gameObject()->activeSelf(), out) << "get-out button";
    }
    std::vector<int> Listed() const {
        std::vector<int> indices;
        for (const auto& listed : interactions->NearestVehicles()) {
            indices.push_back(static_cast<int>(std::ranges::find(vehicles, listed.Get()) - vehicles.begin()));
        }
        return indices;
    }

    Player* hero = nullptr;
    PlayerInteractionsManager* interactions = nullptr;
    Image* icon = nullptr;
    std::vector<DrivableVehicle*> vehicles;
};

// The nearest enterable vehicle within 6 units is offered, the later one of equally near ones;
// vehicles at 6 or more leave the list, and so do pooled (inactive) ones.
TEST_F(InteractionsTest, TheSearchOffersTheNearestEnterableVehicle) {
    struct Candidate {
        float distance;
        bool enterable = true;
        bool active = true;
    };
    struct Case {
        std::string name;
        std::vector<Candidate> candidates;
        int chosen;  // -1: none chosen
        std::vector<int> listed;
        bool in, out;  // the buttons after the search; both start shown
    };
    const std::vector<Case> cases = {
        {"one in reach", {{5.9f}}, 0, {0}, true, false},
        {"one at exactly 6", {{6}}, -1, {}, false, false},
        {"one too fast to enter", {{3, false}}, -1, {0}, true, true},
        {"the first is farther", {{4}, {2}}, 1, {0, 1}, true, false},
        {"the first is nearer", {{2}, {4}}, 0, {0, 1}, true, false},
        {"equally near: the later", {{3}, {3}}, 1, {0, 1}, true, false},
        {"a later one nearer than the first but not the nearest", {{4}, {2}, {3}}, 1, {0, 1, 2}, true, false},
        {"a far first one is dropped, not chosen", {{7}, {3}}, 1, {1}, true, false},
        {"a far later one is dropped", {{3}, {7}}, 0, {0}, true, false},
        {"the nearest cannot be entered", {{2, false}, {4}}, 1, {0, 1}, true, false},
        {"all far: dropped, buttons kept", {{7}, {8}}, -1, {}, true, true},
        {"a pooled one is skipped", {{1, true, false}, {4}}, 1, {1}, true, false},
        {"only a pooled one", {{1, true, false}}, -1, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vehicles.clear();
        interactions->ClearNearestVehicle();
        interactions->LastDrivableVehicle = nullptr;
        SetButtons(true, true);
        for (const Candidate& candidate : c.candidates) {
            interactions->NewNearestVehicle(Vehicle(candidate.distance, candidate.enterable, candidate.active));
        }
        interactions->ChooseNearestVehicle();
        EXPECT_EQ(interactions->LastDrivableVehicle.Get(), c.chosen < 0 ? nullptr : vehicles[c.chosen]);
        EXPECT_EQ(Listed(), c.listed);
        ExpectButtons(c.in, c.out);
    }
}

TEST_F(InteractionsTest, AVehicleIsListedOnceAndAnEmptyListHidesTheButtons) {
    DrivableVehicle* car = Vehicle(2);
    interactions->NewNearestVehicle(car);
    interactions->NewNearestVehicle(car);
    EXPECT_EQ(Listed(), std::vector<int>{0});

    interactions->ClearNearestVehicle();
    SetButtons(true, true);
    interactions->ChooseNearestVehicle();
    ExpectButtons(false, false);
}

// On the walk to a car a search among several changes nothing; a single one is still handled.
TEST_F(InteractionsTest, TheWalkToACarFreezesASearchAmongSeveral) {
    hero->MoveToCar = true;
    DrivableVehicle* chosenBefore = Vehicle(5);
    interactions->LastDrivableVehicle = chosenBefore;
    interactions->NewNearestVehicle(Vehicle(2));
    interactions->NewNearestVehicle(Vehicle(9));
    SetButtons(false, true);
    interactions->ChooseNearestVehicle();
    EXPECT_EQ(interactions->LastDrivableVehicle.Get(), chosenBefore);
    EXPECT_EQ(Listed(), (std::vector<int>{1, 2}));
    ExpectButtons(false, true);
}

// The periodic search finds the car by itself, and stops while the hero is in a vehicle.
TEST_F(InteractionsTest, TheSearchRunsByItselfOnlyOnFoot) {
    SetButtons(false, false);
    DrivableVehicle* car = Vehicle(3);
    interactions->NewNearestVehicle(car);
    interactions->inVehicle = true;
    Step(10);
    EXPECT_EQ(interactions->LastDrivableVehicle.Get(), nullptr);
    interactions->inVehicle = false;
    Step(10);
    EXPECT_EQ(interactions->LastDrivableVehicle.Get(), car);
    ExpectButtons(true, false);
}

// A delayed change lands 5 s later: the get-in button takes the latest request, each get-out
// change its own value.
TEST_F(InteractionsTest, DelayedButtonsFollowTheirRequests) {
    interactions->inVehicle = true;  // no search in between
    SetButtons(true, true);
    interactions->SwitchInOutVehicleButtons(false, false, true);
    Step(100);  // 2 s
    interactions->SwitchInOutVehicleButtons(true, true, true);
    Step(145);  // 4.9 s
    ExpectButtons(true, true);
    Step(10);  // 5.1 s: the first call's changes
    ExpectButtons(true, false);
    Step(100);  // 7.1 s: the second call's
    ExpectButtons(true, true);
}

TEST_F(InteractionsTest, LeavingACarDelaysTheNextChangeOnce) {
    interactions->inVehicle = true;
    SetButtons(false, true);
    interactions->ResetGetInOutButtons();
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_TRUE(interactions->outFromCar);
    interactions->inVehicle = true;
    interactions->SwitchInOutVehicleButtons(false, true, false);  // still delayed: just out
    ExpectButtons(false, true);
    Step(260);
    ExpectButtons(false, true);
    EXPECT_FALSE(interactions->outFromCar);
    interactions->SwitchInOutVehicleButtons(true, false, false);
    ExpectButtons(true, false);
}

TEST_F(InteractionsTest, AMissingButtonIsReportedAndChangesNothing) {
    LogCapture log;
    SetButtons(false, false);
    interactions->GetOutVehicleButton = nullptr;
    interactions->SwitchInOutVehicleButtons(true, false, false);
    EXPECT_TRUE(log.Contains(LogType::Warning, "GetOutButton or GetInButton is not set"));
    EXPECT_FALSE(interactions->GetInVehicleButton->gameObject()->activeSelf());
    EXPECT_FALSE(interactions->CurrentStateForGetInButton());
}

TEST_F(InteractionsTest, TheHeroInItsRobotFormKeepsTheButtons) {
    hero->IsTransformer = true;
    SetButtons(false, true);
    interactions->SwitchInOutVehicleButtons(true, false, false);
    ExpectButtons(false, true);
}

// Each kind shows its icon; a plane (no icon of its own) keeps the one shown before.
TEST_F(InteractionsTest, TheGetInIconFollowsTheVehicleKind) {
    std::vector<Ref<Sprite>> sprites;
    auto& set = interactions->GetInSprites;
    for (Ref<Sprite>* slot : {&set.Car, &set.Motorbike, &set.Bicycle, &set.Tank, &set.Copter, &set.Mech, &set.Boat}) {
        *slot = Sprite::Create(nullptr, Rect(0, 0, 1, 1));
    }
    const std::vector<std::pair<VehicleType, Sprite*>> cases = {
        {VehicleType::Car, set.Car.Get()},         {VehicleType::Motorbike, set.Motorbike.Get()},
        {VehicleType::Bicycle, set.Bicycle.Get()}, {VehicleType::Tank, set.Tank.Get()},
        {VehicleType::Copter, set.Copter.Get()},   {VehicleType::Mech, set.Mech.Get()},
        {VehicleType::Boat, set.Boat.Get()},       {VehicleType::Plane, set.Boat.Get()},
        {VehicleType::None, set.Boat.Get()},       {VehicleType::Any, set.Boat.Get()},
    };
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        interactions->SwitchSpriteOnGetInButton(type);
        EXPECT_EQ(icon->sprite.Get(), expected);
    }
    // The chosen vehicle's kind sets it when the buttons change.
    interactions->NewNearestVehicle(Vehicle<DrivableTank>(2));
    interactions->ChooseNearestVehicle();
    EXPECT_EQ(icon->sprite.Get(), set.Tank.Get());
}

TEST_F(InteractionsTest, TheStateQueriesWithAndWithoutAVehicle) {
    EXPECT_FALSE(interactions->IsDrivingAVehicle());
    EXPECT_FALSE(interactions->IsReplaceOnRagdollAfterAnimation());
    EXPECT_FALSE(interactions->IsPossibleGetOut());
    hero->transform()->SetPosition({1, 2, 3});
    EXPECT_EQ(interactions->GetPlayerPosition(), Vector3(1, 2, 3));

    interactions->LastDrivableVehicle = Vehicle(4);
    EXPECT_TRUE(interactions->IsAbleToInteractWithVehicle());
    EXPECT_FALSE(interactions->IsDrivingAVehicle());
    EXPECT_EQ(interactions->GetPlayerPosition(), Vector3(1, 2, 3));
    EXPECT_FALSE(interactions->IsPossibleGetOut());
    interactions->inVehicle = true;
    EXPECT_TRUE(interactions->IsPossibleGetOut());
    interactions->MovePlayerToVehicle = true;
    EXPECT_FALSE(interactions->IsPossibleGetOut());
    interactions->LastDrivableVehicle = Vehicle(4, false);
    EXPECT_FALSE(interactions->IsAbleToInteractWithVehicle());
}

TEST_F(InteractionsTest, NoHeroNoTeleport) {
    PlayerManager::Instance()->Player = nullptr;
    EXPECT_FALSE(interactions->TeleportPlayerToPosition(Vector3(5, 0, 0)));
    EXPECT_FALSE(interactions->TeleportPlayerToPosition(nullptr));
}

// The whole hero on a street, for the teleport.
class TeleportTest : public HeroWorld {
protected:
    TeleportTest() : heroObject(HeroOnStreet(runtime)) {
        GameObject::Create("Managers")->AddComponent<PlayerManager>()->Player = heroObject->GetComponent<Player>();
        interactions = GameObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
        Step(20);
        // The manager's start has put a copy of the first hero in the street hero's place.
        heroObject = PlayerManager::Instance()->Player->gameObject();
    }
    Vector3 HeroAt() const { return heroObject->transform()->position(); }

    GameObject* heroObject;
    PlayerInteractionsManager* interactions;
};

// Asked while the hero drives, the move waits until the hero is out; a second request replaces
// the first one's wait. The answer is true at once.
TEST_F(TeleportTest, ATeleportWaitsForTheHeroToBeOutAndTheLatestWins) {
    interactions->inVehicle = true;
    EXPECT_TRUE(interactions->TeleportPlayerToPosition(Vector3(20, 0, 0)));
    Step(50);
    EXPECT_LT(Vector3::Distance(HeroAt(), Vector3::zero), 1.0f);
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPositionAndRotation({-20, 0, 10}, Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(interactions->TeleportPlayerToPosition(target->transform()));
    interactions->inVehicle = false;
    Step(20);
    EXPECT_LT(Vector3::Distance(HeroAt(), Vector3(-20, 0, 10)), 0.5f) << HeroAt().x << " " << HeroAt().y;
    EXPECT_NEAR(heroObject->transform()->eulerAngles().y, 90, 1);
    EXPECT_TRUE(heroObject->activeSelf());
}

// Into the air beyond a wall: the anti-tunnelling guard knows of the move and keeps the hero
// there, and a delayed call the hero had pending still comes.
TEST_F(TeleportTest, AnAirborneTeleportPastAWallStays) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({10, 5, 0});
    wall->AddComponent<BoxCollider>()->SetSize({1, 20, 20});
    auto* sensors = heroObject->GetComponentInChildren<ClimbingSensors>();
    ASSERT_NE(sensors, nullptr);
    sensors->DisableSensorsForJumpOffTheWall();
    EXPECT_TRUE(interactions->TeleportPlayerToPosition(Vector3(20, 6, 0)));
    Step(3);
    EXPECT_GT(HeroAt().x, 19.0f) << HeroAt().x << " " << HeroAt().y;
    EXPECT_GT(HeroAt().y, 4.0f) << HeroAt().x << " " << HeroAt().y;
    Step(60);
    EXPECT_FALSE(sensors->Disabled());
}

}  // namespace
