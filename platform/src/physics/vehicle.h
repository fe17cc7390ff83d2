// The wheel rays of Bullet's ray-cast vehicle: they skip the car itself and triggers, and
// remember which collider each wheel stands on.
#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <vector>

namespace engine {
class Collider;
}

namespace engine::detail {

class WheelRays final : public btVehicleRaycaster {
public:
    WheelRays(btCollisionWorld& world, const btCollisionObject& chassis) : world(world), chassis(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    // Rays are cast in wheel order once per step.
    void StartStep() { next = 0; }
    std::vector<Collider*> ground;

private:
    btCollisionWorld& world;
    const btCollisionObject& chassis;
    std::size_t next = 0;
};

// Bullet's ray-cast vehicle with the wheel's own suspension: each ray reaches down the whole
// travel, and each spring carries its share of the body's weight where it settles (`preload`, N,
// added to Bullet's spring force, which has none), so the body rests at the springs' target
// position and a wheel stays grounded until its suspension is fully extended.
class WheeledBody final : public btRaycastVehicle {
public:
    using btRaycastVehicle::btRaycastVehicle;
    void updateFriction(btScalar timeStep) override;

    std::vector<btScalar> preload;
};

}  // namespace engine::detail
