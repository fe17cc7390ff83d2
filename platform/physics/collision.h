// What a contact message carries.
//
// Seen from the receiver: `relativeVelocity` is the other side's velocity minus the receiver's,
// both taken before the step was solved, and each contact normal points from the other collider
// into the receiver, so Dot(normal, relativeVelocity) > 0 for a closing hit. `impulse` is the sum
// of the step's contact impulses on the receiver, in N·s.
#pragma once

#include "platform/math.h"

#include <span>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    // Negative while the shapes overlap.
    float separation = 0;
};

struct Collision {
    // The other side.
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    // The other side's body transform when it has a body, else its collider's.
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 relativeVelocity;
    Vector3 impulse;
    int contactCount = 0;
    // Valid during the message only.
    std::span<const ContactPoint> contacts;

    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};

}  // namespace engine
