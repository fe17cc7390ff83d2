/*
 * Casts a vehicle's wheel rays and adds the springs' preload before the tyre friction is worked
 * out. castRay sends a filtering callback through RayTest, fills in Bullet's result and records
 * the collider under each wheel in `ground`. The slot comes from the counter `next`, so StartStep
 * must run before each round of rays, and the rays must come in wheel order.
 */
#include "platform/src/physics/vehicle.h"

#include "platform/physics.h"
#include "platform/src/physics/physics_world.h"
#include "platform/src/physics/ray_test.h"

#include <algorithm>

namespace engine::detail {

namespace {

// The nearest solid hit that is not the car itself.
class WheelRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
        : ClosestRayResultCallback(from, to), chassis(chassis) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &chassis) return false;
        // The user pointer is a ColliderProxy only under this index, so it is checked before the
        // cast. Other objects are accepted as they are.
        if (object->getUserIndex() == kColliderObject) {
            const auto* collider = static_cast<const ColliderProxy*>(object->getUserPointer());
            if (collider->trigger) return false;
            if (!LayerMask::Contains(Physics::DefaultRaycastLayers, collider->collider->gameObject()->layer())) return false;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        // Overwritten by each reported hit: the base class narrows the fraction, so a later report
        // is a nearer one and the last is the nearest.
        hit = PhysicsWorld::ColliderOf(result.m_collisionObject, child);
        return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }

    ColliderProxy* hit = nullptr;

private:
    const btCollisionObject& chassis;
};

}  // namespace

void* WheelRays::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRayCallback callback(from, to, chassis);
    RayTest(world, from, to, callback);
    Collider* hit = nullptr;
    void* object = nullptr;
    if (callback.hasHit()) {
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        object = const_cast<btCollisionObject*>(callback.m_collisionObject);
        hit = callback.hit ? callback.hit->collider : nullptr;
    }
    // Written on a miss too, as null, so a wheel in the air does not keep its former collider. The
    // counter moves on either way to stay in line with the wheels.
    if (next < ground.size()) ground[next] = hit;
    ++next;
    return object;
}

// The suspension impulses are applied just before the tyres' turn: the preload goes in with them,
// so the grip is reckoned on the whole force.
void WheeledBody::updateFriction(btScalar timeStep) {
    btRigidBody& chassis = *getRigidBody();
    for (int i = 0; i < getNumWheels() && static_cast<std::size_t>(i) < preload.size(); ++i) {
        btWheelInfo& wheel = getWheelInfo(i);
        if (!wheel.m_raycastInfo.m_isInContact) continue;
        // A spring never pulls the wheel to the ground.
        const btScalar extra = std::max(preload[static_cast<std::size_t>(i)], -wheel.m_wheelsSuspensionForce);
        // `extra` can be negative but stops where the sum is zero: a spring force of 300 with a
        // preload of -500 gives -300.
        wheel.m_wheelsSuspensionForce += extra;
        const btVector3 at = wheel.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
        // Only the extra part is applied, since Bullet has already applied its own: 1500 N over
        // 0.02 s adds 30 N s.
        chassis.applyImpulse(wheel.m_raycastInfo.m_contactNormalWS * (extra * timeStep), at);
    }
    btRaycastVehicle::updateFriction(timeStep);
}

}  // namespace engine::detail
