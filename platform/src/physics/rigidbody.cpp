/*
 * Holds a body's settings and passes them, with its motion and forces, to a Bullet body reached
 * through `proxy`. Without a proxy the settings are still stored, poses come from the transform,
 * and velocities and forces are dropped. Forces and torques are not applied at once but summed in
 * the proxy. Bullet places a body by its centre of mass, so poses are converted on the way in with
 * `pose * offset` and on the way out with the inverse of `offset`.
 */
#include "platform/physics/rigidbody.h"

#include "platform/engine/game_object.h"
#include "platform/src/physics/bullet_math.h"
#include "platform/src/physics/physics_world.h"

#include <algorithm>

namespace engine {

using detail::ToBt;
using detail::ToQuaternion;
using detail::ToVector3;

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
    t.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
    t.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
    t.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
    t.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
    t.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
    t.Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::SetMaxAngularVelocity);
    t.Property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::SetCenterOfMass);
}
ENGINE_TYPE(Rigidbody, Behaviour)

Rigidbody::~Rigidbody() {
    // Covers a body destroyed while it is still in the world.
    if (proxy) PhysicsWorld::Get().RemoveBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }
void Rigidbody::OnDisable() {
    if (proxy) PhysicsWorld::Get().RemoveBody(*this);
}

// ---- Settings ----

void Rigidbody::SetMass(float value) {
    // Bullet takes a mass of zero to mean a static body, so the mass is kept just above it.
    massValue = std::max(value, 1e-7f);
    if (proxy) PhysicsWorld::Get().BodyMassChanged(*proxy);
}

// Changing the body's settings takes it out of the world and back, so a setting that stays the
// same (character controllers write theirs every step) changes nothing.
void Rigidbody::SetDrag(float value) {
    // The clamped value is compared, so writing -1 over a drag of 0 counts as no change.
    if (linearDrag == std::max(value, 0.0f)) return;
    linearDrag = std::max(value, 0.0f);
    if (proxy) PhysicsWorld::Get().BodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float value) {
    if (angularDragValue == std::max(value, 0.0f)) return;
    angularDragValue = std::max(value, 0.0f);
    if (proxy) PhysicsWorld::Get().BodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool value) {
    if (gravityOn == value) return;
    gravityOn = value;
    if (proxy) PhysicsWorld::Get().BodyGravityChanged(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (kinematic == value) return;
    kinematic = value;
    if (proxy) PhysicsWorld::Get().BodySettingsChanged(*this);
}

void Rigidbody::SetConstraints(int value) {
    // Bits outside FreezeAll are dropped before the comparison, so they can neither be stored nor
    // trigger an update.
    if (constraintBits == (value & FreezeAll)) return;
    constraintBits = value & FreezeAll;
    if (proxy) PhysicsWorld::Get().BodySettingsChanged(*this);
}

// Only stored: SetAngularVelocity reads the limit when it is called, and a spin already under way
// is not cut here.
void Rigidbody::SetMaxAngularVelocity(float value) { maxAngular = std::max(value, 0.0f); }

Vector3 Rigidbody::centerOfMass() const {
    // `offset` is the centre of mass frame in the object's space, so its origin is the centre in
    // use, whether custom or computed.
    if (proxy) return ToVector3(proxy->offset.getOrigin());
    return customCenterOfMass ? customCenter : Vector3::zero;
}

void Rigidbody::SetCenterOfMass(Vector3 value) {
    customCenterOfMass = true;
    customCenter = value;
    if (proxy) PhysicsWorld::Get().BodyMassChanged(*proxy);
}

void Rigidbody::ResetCenterOfMass() {
    // The flag alone decides; the old `customCenter` stays stored but is no longer read.
    customCenterOfMass = false;
    if (proxy) PhysicsWorld::Get().BodyMassChanged(*proxy);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (proxy) return ToVector3(proxy->body->getWorldTransform().getOrigin());
    return transform()->TransformPoint(centerOfMass());
}

Vector3 Rigidbody::inertiaTensor() const {
    if (proxy) return ToVector3(proxy->inertia);
    return customInertia ? customInertiaTensor : Vector3::zero;
}

void Rigidbody::SetInertiaTensor(Vector3 value) {
    customInertia = true;
    customInertiaTensor = value;
    if (proxy) PhysicsWorld::Get().BodyMassChanged(*proxy);
}

void Rigidbody::SetInertiaTensorRotation(Quaternion value) {
    // Normalized so that it is a pure rotation and cannot scale what it turns.
    inertiaRotation = value.normalized();
    if (proxy) PhysicsWorld::Get().BodyMassChanged(*proxy);
}

void Rigidbody::ResetInertiaTensor() {
    customInertia = false;
    inertiaRotation = Quaternion::identity;
    if (proxy) PhysicsWorld::Get().BodyMassChanged(*proxy);
}

// ---- Motion ----

Vector3 Rigidbody::velocity() const { return proxy ? ToVector3(proxy->body->getLinearVelocity()) : Vector3::zero; }

void Rigidbody::SetVelocity(Vector3 value) {
    if (!proxy || kinematic) return;
    proxy->body->setLinearVelocity(ToBt(value));
    // Bullet does not move a sleeping body, so without waking it the new velocity would have no
    // effect.
    proxy->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return proxy ? ToVector3(proxy->body->getAngularVelocity()) : Vector3::zero; }

void Rigidbody::SetAngularVelocity(Vector3 value) {
    if (!proxy || kinematic) return;
    const float length = value.magnitude();
    // Shortens the spin but keeps its axis: with a limit of 7, (0, 14, 0) is scaled by 0.5 to (0,
    // 7, 0). A zero vector is never longer than the limit, so it is not divided by.
    if (length > maxAngular) value = value * (maxAngular / length);
    proxy->body->setAngularVelocity(ToBt(value));
    proxy->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!proxy) return Vector3::zero;
    const btRigidBody& body = *proxy->body;
    // Despite its name, the Bullet call wants the arm from the centre of mass in world axes, hence
    // a subtraction and not an inverse transform.
    return ToVector3(body.getVelocityInLocalPoint(ToBt(worldPoint) - body.getWorldTransform().getOrigin()));
}

Vector3 Rigidbody::position() const {
    if (!proxy) return transform()->position();
    // Undoes `offset`: if the centre of mass is 0.5 above the pivot and the unrotated body frame
    // is at height 2.5, the object is at 2.
    return ToVector3((proxy->body->getWorldTransform() * proxy->offset.inverse()).getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!proxy) return transform()->rotation();
    return ToQuaternion((proxy->body->getWorldTransform() * proxy->offset.inverse()).getRotation());
}

namespace {

// Places the object's pivot at `pose` at once, with no sweep between the old and new places.
// Velocity is left as it was.
void Teleport(detail::BodyProxy& proxy, const btTransform& pose) {
    const btTransform frame = pose * proxy.offset;
    proxy.body->setWorldTransform(frame);
    // Bullet predicts the pose it gives to motion states from this transform, so leaving it behind
    // would show the body at its old place.
    proxy.body->setInterpolationWorldTransform(frame);
    proxy.body->activate(true);
    // Refreshes the broadphase box now, so that queries made before the next step find the body
    // where it was put.
    PhysicsWorld::Get().dynamics().updateSingleAabb(proxy.body.get());
}

}  // namespace

void Rigidbody::SetPosition(Vector3 value) {
    if (!proxy) {
        transform()->SetPosition(value);
        return;
    }
    Teleport(*proxy, ToBt(value, rotation()));
}

void Rigidbody::SetRotation(Quaternion value) {
    if (!proxy) {
        transform()->SetRotation(value);
        return;
    }
    Teleport(*proxy, ToBt(position(), value));
}

void Rigidbody::MovePosition(Vector3 value) {
    if (!proxy) return;
    // A move already pending supplies the rotation, so MovePosition and MoveRotation add up in
    // either order instead of the later one undoing the earlier.
    const Quaternion turn = proxy->moveTo ? ToQuaternion((proxy->moveTarget * proxy->offset.inverse()).getRotation()) : rotation();
    proxy->moveTarget = ToBt(value, turn) * proxy->offset;
    proxy->moveTo = true;
}

void Rigidbody::MoveRotation(Quaternion value) {
    if (!proxy) return;
    // The offset is removed before the place is read because the pivot is what must stay put; the
    // centre of mass swings round it as the rotation changes.
    const Vector3 place = proxy->moveTo ? ToVector3((proxy->moveTarget * proxy->offset.inverse()).getOrigin()) : position();
    proxy->moveTarget = ToBt(place, value.normalized()) * proxy->offset;
    proxy->moveTo = true;
}

void Rigidbody::Sleep() {
    if (!proxy || kinematic) return;
    // Cleared before the state changes, so the body does not resume its old motion when it wakes.
    proxy->body->setLinearVelocity(btVector3(0, 0, 0));
    proxy->body->setAngularVelocity(btVector3(0, 0, 0));
    proxy->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (proxy) proxy->body->activate(true);
}

bool Rigidbody::IsSleeping() const { return proxy && proxy->body->getActivationState() == ISLAND_SLEEPING; }

// ---- Forces ----

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!proxy || kinematic) return;
    const btVector3 f = ToBt(force);
    // Steady forces and one-time impulses are summed apart because only the former depend on the
    // step's length. The mass-free modes are multiplied by the mass so that it cancels later: a
    // VelocityChange of 3 on a mass of 2 is an impulse of 6, which changes the speed by 3.
    switch (mode) {
        case ForceMode::Force: proxy->force += f; break;
        case ForceMode::Acceleration: proxy->force += f * massValue; break;
        case ForceMode::Impulse: proxy->impulse += f; break;
        case ForceMode::VelocityChange: proxy->impulse += f * massValue; break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!proxy || kinematic) return;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // An angular acceleration or speed change: through the inertia tensor back to a torque.
        const btMatrix3x3& basis = proxy->body->getWorldTransform().getBasis();
        // The inertia is one number per body axis, so the vector is turned into body axes,
        // multiplied component by component and turned back. With an unrotated body and an inertia
        // of 4 about y, an acceleration of (0, 3, 0) becomes a torque of (0, 12, 0).
        t = basis * (proxy->inertia * (basis.transpose() * t));
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        proxy->torque += t;
    } else {
        proxy->angularImpulse += t;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (!proxy || kinematic) return;
    AddForce(force, mode);
    // The arm starts at the centre of mass, not the pivot, so a force through that centre adds no
    // spin.
    const Vector3 arm = position - worldCenterOfMass();
    const Vector3 torque = Vector3::Cross(arm, force);
    // The torque of a mass-free mode still goes through the mass, as the force does.
    const float scale = (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) ? massValue : 1.0f;
    // The mass is already in the scaled torque, so the mode is changed to its mass-based twin.
    // Passing the original one on would make AddTorque multiply by the inertia as well.
    AddTorque(torque * scale, mode == ForceMode::Acceleration ? ForceMode::Force
                               : mode == ForceMode::VelocityChange ? ForceMode::Impulse : mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (!proxy || kinematic) return;
    btVector3 min, max;
    proxy->body->getAabb(min, max);
    // Lowering the centre tilts the push upwards. The distance, and so the falloff, is measured
    // from this lowered point too.
    const Vector3 centre = explosionPosition - Vector3::up * upwardsModifier;
    // Clamping the centre to the body's world box gives the box point closest to it, which is the
    // centre itself when it lies inside.
    const Vector3 nearest = Vector3::Max(ToVector3(min), Vector3::Min(ToVector3(max), centre));
    const Vector3 away = nearest - centre;
    const float distance = away.magnitude();
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // Falls off in a straight line: at distance 4 of a radius of 10 the force is 0.6 of the full
    // one. A radius of 0 or less means no limit and no falloff.
    const float falloff = explosionRadius > 0 ? 1 - distance / explosionRadius : 1;
    // With the centre inside the box there is no direction to the nearest point, so the push goes
    // towards the centre of mass instead.
    const Vector3 direction = distance > 1e-6f ? away / distance : (worldCenterOfMass() - centre).normalized();
    AddForceAtPosition(direction * (explosionForce * falloff), nearest, mode);
}

}  // namespace engine
