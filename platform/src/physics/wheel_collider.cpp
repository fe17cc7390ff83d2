/*
 * Keeps a wheel's settings and reads its state back from Bullet's ray-cast vehicle. The setters
 * for shape, suspension and friction store their value and then have the world retune the wheel
 * through Retune. The readings go through InfoOf, which gives null while the wheel has no vehicle;
 * the methods then report no contact, no spin or the unsprung pose.
 */
#include "platform/physics/wheel_collider.h"

#include "platform/engine/game_object.h"
#include "platform/physics.h"
#include "platform/src/physics/bullet_math.h"
#include "platform/src/physics/physics_world.h"

#include <algorithm>
#include <numbers>

namespace engine {

using detail::ToQuaternion;
using detail::ToVector3;

// Plain fields with no setter, so a change to one does not reach the vehicle until the whole
// spring is handed to SetSuspensionSpring.
void JointSpring::Describe(TypeBuilder<JointSpring>& t) {
    t.Field("spring", &JointSpring::spring);
    t.Field("damper", &JointSpring::damper);
    t.Field("targetPosition", &JointSpring::targetPosition);
}

void WheelFrictionCurve::Describe(TypeBuilder<WheelFrictionCurve>& t) {
    t.Field("extremumSlip", &WheelFrictionCurve::extremumSlip);
    t.Field("extremumValue", &WheelFrictionCurve::extremumValue);
    t.Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
    t.Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
    t.Field("stiffness", &WheelFrictionCurve::stiffness);
}

void WheelCollider::Describe(TypeBuilder<WheelCollider>& t) {
    t.Property("motorTorque", &WheelCollider::motorTorque, &WheelCollider::SetMotorTorque);
    t.Property("brakeTorque", &WheelCollider::brakeTorque, &WheelCollider::SetBrakeTorque);
    t.Property("steerAngle", &WheelCollider::steerAngle, &WheelCollider::SetSteerAngle);
    t.Property("radius", &WheelCollider::radius, &WheelCollider::SetRadius);
    t.Property("suspensionDistance", &WheelCollider::suspensionDistance, &WheelCollider::SetSuspensionDistance);
    t.Property("center", &WheelCollider::center, &WheelCollider::SetCenter);
    t.Property("mass", &WheelCollider::mass, &WheelCollider::SetMass);
    t.Property("suspensionSpring", &WheelCollider::suspensionSpring, &WheelCollider::SetSuspensionSpring);
    t.Property("forwardFriction", &WheelCollider::forwardFriction, &WheelCollider::SetForwardFriction);
    t.Property("sidewaysFriction", &WheelCollider::sidewaysFriction, &WheelCollider::SetSidewaysFriction);
}
ENGINE_TYPE(WheelCollider, Behaviour)

WheelCollider::~WheelCollider() {
    if (proxy) PhysicsWorld::Get().RemoveWheel(*this);
}

void WheelCollider::OnEnable() { PhysicsWorld::Get().AddWheel(*this); }
void WheelCollider::OnDisable() {
    if (proxy) PhysicsWorld::Get().RemoveWheel(*this);
}

namespace {

// The world receives only the wheel, so a setter must store its new value before calling this.
// Without a proxy there is nothing to update.
void Retune(WheelCollider& wheel, detail::WheelProxy* proxy) {
    if (proxy) PhysicsWorld::Get().WheelChanged(wheel);
}

const btWheelInfo* InfoOf(const detail::WheelProxy* proxy) {
    // Any link of this chain may be absent, for example when the body has no vehicle. The result
    // points into the vehicle's own wheel array, so fetch it anew for each use and do not keep it.
    if (!proxy || !proxy->body || !proxy->body->vehicle) return nullptr;
    return &proxy->body->vehicle->getWheelInfo(proxy->index);
}

}  // namespace

void WheelCollider::SetRadius(float value) {
    // Kept above zero because the wheel's turning is worked out by dividing the distance rolled by
    // the radius.
    wheelRadius = std::max(value, 0.001f);
    Retune(*this, proxy);
}

void WheelCollider::SetSuspensionDistance(float value) {
    suspension = std::max(value, 0.0f);
    Retune(*this, proxy);
}

void WheelCollider::SetCenter(Vector3 value) {
    wheelCenter = value;
    Retune(*this, proxy);
}

void WheelCollider::SetSuspensionSpring(JointSpring value) {
    spring = value;
    Retune(*this, proxy);
}

void WheelCollider::SetForwardFriction(WheelFrictionCurve value) {
    forwardCurve = value;
    Retune(*this, proxy);
}

void WheelCollider::SetSidewaysFriction(WheelFrictionCurve value) {
    sidewaysCurve = value;
    Retune(*this, proxy);
}

bool WheelCollider::isGrounded() const {
    const btWheelInfo* info = InfoOf(proxy);
    // The result of the wheel's latest ray, not a fresh test.
    return info && info->m_raycastInfo.m_isInContact;
}

float WheelCollider::rpm() const {
    const btWheelInfo* info = InfoOf(proxy);
    if (!info) return 0;
    const float step = PhysicsWorld::Get().stepLength();
    // The angle turned in the last step, in radians, becomes turns per minute: 0.2 rad in 0.02 s
    // is 10 rad/s, about 95.5 rpm.
    return info->m_deltaRotation / step * 60.0f / (2 * std::numbers::pi_v<float>);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const btWheelInfo* info = InfoOf(proxy);
    if (!info) {
        // Without a vehicle the wheel is shown at its centre, with neither suspension travel nor
        // steering.
        position = transform()->TransformPoint(wheelCenter);
        rotation = transform()->rotation();
        return;
    }
    const Rigidbody& body = *proxy->body->rigidbody;
    // Down the suspension from where it hangs on the body now.
    const btTransform& chassis = proxy->body->body->getWorldTransform();
    const btVector3 hangs = chassis * info->m_chassisConnectionPointCS;
    // The wheel direction is only rotated, as it is a direction and not a point, and then
    // stretched by the current suspension length.
    position = ToVector3(hangs + chassis.getBasis() * info->m_wheelDirectionCS * info->m_raycastInfo.m_suspensionLength);
    // Read from right to left: the wheel spins about its axle, is steered about the up axis and
    // then follows the body. Another order would make the steering axis spin with the wheel. The
    // steering is in degrees, while Bullet's rotation is in radians and is converted.
    rotation = body.rotation() * Quaternion::AngleAxis(steer, Vector3::up) *
               Quaternion::AngleAxis(info->m_rotation * Mathf::Rad2Deg, Vector3::right);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    const btWheelInfo* info = InfoOf(proxy);
    // `hit` is left untouched when this returns false.
    if (!info || !info->m_raycastInfo.m_isInContact) return false;
    const detail::BodyProxy& body = *proxy->body;
    hit.point = ToVector3(info->m_raycastInfo.m_contactPointWS);
    hit.normal = ToVector3(info->m_raycastInfo.m_contactNormalWS);
    // The wheel's spin is left out, so the forward direction stays level with the body instead of
    // rolling round.
    const Quaternion heading = body.rigidbody->rotation() * Quaternion::AngleAxis(steer, Vector3::up);
    hit.forwardDir = heading * Vector3::forward;
    hit.sidewaysDir = heading * Vector3::right;
    hit.force = info->m_wheelsSuspensionForce;
    // The tyre model rolls the wheel with the ground, so forward slip shows as lost grip.
    hit.forwardSlip = 1 - info->m_skidInfo;
    const Vector3 ground = body.rigidbody->GetPointVelocity(hit.point);
    // The sideways part of the body's speed at the contact: 3 of 5 m/s gives 0.6. Below 1 m/s it
    // is divided by 1, which avoids a division by zero and keeps a creeping car from showing a
    // large slip: 0.1 m/s straight sideways gives 0.1, not 1.
    hit.sidewaysSlip = Vector3::Dot(ground, hit.sidewaysDir) / std::max(ground.magnitude(), 1.0f);
    // `ground` must have an entry for each wheel, because the index is not checked here.
    hit.collider = body.wheelRays ? body.wheelRays->ground[static_cast<std::size_t>(proxy->index)] : nullptr;
    return true;
}

}  // namespace engine
