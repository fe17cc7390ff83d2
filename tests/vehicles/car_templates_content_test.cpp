// The city's car templates load with what the car code relies on: the controller that drives
// them, the points the hero and the seated drivers use, the wheels, the damage, the wreck and the
// door model with its driver poses; and each of them, taken from a pool and driven on a flat
// ground, moves forward on its wheels and stays on them.
#include "combat/explosion.h"
#include "core/point_sound_manager.h"
#include "core/pool_manager.h"
#include "hero/water_sensor.h"
#include "platform/allocations.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/physics_test_support.h"
#include "platform/temp_folder.h"
#include "vehicles/car_controller.h"
#include "vehicles/car_model.h"
#include "vehicles/destroyed_car.h"
#include "vehicles/drivable_car.h"
#include "vehicles/simple_wheel_controller.h"
#include "vehicles/steering_wheels.h"
#include "vehicles/vehicle_sound.h"
#include "vehicles/vehicle_source.h"
#include "vehicles/vehicle_status.h"

#include <set>
#include <string>

using namespace engine;
using namespace Game::Vehicle;

namespace {

struct CarRow {
    const char* name;
    VehicleList model;
};

void PrintTo(const CarRow& row, std::ostream* out) { *out << row.name; }

const CarRow kCars[] = {
    {"Alpine", VehicleList::Alpine},       {"Van", VehicleList::Van},       {"Universal", VehicleList::Universal},
    {"Taxi", VehicleList::Taxi},           {"Ambulance", VehicleList::Ambulance}, {"Police", VehicleList::Police},
    {"SkyRay", VehicleList::SkyRay},       {"Arancione", VehicleList::Arancione}, {"Cervo", VehicleList::Cervo},
};

GameObject* LoadCar(const CarRow& row) { return Resources::Load<GameObject>(std::string("Vehicles/") + row.name); }

// The driver poses bend the humanoid bones that every body shares.
void ExpectDriverPose(const Transform* pose, const char* what) {
    ASSERT_NE(pose, nullptr) << what;
    const Transform* hips = pose->Find("metarig/hips");
    ASSERT_NE(hips, nullptr) << what;
    EXPECT_NE(hips->Find("thigh.L/shin.L"), nullptr) << what;
    EXPECT_NE(hips->Find("spine/chest/neck"), nullptr) << what;
}

class CarTemplate : public ::testing::TestWithParam<CarRow> {};

TEST_P(CarTemplate, CarriesWhatTheCarCodeReadsFromIt) {
    const CarRow row = GetParam();
    const TestDataFolder data;
    Runtime runtime;
    GameObject* prefab = LoadCar(row);
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->layer(), LayerMask::NameToLayer("BigDynamic"));
    auto* car = prefab->GetComponent<DrivableCar>();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(prefab->GetComponent<Rigidbody>(), nullptr);
    EXPECT_GT(prefab->GetComponent<Rigidbody>()->mass(), 0);
    EXPECT_GT(car->MaxSpeed, 0);
    EXPECT_GT(car->Acceleration, 0);
    EXPECT_GT(car->ExitLeftMinDistance, 0);
    EXPECT_GT(car->ExitRightMinDistance, 0);
    ASSERT_TRUE(car->SimpleModel && car->VehicleSubstrateColider && car->Wheels && car->WaterSensor);
    EXPECT_NE(car->VehicleSubstrateColider->GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(car->WaterSensor->GetComponent<Collider>()->isTrigger());

    // The points, by the indices the drivers and the hero read.
    const auto& points = car->VehiclePoints;
    EXPECT_TRUE(points.CenterOfMass && points.DriverPosition && points.TrafficDriverPosition && points.JumpOutPosition);
    ASSERT_GE(points.EnterFromPositions.size(), 5u);
    for (const auto& point : points.EnterFromPositions) EXPECT_TRUE(point);
    EXPECT_LT(points.EnterFromPositions[0]->localPosition().x, 0) << "the main door is the driver's, on the left";

    // Four wheels, each with its controller and model, and the front pair steering.
    const auto wheels = prefab->GetComponentsInChildren<WheelCollider>(true);
    ASSERT_EQ(wheels.size(), 4u);
    for (const WheelCollider* wheel : wheels) {
        const auto* controller = wheel->GetComponent<SimpleWheelController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->WheelModel);
        EXPECT_GT(wheel->radius(), 0);
    }
    const auto* steering = prefab->GetComponentInChildren<SteeringWheels>(true);
    ASSERT_NE(steering, nullptr);
    ASSERT_EQ(steering->Wheels.size(), 2u);
    for (const auto& wheel : steering->Wheels) EXPECT_GT(wheel->transform()->localPosition().z, 0);

    const auto* source = prefab->GetComponentInChildren<VehicleSource>(true);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(source->GetComponent<BoxCollider>()->isTrigger());

    // Damage: smoke for each state, the wreck with its loose wheels and the blast.
    const auto* status = prefab->GetComponentInChildren<VehicleStatus>(true);
    ASSERT_NE(status, nullptr);
    EXPECT_NE(status->GetComponent<BoxCollider>(), nullptr);
    EXPECT_GT(status->Health.Max, 0);
    EXPECT_TRUE(status->SmokePoint);
    std::set<SmokeState> smokes;
    for (const Smoke& smoke : status->CarSmokes) {
        EXPECT_TRUE(smoke.SmokeParticle);
        smokes.insert(smoke.SmokeState);
    }
    EXPECT_EQ(smokes, (std::set<SmokeState>{SmokeState::Low, SmokeState::Medium, SmokeState::Critical}));
    ASSERT_TRUE(status->DestroyReplace && status->Explosion);
    const auto* wreck = status->DestroyReplace->GetComponent<DestroyedCar>();
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->LeftWheels.size(), 2u);
    EXPECT_EQ(wreck->RightWheels.size(), 2u);
    EXPECT_NE(status->Explosion->GetComponent<Game::Effects::Explosion>(), nullptr);

    // The engine clips, the controller and the door model.
    ASSERT_TRUE(car->SoundsPrefab);
    const auto* sounds = car->SoundsPrefab->GetComponent<VehicleSound>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->EngineSounds.size(), 6u);
    EXPECT_TRUE(sounds->GearShiftSound);

    ASSERT_TRUE(car->VehicleControllerPrefab);
    const auto* controller = car->VehicleControllerPrefab->GetComponent<CarController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->CameraModeType, ::Type::ThirdPersonVehicle);
    EXPECT_EQ(controller->ConfigName, "Default");
    EXPECT_TRUE(controller->EngineAudioSource && controller->BrakeAudioSource);
    EXPECT_NE(controller->EngineAudioSource.Get(), controller->BrakeAudioSource.Get());
    EXPECT_TRUE(controller->ScratchParticles);

    ASSERT_TRUE(car->VehicleSpecificPrefab);
    const auto* specific = car->VehicleSpecificPrefab->GetComponent<CarSpecific>();
    ASSERT_NE(specific, nullptr);
    EXPECT_EQ(specific->Name, row.model);
    EXPECT_FLOAT_EQ(specific->GetOutAnimationTime, 3);
    ASSERT_TRUE(specific->CarAnimator);
    EXPECT_NE(specific->CarAnimator->runtimeAnimatorController(), nullptr);
    EXPECT_FALSE(specific->Taillights.empty());
    for (const auto& light : specific->Taillights) EXPECT_FALSE(light->activeSelf()) << "brake lights start off";
    EXPECT_EQ(specific->EngineSounds.size(), 6u);
    EXPECT_TRUE(specific->BrakeSound && specific->GearShiftSound);
    ExpectDriverPose(specific->Skeleton.Get(), "Skeleton");
    ExpectDriverPose(specific->SkeletonDead.Get(), "SkeletonDead");
}

// Models that quests and achievements tell apart have templates of their own.
TEST(CarTemplates, EachModelHasItsOwnNameAndDoorModel) {
    const TestDataFolder data;
    Runtime runtime;
    std::set<std::string> names, doors;
    for (const CarRow& row : kCars) {
        GameObject* prefab = LoadCar(row);
        ASSERT_NE(prefab, nullptr) << row.name;
        names.insert(prefab->name());
        doors.insert(prefab->GetComponent<DrivableCar>()->VehicleSpecificPrefab->name());
    }
    EXPECT_EQ(names.size(), std::size(kCars));
    EXPECT_EQ(doors.size(), std::size(kCars));
}

INSTANTIATE_TEST_SUITE_P(Cars, CarTemplate, ::testing::ValuesIn(kCars),
                         [](const ::testing::TestParamInfo<CarRow>& info) { return std::string(info.param.name); });

// A car from its pool on a flat ground, driven by its own controller template.
class CarTemplateDrive : public engine::testing::PhysicsTest, public ::testing::WithParamInterface<CarRow> {
protected:
    CarTemplateDrive() {
        pools = GameObject::Create("Pools")->AddComponent<Game::GlobalComponent::PoolManager>();
        // The knocks and gear changes have somewhere to go.
        GameObject::Create("Sounds")->AddComponent<Game::GlobalComponent::PointSoundManager>();
        VirtualInput::RegisterAxis("Horizontal");
        VirtualInput::RegisterAxis("Vertical");
        // The city's ground is terrain, which knocks no sound out of a car standing on it.
        Box("Ground", Vector3(0, -0.5f, 0), Vector3(600, 1, 600))->gameObject()->SetLayer(LayerMask::NameToLayer("Terrain"));
    }
    ~CarTemplateDrive() override {
        VirtualInput::UnregisterAxis("Horizontal");
        VirtualInput::UnregisterAxis("Vertical");
    }

    DrivableCar* Spawn(Vector3 at = Vector3::zero) {
        GameObject* copy = pools->GetFromPool(LoadCar(GetParam()), at, Quaternion::identity);
        return copy ? copy->GetComponent<DrivableCar>() : nullptr;
    }

    const TestDataFolder data;
    Game::GlobalComponent::PoolManager* pools = nullptr;
};

TEST_P(CarTemplateDrive, ParksOnItsBaseThenDrivesForwardOnItsWheelsAndStaysUpright) {
    DrivableCar* car = Spawn();
    ASSERT_NE(car, nullptr);
    Step(50);
    const Vector3 parked = car->transform()->position();
    EXPECT_NEAR(parked.y, 0, 0.05f) << "a parked car stands on its base";
    EXPECT_NEAR(parked.z, 0, 0.05f) << "and does not roll";

    car->Drive(nullptr);
    ASSERT_NE(car->Controller(), nullptr);
    EXPECT_TRUE(car->Wheels->activeSelf());
    EXPECT_FALSE(car->VehicleSubstrateColider->activeSelf());
    EXPECT_FALSE(car->SimpleModel->activeSelf());
    VirtualInput::SetAxis("Vertical", 1);
    Step(150);
    const Transform* body = car->transform();
    EXPECT_GT(body->position().z, 8) << "three seconds of full throttle";
    EXPECT_NEAR(body->position().x, 0, 1.0f) << "straight ahead";
    EXPECT_GT(body->up().y, 0.95f) << "on its wheels";
    EXPECT_GT(car->Speed(), 20) << "km/h";
    EXPECT_TRUE(car->OnGround);

    // Full reverse throttle brakes: the brake lights come on.
    VirtualInput::SetAxis("Vertical", -1);
    Step(5);
    const auto* specific = dynamic_cast<CarSpecific*>(car->Controller()->VehicleSpecific.Get());
    ASSERT_NE(specific, nullptr);
    EXPECT_TRUE(specific->Taillights.front()->activeSelf());
    Step(250);
    EXPECT_LT(car->Speed(), 5) << "it stops";
    EXPECT_GT(body->up().y, 0.95f);
}

// Standing parked, and driven once the controller has settled in, a car allocates nothing in a step.
TEST_P(CarTemplateDrive, ParkedAndDrivenStepsAllocateNothing) {
    DrivableCar* car = Spawn();
    ASSERT_NE(car, nullptr);
    Step(20);
    std::uint64_t before = AllocationCount();
    Step(50);
    EXPECT_EQ(AllocationCount() - before, 0u) << "parked";
    car->Drive(nullptr);
    VirtualInput::SetAxis("Vertical", 1);
    VirtualInput::SetAxis("Horizontal", 0.3f);
    Step(100);
    before = AllocationCount();
    Step(60);
    EXPECT_EQ(AllocationCount() - before, 0u) << "driven";
}

// Round tight and wide turns at town speeds, then braking hard in a turn: the body keeps within a
// few degrees of upright and all four wheels on the ground, which the pull needs.
TEST_P(CarTemplateDrive, KeepsUprightOnFourWheelsThroughTurnsAndBraking) {
    DrivableCar* car = Spawn();
    ASSERT_NE(car, nullptr);
    Step(50);
    car->Drive(nullptr);
    std::vector<WheelCollider*> wheels;
    car->gameObject()->GetComponentsInChildren(wheels);
    ASSERT_EQ(wheels.size(), 4u);
    const Transform* body = car->transform();
    float worstTilt = 0;
    int stepsOffTheGround = 0;
    auto drive = [&](float steer, float throttle, float holdKmh, int steps) {
        VirtualInput::SetAxis("Horizontal", steer);
        for (int i = 0; i < steps; ++i) {
            VirtualInput::SetAxis("Vertical", holdKmh > 0 && car->Speed() > holdKmh ? 0 : throttle);
            Step(1);
            worstTilt = std::max(worstTilt, Vector3::Angle(body->up(), Vector3::up));
            for (const WheelCollider* wheel : wheels) stepsOffTheGround += wheel->isGrounded() ? 0 : 1;
        }
    };
    const struct {
        float steer, throttle, holdKmh;
        int steps;
    } legs[] = {{0, 1, 40, 200}, {1, 1, 25, 250}, {-0.6f, 1, 35, 250}, {0.3f, 1, 35, 200}, {0.5f, -1, 0, 150}};
    for (const auto& leg : legs) drive(leg.steer, leg.throttle, leg.holdKmh, leg.steps);
    EXPECT_LT(worstTilt, 5) << "degrees off upright";
    EXPECT_EQ(stepsOffTheGround, 0) << "wheel steps off the ground";
    EXPECT_LT(car->Speed(), 5) << "and the brakes stopped it";
}

INSTANTIATE_TEST_SUITE_P(Cars, CarTemplateDrive, ::testing::ValuesIn(kCars),
                         [](const ::testing::TestParamInfo<CarRow>& info) { return std::string(info.param.name); });

}  // namespace
