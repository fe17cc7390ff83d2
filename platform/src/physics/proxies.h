// What the world keeps per component: the Bullet objects behind a collider, a body, a joint or a
// wheel. Every Bullet collision object points back at its proxy through its user pointer, and
// every collider shape at its collider proxy, so a hit or a contact finds its component at once.
#pragma once

#include "platform/math.h"

#include "platform/src/physics/vehicle.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class Joint;
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace engine::detail {

struct BodyProxy;
struct JointProxy;
struct WheelProxy;

// The user index of a Bullet collision object says which proxy its user pointer is.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct ColliderProxy {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // The triangles behind a mesh shape.
    std::unique_ptr<btStridingMeshInterface> triangles;
    // Its own object when it is not part of a body: static, or a trigger.
    std::unique_ptr<btCollisionObject> object;
    // The body whose compound shape holds it.
    BodyProxy* body = nullptr;
    // The nearest body above, also for triggers.
    Rigidbody* attached = nullptr;
    // New for each time the collider enters the world, so old contacts are told from new ones.
    std::uint32_t serial = 0;
    int layer = 0;
    bool trigger = false;
    // The scale and centre offset the shape was built for.
    Vector3 scale = Vector3::one;
    Vector3 center = Vector3::zero;
    // The last query that reported it, for one hit per collider.
    std::uint32_t queryStamp = 0;

    void Clear() { *this = ColliderProxy(); }
};

struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> colliders;
    std::vector<JointProxy*> joints;
    std::vector<WheelProxy*> wheels;
    std::unique_ptr<WheelRays> wheelRays;
    std::unique_ptr<WheeledBody> vehicle;
    // The Bullet body's frame (centre of mass, inertia axes) in the transform's space.
    btTransform offset = btTransform::getIdentity();
    // The diagonal inertia the colliders give, or the one set.
    btVector3 inertia{1, 1, 1};
    int depth = 0;
    // Accumulated until the next step, in world space.
    btVector3 force{0, 0, 0};
    btVector3 torque{0, 0, 0};
    btVector3 impulse{0, 0, 0};
    btVector3 angularImpulse{0, 0, 0};
    bool moveTo = false;
    btTransform moveTarget = btTransform::getIdentity();
    // Velocities when the step began, for the contact messages.
    btVector3 velocityBefore{0, 0, 0};
    bool inWorld = false;

    // As new, with room kept in the lists (a body holds a few of each).
    void Clear() {
        auto kept = [](auto& list) {
            list.clear();
            list.reserve(4);
            return std::move(list);
        };
        auto keptColliders = kept(colliders);
        auto keptJoints = kept(joints);
        auto keptWheels = kept(wheels);
        *this = BodyProxy();
        colliders = std::move(keptColliders);
        joints = std::move(keptJoints);
        wheels = std::move(keptWheels);
    }
};

struct JointProxy {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyProxy* bodyA = nullptr;
    BodyProxy* bodyB = nullptr;

    void Clear() { *this = JointProxy(); }
};

struct WheelProxy {
    WheelCollider* wheel = nullptr;
    BodyProxy* body = nullptr;
    int index = -1;

    void Clear() { *this = WheelProxy(); }
};

}  // namespace engine::detail
