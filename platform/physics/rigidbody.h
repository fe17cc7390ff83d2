// A simulated body. The colliders on its object and below it (down to the next body) make up its
// shape. Forces added between steps act on the next step only; impulses and velocity changes are
// applied when that step begins.
#pragma once

#include "platform/engine/component.h"
#include "platform/math.h"

namespace engine {

namespace detail {
struct BodyProxy;
struct PhysicsAccess;
}

enum class ForceMode {
    Force = 0,           // N, over one step, through the mass
    Acceleration = 5,    // m/s², over one step, ignoring the mass
    Impulse = 1,         // N·s, at once, through the mass
    VelocityChange = 2,  // m/s, at once, ignoring the mass
};

// Bits of `Rigidbody::constraints`, on the world axes.
enum RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126,
};

class Rigidbody final : public Behaviour {
public:
    ~Rigidbody() override;

    float mass() const { return massValue; }
    void SetMass(float value);
    float drag() const { return linearDrag; }
    void SetDrag(float value);
    float angularDrag() const { return angularDragValue; }
    void SetAngularDrag(float value);
    bool useGravity() const { return gravityOn; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return kinematic; }
    void SetIsKinematic(bool value);
    int constraints() const { return constraintBits; }
    void SetConstraints(int value);
    float maxAngularVelocity() const { return maxAngular; }
    void SetMaxAngularVelocity(float value);

    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 value);

    // Local to the body's transform; computed from the colliders until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 value);
    Vector3 worldCenterOfMass() const;
    // The diagonal of the inertia tensor in kg·m², on the axes `inertiaTensorRotation` gives;
    // computed from the colliders' bounds until set.
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(Vector3 value);
    Quaternion inertiaTensorRotation() const { return inertiaRotation; }
    void SetInertiaTensorRotation(Quaternion value);
    void ResetCenterOfMass();
    void ResetInertiaTensor();

    // The body's pose in the world; setting it teleports the body now and its transform follows
    // after the next step.
    Vector3 position() const;
    void SetPosition(Vector3 value);
    Quaternion rotation() const;
    void SetRotation(Quaternion value);
    // Moves the body to the pose during the next step: kinematic bodies sweep there and push
    // what they meet, dynamic bodies are placed there.
    void MovePosition(Vector3 value);
    void MoveRotation(Quaternion value);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Pushes away from `explosionPosition` (lowered by `upwardsModifier`), at the nearest point of
    // the body's bounds, falling off to nothing at `explosionRadius` (0: no fall-off).
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsAccess;

    float massValue = 1;
    float linearDrag = 0;
    float angularDragValue = 0.05f;
    bool gravityOn = true;
    bool kinematic = false;
    int constraintBits = None;
    float maxAngular = 7;
    bool customCenterOfMass = false;
    Vector3 customCenter;
    bool customInertia = false;
    Vector3 customInertiaTensor = Vector3::one;
    Quaternion inertiaRotation = Quaternion::identity;
    detail::BodyProxy* proxy = nullptr;
};

}  // namespace engine
