// Joints tie the body on their object to `connectedBody`, or to the world when it is empty. The
// anchor is in the object's space; the connected side is placed where the anchor is when the
// joint is made, so bodies keep the pose they start in.
#pragma once

#include "platform/engine/component.h"
#include "platform/math.h"

namespace engine {

class Rigidbody;

namespace detail {
struct JointProxy;
struct PhysicsAccess;
}

// Angles in degrees.
struct JointLimits {
    float min = 0;
    float max = 0;
    static void Describe(TypeBuilder<JointLimits>& t);
};

class Joint : public Behaviour {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return connected.Get(); }
    void SetConnectedBody(Rigidbody* value);
    Vector3 anchor() const { return anchorPoint; }
    void SetAnchor(Vector3 value);
    // The hinge axis, or the twist axis of a character joint, in the object's space.
    Vector3 axis() const { return jointAxis; }
    void SetAxis(Vector3 value);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Joint>& t);

protected:
    Joint() = default;
    // Remakes the constraint with the current settings.
    void Rebuild();

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsAccess;

    Ref<Rigidbody> connected;
    Vector3 anchorPoint = Vector3::zero;
    Vector3 jointAxis = Vector3::right;
    detail::JointProxy* proxy = nullptr;
};

// Holds the two bodies in their relative pose.
class FixedJoint final : public Joint {
public:
    static void Describe(TypeBuilder<FixedJoint>& t);
};

// Turns about `axis` only, within `limits` when `useLimits`.
class HingeJoint final : public Joint {
public:
    JointLimits limits() const { return hingeLimits; }
    void SetLimits(JointLimits value);
    bool useLimits() const { return limited; }
    void SetUseLimits(bool value);
    // Degrees from the pose the joint was made in.
    float angle() const;

    static void Describe(TypeBuilder<HingeJoint>& t);

private:
    JointLimits hingeLimits;
    bool limited = false;
};

// A ball joint for ragdoll bones: twist about `axis` within [lowTwistLimit, highTwistLimit],
// swing away from it within `swing1Limit` (towards `swingAxis`) and `swing2Limit`, in degrees.
class CharacterJoint final : public Joint {
public:
    Vector3 swingAxis() const { return swing; }
    void SetSwingAxis(Vector3 value);
    float lowTwistLimit() const { return lowTwist; }
    void SetLowTwistLimit(float value);
    float highTwistLimit() const { return highTwist; }
    void SetHighTwistLimit(float value);
    float swing1Limit() const { return swing1; }
    void SetSwing1Limit(float value);
    float swing2Limit() const { return swing2; }
    void SetSwing2Limit(float value);

    static void Describe(TypeBuilder<CharacterJoint>& t);

private:
    Vector3 swing = Vector3::up;
    float lowTwist = -20;
    float highTwist = 70;
    float swing1 = 40;
    float swing2 = 40;
};

// Pulls the anchor back to where it was on the connected side when the joint was made, with a
// damped spring (N/m, N·s/m); rotation stays free.
class SpringJoint final : public Joint {
public:
    float spring() const { return stiffness; }
    void SetSpring(float value);
    float damper() const { return damping; }
    void SetDamper(float value);

    static void Describe(TypeBuilder<SpringJoint>& t);

private:
    float stiffness = 10;
    float damping = 0.2f;
};

}  // namespace engine
