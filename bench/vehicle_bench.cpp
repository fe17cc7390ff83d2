// The cars' physics on a flat ground: a step (one 0.02 s frame) of one car the hero would drive,
// its controller pulling, steering round a wide circle and shifting gears, and of 30 parked cars
// standing idle; the driven car against Bullet's own ray-cast vehicle of the physics bench, driven
// round the same circle, in turns so that the machine's load falls on both alike
// (`engine_over_bullet`); and the allocations of a steady step, which must be none.
#include "bench/bullet_ray_car.h"
#include "bench/measure_steps.h"
#include "core/point_sound_manager.h"
#include "core/pool_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "vehicles/drivable_vehicle.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

using namespace engine;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PoolManager;
using Game::Vehicle::DrivableVehicle;

constexpr const char* kCarTemplate = "Vehicles/Alpine";
constexpr double kStep = 0.02;
constexpr int kParked = 30;
constexpr int kWarmSteps = 300;
// A steady turn: a quarter of the stick, at full throttle.
constexpr float kSteer = 0.25f, kThrottle = 1;
constexpr float kGround = 600;

// Cars from the template, on a ground slab, in a runtime of their own.
struct CarWorld {
    Runtime runtime;
    DrivableVehicle* driven = nullptr;

    // `parked` idle cars in a row of bays; with `drive`, one more car the controls drive.
    CarWorld(int parked, bool drive) {
        Debug::SetConsoleEnabled(false);
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(LayerMask::NameToLayer("Terrain"));
        ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->SetSize(Vector3(kGround, 1, kGround));
        VirtualInput::RegisterAxis("Horizontal");
        VirtualInput::RegisterAxis("Vertical");
        GameObject* car = Resources::Load<GameObject>(kCarTemplate);
        if (!car) throw std::runtime_error(std::string("vehicle bench: no template ") + kCarTemplate);
        // As the game's pools do, every copy the step takes is made when the pools wake, so that
        // no pool fills up in the middle of the measured steps; the sounds of the gear shifts
        // play at the car, as in the game.
        const auto* body = car->GetComponent<DrivableVehicle>();
        GameObject* holder = GameObject::Create("Managers");
        holder->SetActive(false);
        auto* pools = holder->AddComponent<PoolManager>();
        auto* sounds = holder->AddComponent<PointSoundManager>();
        sounds->pointSound = Resources::Load<GameObject>("Sounds/PointSound");
        sounds->SamplePointSound3D = Resources::Load<GameObject>("Sounds/PointSound3D");
        pools->PreparedPools = {{car, parked + 2},
                                {body->VehicleControllerPrefab, 2},
                                {body->VehicleSpecificPrefab, 2},
                                {sounds->pointSound, 4},
                                {sounds->SamplePointSound3D, 4}};
        holder->SetActive(true);
        runtime.Frame(kStep);
        for (int i = 0; i < parked; ++i) {
            pools->GetFromPool(car, Vector3(-100 + 3.0f * static_cast<float>(i), 0.5f, -200), Quaternion::identity);
        }
        runtime.Frame(kStep);
        if (!drive) return;
        driven = pools->GetFromPool(car, Vector3(0, 0.5f, 0), Quaternion::identity)->GetComponent<DrivableVehicle>();
        runtime.Frame(kStep);
        driven->Drive(nullptr);
        VirtualInput::SetAxis("Horizontal", kSteer);
        VirtualInput::SetAxis("Vertical", kThrottle);
    }

    void Step() { runtime.Frame(kStep); }
};

// Bullet alone: the physics bench's ray-cast car on the same ground, round the same circle.
struct BulletCar : bench::BulletWorld {
    btBoxShape groundShape{btVector3(kGround / 2, 0.5f, kGround / 2)};
    btCollisionObject groundObject;
    bench::BulletRayCar car{world, Vector3(0, 0.5f, 0), 1400, bench::kWheelCorners};

    BulletCar() {
        world.setGravity(btVector3(0, -9.81f, 0));
        groundObject.setCollisionShape(&groundShape);
        groundObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(&groundObject, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    ~BulletCar() {
        world.removeRigidBody(&car.chassis());
        world.removeCollisionObject(&groundObject);
    }

    // The car controller's wheel torque at full throttle (30000 over four wheels, per second of
    // step) and its steering (30° at a full stick).
    void Step() {
        car.Update(static_cast<float>(kThrottle * 30000 / 4 * kStep), 0, kSteer * 30, static_cast<float>(kStep));
        world.stepSimulation(static_cast<btScalar>(kStep), 0);
    }
};

void BM_DrivenCarStep(benchmark::State& state) {
    CarWorld world(0, true);
    bench::MeasureSteps(state, kWarmSteps, [&] { world.Step(); });
    state.counters["kmh"] = world.driven->Speed();
}
BENCHMARK(BM_DrivenCarStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_ParkedCarsStep(benchmark::State& state) {
    CarWorld world(kParked, false);
    bench::MeasureSteps(state, kWarmSteps, [&] { world.Step(); });
}
BENCHMARK(BM_ParkedCarsStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_DrivenCarOverBullet(benchmark::State& state) {
    CarWorld engine(0, true);
    BulletCar bullet;
    bench::MeasureStepRatio(state, kWarmSteps, "engine_over_bullet", engine, bullet);
}
BENCHMARK(BM_DrivenCarOverBullet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
