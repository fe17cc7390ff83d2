// Bullet driven directly, for the benches that hold the engine against it: a dynamics world, and
// a car on four wheel rays (Bullet's ray-cast vehicle) built as the engine builds its wheel
// colliders, whose rays skip their own chassis.
#pragma once

#include "platform/math.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <span>

namespace bench {

// Where a 1.8 × 4 car's wheels stand from its origin, front pair first.
inline const engine::Vector3 kWheelCorners[] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};

struct BulletWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

class CarRays final : public btVehicleRaycaster {
public:
    CarRays(btCollisionWorld& world, const btCollisionObject& chassis) : world(world), chassis(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback final : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject& skip) : ClosestRayResultCallback(a, b), skip(skip) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != &skip; }
            const btCollisionObject& skip;
        } callback(from, to, chassis);
        world.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

private:
    btCollisionWorld& world;
    const btCollisionObject& chassis;
};

// A 1.8 × 0.8 × 4 chassis of `mass` whose wheels (radius 0.35, suspension 0.3) stand at
// `wheelCorners` from the car's origin, which starts at `start`.
class BulletRayCar {
public:
    BulletRayCar(btDiscreteDynamicsWorld& world, engine::Vector3 start, float mass, std::span<const engine::Vector3> wheelCorners) {
        box = std::make_unique<btBoxShape>(btVector3(0.9f, 0.4f, 2));
        compound = std::make_unique<btCompoundShape>(false);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), box.get());
        btVector3 inertia;
        compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(start.x, start.y - 0.3f, start.z));
        body = std::make_unique<btRigidBody>(info);
        body->setSleepingThresholds(0.1f, 0.1f);
        world.addRigidBody(body.get());
        rays = std::make_unique<CarRays>(world, *body);
        btRaycastVehicle::btVehicleTuning tuning;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), rays.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        for (const engine::Vector3& corner : wheelCorners) {
            btWheelInfo& wheel = vehicle->addWheel(btVector3(corner.x, corner.y + 0.3f, corner.z), btVector3(0, -1, 0),
                                                   btVector3(-1, 0, 0), 0.15f, 0.35f, tuning, false);
            wheel.m_suspensionStiffness = 35000.0f / mass;
            wheel.m_wheelsDampingCompression = wheel.m_wheelsDampingRelaxation = 4500.0f / mass;
            wheel.m_frictionSlip = 1;
            wheel.m_maxSuspensionForce = 1e9f;
            wheel.m_rollInfluence = 1;
            wheel.m_maxSuspensionTravelCm = 30;
        }
    }

    // One step of the wheels: `motor` and `brake` are torques on each wheel, `steer` degrees on
    // the first two.
    void Update(float motor, float brake, float steer, float step) {
        for (int w = 0; w < vehicle->getNumWheels(); ++w) {
            vehicle->applyEngineForce(motor / 0.35f, w);
            vehicle->setBrake(brake / 0.35f * step, w);
            if (w < 2) vehicle->setSteeringValue(btRadians(-steer), w);
        }
        vehicle->updateVehicle(step);
    }

    btRigidBody& chassis() { return *body; }

private:
    std::unique_ptr<btBoxShape> box;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<CarRays> rays;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

}  // namespace bench
