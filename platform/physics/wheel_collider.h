// A wheel of the body above it, as a ray cast down the suspension each step. Torques are in N·m
// at the axle and the steer angle in degrees about the body's up axis (positive turns right).
// The suspension hangs from `center` and extends `suspensionDistance` down; the spring settles
// at `targetPosition` (0 fully extended, 1 fully compressed).
#pragma once

#include "platform/engine/component.h"
#include "platform/math.h"

namespace engine {

class Collider;

namespace detail {
struct WheelProxy;
struct PhysicsAccess;
}

struct JointSpring {
    float spring = 35000;     // N/m
    float damper = 4500;      // N·s/m
    float targetPosition = 0.5f;
    static void Describe(TypeBuilder<JointSpring>& t);
};

// The tyre's grip. The solver's tyre model has one friction circle per wheel: its radius is the
// mean of the forward and sideways curves' extremum value times stiffness; the slip figures are
// not used by it.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;
    static void Describe(TypeBuilder<WheelFrictionCurve>& t);
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    // The suspension force, N.
    float force = 0;
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

class WheelCollider final : public Behaviour {
public:
    ~WheelCollider() override;

    float motorTorque() const { return motor; }
    void SetMotorTorque(float value) { motor = value; }
    float brakeTorque() const { return brake; }
    void SetBrakeTorque(float value) { brake = value; }
    float steerAngle() const { return steer; }
    void SetSteerAngle(float value) { steer = value; }
    float radius() const { return wheelRadius; }
    void SetRadius(float value);
    float suspensionDistance() const { return suspension; }
    void SetSuspensionDistance(float value);
    Vector3 center() const { return wheelCenter; }
    void SetCenter(Vector3 value);
    float mass() const { return wheelMass; }
    void SetMass(float value) { wheelMass = value; }
    JointSpring suspensionSpring() const { return spring; }
    void SetSuspensionSpring(JointSpring value);
    WheelFrictionCurve forwardFriction() const { return forwardCurve; }
    void SetForwardFriction(WheelFrictionCurve value);
    WheelFrictionCurve sidewaysFriction() const { return sidewaysCurve; }
    void SetSidewaysFriction(WheelFrictionCurve value);

    bool isGrounded() const;
    // Turns per minute, positive rolling forward.
    float rpm() const;
    // The wheel's centre and its rotation with steer and spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    bool GetGroundHit(WheelHit& hit) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<WheelCollider>& t);

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsAccess;

    float motor = 0;
    float brake = 0;
    float steer = 0;
    float wheelRadius = 0.5f;
    float suspension = 0.3f;
    Vector3 wheelCenter = Vector3::zero;
    float wheelMass = 20;
    JointSpring spring;
    WheelFrictionCurve forwardCurve;
    WheelFrictionCurve sidewaysCurve;
    detail::WheelProxy* proxy = nullptr;
};

}  // namespace engine
