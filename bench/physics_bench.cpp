// The physics step of a city-sized world through the engine, against Bullet driven directly on
// the same world, and the allocations of a steady step and of steady queries.
//
// The city: 1600 box buildings on a 40 × 40 grid of blocks, a ground slab, 30 cars on four wheel
// rays driving down the streets, and 40 walkers (upright capsules) walking across them.
#include "bench/bullet_ray_car.h"
#include "bench/measure_steps.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include "platform/allocations.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

// Bullet's own allocator goes around operator new; it is counted here.
std::atomic<long> bulletAllocations{0};

// Readings only mean something as differences: the benchmarks take one after warming up and
// subtract it at the end, so what building the city allocated drops out.
long Allocations() { return static_cast<long>(engine::AllocationCount()) + bulletAllocations.load(); }

// Each request counts as one whatever its size, and a free takes nothing back, so a buffer
// released and requested again within a step still shows.
void* CountedBulletAlloc(std::size_t size) {
    ++bulletAllocations;
    return std::malloc(size);
}
void CountedBulletFree(void* p) { std::free(p); }

}  // namespace


namespace {

using namespace engine;

constexpr int kGrid = 40;
// Blocks are 25 apart and buildings 15 wide, which leaves streets 10 wide; the whole grid spans
// 1000 units each way.
constexpr float kBlock = 25;
constexpr float kBuilding = 15;
constexpr int kCars = 30;
constexpr int kWalkers = 40;
// 50 steps make a second, so the 150 steps of one driving phase are three seconds.
constexpr float kStep = 0.02f;
constexpr float kMotor = 400;
constexpr float kBrake = 3000;
// Cars drive for three seconds, then brake for three, so they stay in town.
bool Driving(long step) { return (step / 150) % 2 == 0; }
using bench::kWheelCorners;

// Heights run from 10 to 39 and depend on the indices alone, so both cities get identical
// buildings: block (1, 2) gives 7 + 26 = 33, 33 % 30 = 3, a height of 13.
float BuildingHeight(int i, int j) { return 10.0f + static_cast<float>((i * 7 + j * 13) % 30); }
// Half the height as y stands the building's base on y = 0, the top of the ground slab. Block 20
// is centred on 0 and reaches from -7.5 to 7.5, so the middle of the next street lies at 12.5,
// half a block on.
Vector3 BuildingCentre(int i, int j) {
    return Vector3((static_cast<float>(i) - kGrid / 2) * kBlock, BuildingHeight(i, j) / 2, (static_cast<float>(j) - kGrid / 2) * kBlock);
}
// Streets run between the blocks, at half-block offsets.
Vector3 CarStart(int n) { return Vector3((static_cast<float>(n % 15) - 7.5f) * kBlock * 2, 1.0f, (static_cast<float>(n / 15) - 0.5f) * 300); }
// Two rows of twenty, one walker per block. The added half block puts x in the middle of a street:
// walker 0 starts at -250 + 12.5 = -237.5. At y = 1 a capsule 1.8 tall begins 0.1 above the ground
// and settles during the warm-up.
Vector3 WalkerStart(int n) { return Vector3((static_cast<float>(n % 20) - 10) * kBlock + kBlock / 2, 1.0f, static_cast<float>(n / 20) * 40 + kBlock / 2 + 0.5f); }
Vector3 WalkerVelocity(int n) { return Vector3(n % 2 ? 1.4f : -1.4f, 0, 0); }

// ---- Through the engine ----

struct EngineCity {
    Runtime runtime;
    // Index n here must stay the n of WalkerVelocity, since Step pairs them by position.
    std::vector<Rigidbody*> walkers;
    std::vector<WheelCollider*> wheels;
    long steps = 0;

    EngineCity() {
        Debug::SetConsoleEnabled(false);
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->SetSize(Vector3(kGrid * kBlock + 200, 1, kGrid * kBlock + 200));
        for (int i = 0; i < kGrid; ++i) {
            for (int j = 0; j < kGrid; ++j) {
                GameObject* b = GameObject::Create("Building");
                b->transform()->SetPosition(BuildingCentre(i, j));
                b->AddComponent<BoxCollider>()->SetSize(Vector3(kBuilding, BuildingHeight(i, j), kBuilding));
            }
        }
        for (int n = 0; n < kCars; ++n) {
            GameObject* car = GameObject::Create("Car");
            // CarStart gives the centre line of a block, so the half block moves the car into the
            // street beside it: car 0 goes from x = -375 to -362.5. BulletCity adds the same
            // offset.
            car->transform()->SetPosition(CarStart(n) + Vector3(kBlock / 2, 0, 0));
            car->AddComponent<BoxCollider>()->SetSize(Vector3(1.8f, 0.8f, 4));
            auto* body = car->AddComponent<Rigidbody>();
            body->SetMass(1500);
            body->SetCenterOfMass(Vector3(0, -0.3f, 0));
            for (const Vector3& corner : kWheelCorners) {
                GameObject* w = GameObject::Create("Wheel", car->transform());
                w->transform()->SetLocalPosition(corner);
                auto* wheel = w->AddComponent<WheelCollider>();
                wheel->SetRadius(0.35f);
                wheel->SetSuspensionDistance(0.3f);
                wheels.push_back(wheel);
            }
        }
        for (int n = 0; n < kWalkers; ++n) {
            GameObject* walker = GameObject::Create("Walker");
            walker->transform()->SetPosition(WalkerStart(n));
            auto* capsule = walker->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.3f);
            capsule->SetHeight(1.8f);
            auto* body = walker->AddComponent<Rigidbody>();
            body->SetMass(70);
            // Without this the capsules would topple; the Bullet city gets the same with an
            // angular factor of 0.
            body->SetConstraints(FreezeRotation);
            walkers.push_back(body);
        }
    }

    void Step() {
        for (int n = 0; n < kWalkers; ++n) {
            const Vector3 v = walkers[static_cast<std::size_t>(n)]->velocity();
            const Vector3 walk = WalkerVelocity(n);
            // Only the horizontal speed is imposed, anew each step because contacts and friction
            // would change it. The vertical speed is passed through so that gravity and the ground
            // still act on the walker.
            walkers[static_cast<std::size_t>(n)]->SetVelocity(Vector3(walk.x, v.y, walk.z));
        }
        // The count includes the warm-up: after 100 warm steps the measured ones begin in the
        // driving phase, and the brakes come on at step 150.
        const bool driving = Driving(steps++);
        for (WheelCollider* wheel : wheels) {
            wheel->SetMotorTorque(driving ? kMotor : 0);
            wheel->SetBrakeTorque(driving ? 0 : kBrake);
        }
        Physics::Simulate(kStep);
    }
};

// ---- Bullet alone, the same world ----

struct BulletCity : bench::BulletWorld {
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    long steps = 0;
    std::vector<std::unique_ptr<bench::BulletRayCar>> cars;
    std::vector<btRigidBody*> walkers;

    BulletCity() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet would otherwise recompute the bounds of every object each step, the buildings
        // included, though they never move.
        world.setForceUpdateAllAabbs(false);
        AddStatic(btVector3((kGrid * kBlock + 200) / 2, 0.5f, (kGrid * kBlock + 200) / 2), btVector3(0, -0.5f, 0));
        for (int i = 0; i < kGrid; ++i) {
            for (int j = 0; j < kGrid; ++j) {
                const Vector3 c = BuildingCentre(i, j);
                // Bullet's box takes half extents where the engine's SetSize takes the full size,
                // hence the halves.
                AddStatic(btVector3(kBuilding / 2, BuildingHeight(i, j) / 2, kBuilding / 2), btVector3(c.x, c.y, c.z));
            }
        }
        for (int n = 0; n < kCars; ++n) {
            cars.push_back(std::make_unique<bench::BulletRayCar>(world, CarStart(n) + Vector3(kBlock / 2, 0, 0), 1500.0f, kWheelCorners));
        }
        for (int n = 0; n < kWalkers; ++n) {
            // Bullet's capsule height is the distance between the centres of its two caps: 1.2 + 2
            // × 0.3 gives the 1.8 set on the engine's walkers.
            auto capsule = std::make_unique<btCapsuleShape>(0.3f, 1.2f);
            auto compound = std::make_unique<btCompoundShape>(false);
            compound->addChildShape(btTransform::getIdentity(), capsule.get());
            btVector3 inertia;
            compound->calculateLocalInertia(70, inertia);
            const Vector3 start = WalkerStart(n);
            // There is no motion state to read a start position from, so it is set in the
            // construction info below.
            btRigidBody::btRigidBodyConstructionInfo info(70, nullptr, compound.get(), inertia);
            info.m_startWorldTransform.setOrigin(btVector3(start.x, start.y, start.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setAngularFactor(0);
            body->setSleepingThresholds(0.1f, 0.1f);
            world.addRigidBody(body.get());
            walkers.push_back(body.get());
            // The compound keeps a plain pointer to its child shape and the body one to the
            // compound, so both shapes must be stored here; moving a unique_ptr leaves the shape's
            // address unchanged.
            shapes.push_back(std::move(capsule));
            shapes.push_back(std::move(compound));
            bodies.push_back(std::move(body));
        }
    }

    void AddStatic(const btVector3& half, const btVector3& at) {
        auto shape = std::make_unique<btBoxShape>(half);
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // A new collision object counts as active, and active objects have their bounds refreshed
        // every step even with the forced update off.
        object->setActivationState(ISLAND_SLEEPING);
        // Leaving the static group out of the mask keeps the broadphase from pairing the buildings
        // with the slab they stand on.
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        shapes.push_back(std::move(shape));
        statics.push_back(std::move(object));
    }

    void Step() {
        for (int n = 0; n < kWalkers; ++n) {
            btRigidBody* walker = walkers[static_cast<std::size_t>(n)];
            const Vector3 walk = WalkerVelocity(n);
            walker->setLinearVelocity(btVector3(walk.x, walker->getLinearVelocity().y(), walk.z));
            // Setting a velocity does not wake a sleeping body in Bullet, so a walker that had
            // come to rest would otherwise stay put.
            walker->activate(true);
        }
        const bool driving = Driving(steps++);
        for (auto& car : cars) car->Update(driving ? kMotor : 0, driving ? 0 : kBrake, 0, kStep);
        // Zero substeps makes Bullet advance by exactly kStep in one go, with no fixed-step
        // accumulator or interpolation, so one call is one step as in the engine's city.
        world.stepSimulation(kStep, 0);
    }
};

constexpr int kWarmSteps = 100;

// One steady step of a city world, and the allocations it makes.
template <class City>
void BM_Step(benchmark::State& state) {
    // The library may call this function several times with growing iteration counts, and each
    // call builds and warms a fresh city. That work lies outside the state loop and is not timed.
    City city;
    for (int i = 0; i < kWarmSteps; ++i) city.Step();
    const long before = Allocations();
    long steps = 0;
    for (auto _ : state) {
        city.Step();
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(Allocations() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_Step<EngineCity>)->Name("BM_EngineStep")->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Step<BulletCity>)->Name("BM_BulletStep")->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The engine's step over Bullet's, `engine_over_bullet`.
void BM_StepRatio(benchmark::State& state) {
    EngineCity engine;
    BulletCity bullet;
    bench::MeasureStepRatio(state, kWarmSteps, "engine_over_bullet", engine, bullet);
}
// One iteration is 50 steps of each city, so the reported time covers 100 steps; the ratio is in
// the counter.
BENCHMARK(BM_StepRatio)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// The queries the game makes every frame, after their scratch space has grown.
void BM_SteadyQueries(benchmark::State& state) {
    // The city is not stepped again after warming up, so all rounds query the same motionless
    // world.
    EngineCity city;
    for (int i = 0; i < kWarmSteps; ++i) city.Step();
    RaycastHit hits[10];
    Collider* found[16];
    auto queries = [&](int n) {
        const Vector3 at = WalkerStart(n % kWalkers) + Vector3(0, 1, 0);
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(at, Vector3::down, hit, 10));
        benchmark::DoNotOptimize(Physics::Raycast(at, Vector3(1, 0, 0.3f), hit, 200));
        benchmark::DoNotOptimize(Physics::RaycastNonAlloc(at, Vector3(0.3f, -0.1f, 1), hits, 500));
        benchmark::DoNotOptimize(Physics::Linecast(at, at + Vector3(30, 0, 30), hit));
        benchmark::DoNotOptimize(Physics::SphereCast(at, 0.5f, Vector3::forward, hit, 50));
        benchmark::DoNotOptimize(Physics::SphereCastNonAlloc(at, 0.5f, Vector3::right, hits, 50));
        benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(at, 12, found));
        benchmark::DoNotOptimize(Physics::CheckBox(at, Vector3(8, 2, 8), Quaternion::Euler(0, 30, 0)));
        benchmark::DoNotOptimize(Physics::CheckCapsule(at, at + Vector3(0, 2, 0), 0.4f));
    };
    // 200 rounds visit each of the 40 start points five times. The measured rounds start again at
    // n = 0 and so repeat queries already made, which need no larger buffers than before.
    for (int n = 0; n < 200; ++n) queries(n);
    const long before = Allocations();
    long rounds = 0;
    int n = 0;
    for (auto _ : state) {
        queries(n++);
        ++rounds;
    }
    state.counters["allocs_per_round"] = static_cast<double>(Allocations() - before) / static_cast<double>(rounds);
}
BENCHMARK(BM_SteadyQueries)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // This must come before the first Bullet object is made, or memory taken from the default
    // allocator would be released through the counted one, and early requests would be missed.
    btAlignedAllocSetCustom(&CountedBulletAlloc, &CountedBulletFree);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
