// The report's vehicles block on a small car: an entry for each time the hero got in, the
// distance and speed only while it drives, crashes and damage only while it is inside, a wreck
// for a vehicle it had been in (even after it got out), and a pulled-out driver per forced entry.
#include "app/vehicle_recorder.h"
#include "hero/player_interactions_manager.h"
#include "platform/json.h"
#include "vehicles/car_test_support.h"

#include <gtest/gtest.h>

ENGINE_TYPE(vehicles_testing::ProbeCarController, Game::Vehicle::CarController)

namespace {

using namespace engine;
using Game::Character::PlayerInteractionsManager;
using Game::Character::CharacterController::DamageType;
using Game::Vehicle::DrivableCar;
using Game::Vehicle::VehicleList;
using Game::Vehicle::VehicleSpecific;
using Game::Vehicle::VehicleStatus;

class VehicleRecorderTest : public vehicles_testing::CarTest {
protected:
    VehicleRecorderTest() {
        interactions = GameObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
        recorder.Attach();
    }

    // A car of `model`, its specific template named so.
    DrivableCar* ModelCar(VehicleList model, Vector3 at) {
        DrivableCar* car = MakeCar("Car", at);
        GameObject* specific = Template("CarModel");
        specific->AddComponent<VehicleSpecific>()->Name = model;
        car->VehicleSpecificPrefab = specific;
        return car;
    }

    // What the hero's get-in sequence leaves on the manager, then one frame.
    void GetIn(DrivableCar* car, bool pullDriverOut = false) {
        interactions->LastDrivableVehicle = car;
        interactions->forceEnter = pullDriverOut;
        interactions->inVehicle = true;
        Frame();
    }
    void GetOut() {
        interactions->inVehicle = false;
        Frame();
    }
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Step();
            recorder.Sample();
        }
    }
    static void Hit(DrivableCar* car, DamageType type, float damage) {
        car->GetVehicleStatus()->OnHit(type, nullptr, damage, Vector3::zero, Vector3::up, 0);
    }

    PlayerInteractionsManager* interactions = nullptr;
    app::VehicleRecorder recorder;
};

TEST(VehicleRecorderScene, ASceneWithoutTheInteractionsManagerRecordsNothing) {
    engine::Runtime runtime;
    app::VehicleRecorder recorder;
    recorder.Attach();
    recorder.Sample();
    EXPECT_FALSE(recorder.attached());
}

TEST_F(VehicleRecorderTest, EachGetInIsAnEntryWithItsModelAndTimes) {
    DrivableCar* alpine = ModelCar(VehicleList::Alpine, Vector3(0, 1, 0));
    DrivableCar* plain = MakeCar("Plain", Vector3(10, 1, 0));
    ASSERT_TRUE(recorder.attached());
    Frame(5);
    GetIn(alpine);
    Frame(10);
    GetOut();
    // Straight from one car into another, as a pull-out is.
    GetIn(plain, true);
    Frame(3);
    const Json report = recorder.ToJson();
    ASSERT_EQ(report["entries"].size(), 2u);
    const Json& first = report["entries"][0];
    EXPECT_EQ(first["model"], "Alpine");
    EXPECT_NEAR(first["left"].get<float>() - first["entered"].get<float>(), 11 * 0.02f, 1e-3f);
    EXPECT_EQ(report["entries"][1]["model"], "None");
    EXPECT_TRUE(report["entries"][1]["left"].is_null()) << "still inside at the end";
    EXPECT_EQ(report["driversPulledOut"], 1);
}

TEST_F(VehicleRecorderTest, DistanceAndSpeedCountOnlyWhileTheHeroDrives) {
    DrivableCar* car = MakeCar();
    Frame(20);
    // Seated but the controller not yet attached (the door still opening): the car is pushed.
    GetIn(car);
    car->MainRigidbody()->SetVelocity(Vector3(0, 0, 10));
    Frame(10);
    EXPECT_EQ(recorder.distance, 0);
    EXPECT_EQ(recorder.topSpeed, 0);
    car->Drive(nullptr);
    const float start = car->transform()->position().z;
    VirtualInput::SetAxis("Vertical", 1);
    Frame(100);
    const float z = car->transform()->position().z - start;
    EXPECT_GT(recorder.distance, 5);
    EXPECT_NEAR(recorder.distance, z, 0.5f) << "a straight run along +Z";
    EXPECT_GT(recorder.topSpeed, 10) << "km/h";
    GetOut();
    const float driven = recorder.distance;
    car->MainRigidbody()->SetVelocity(Vector3(0, 0, 10));
    Frame(20);
    EXPECT_EQ(recorder.distance, driven);
}

// The steer read each frame: from one side to the other is a change, straight or within the dead
// zone keeps the side; steering before the controller is on, or in another car, starts afresh.
TEST_F(VehicleRecorderTest, SteeringChangesCountSideToSideWhileTheHeroDrives) {
    DrivableCar* car = MakeCar("Car", Vector3(0, 1, 0));
    DrivableCar* other = MakeCar("Other", Vector3(10, 1, 0));
    const auto steer = [&](std::initializer_list<float> values) {
        for (float value : values) {
            VirtualInput::SetAxis("Horizontal", value);
            Frame();
        }
    };
    GetIn(car);
    steer({-0.5f, 0.5f});
    EXPECT_EQ(recorder.steeringChanges, 0) << "the controller is not on yet";
    car->Drive(nullptr);
    steer({0.5f, 0, 0.04f, -0.05f, 0.3f, -0.06f, -1, 0.2f});
    EXPECT_EQ(recorder.steeringChanges, 2);
    GetOut();
    steer({-0.5f, 0.5f});
    EXPECT_EQ(recorder.steeringChanges, 2) << "on foot";
    // Right in the first car, then left in the next: each car starts with no side.
    GetIn(other);
    other->Drive(nullptr);
    steer({-0.5f, -0.3f});
    EXPECT_EQ(recorder.steeringChanges, 2);
    EXPECT_EQ(recorder.ToJson()["steeringChanges"], 2);
}

TEST_F(VehicleRecorderTest, CrashesAndDamageCountWhileTheHeroIsInside) {
    DrivableCar* car = MakeCar();
    Hit(car, DamageType::Collision, 10);
    GetIn(car);
    Hit(car, DamageType::Collision, 15);
    Hit(car, DamageType::Bullet, 5);
    Frame();
    EXPECT_EQ(recorder.collisions, 1);
    EXPECT_FLOAT_EQ(recorder.damageTaken, 20);
    GetOut();
    Hit(car, DamageType::Collision, 10);
    EXPECT_EQ(recorder.collisions, 1);
    EXPECT_FLOAT_EQ(recorder.damageTaken, 20);
}

TEST_F(VehicleRecorderTest, AVehicleTheHeroHadBeenInIsAWreckWhenItDies) {
    DrivableCar* left = MakeCar("Left", Vector3(0, 1, 0));
    DrivableCar* never = MakeCar("Never", Vector3(10, 1, 0));
    DrivableCar* twice = MakeCar("Twice", Vector3(20, 1, 0));
    GetIn(left);
    GetOut();
    GetIn(twice);
    GetOut();
    GetIn(twice);
    GetOut();
    never->GetVehicleStatus()->Die();
    EXPECT_EQ(recorder.wrecks, 0);
    // After the hero got out, as a burning car explodes.
    left->GetVehicleStatus()->Die();
    twice->GetVehicleStatus()->Die();
    Frame();
    EXPECT_EQ(recorder.wrecks, 2) << "each vehicle once, however often the hero got in";
    EXPECT_EQ(recorder.ToJson()["wrecks"], 2);
}

}  // namespace
