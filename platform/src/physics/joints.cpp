/*
 * Ties joint components to the constraints of the physics world. Enabling a joint registers it,
 * and disabling or destroying it takes it out. A Bullet constraint is built from the joint's
 * values at one moment, so a setter stores its value and then calls Rebuild to have the constraint
 * made again. While a joint is out of the world the setters only store, and the next enable reads
 * what they stored.
 */
#include "platform/physics/joints.h"

#include "platform/physics/rigidbody.h"
#include "platform/src/physics/access.h"
#include "platform/src/physics/physics_world.h"

namespace engine {

void JointLimits::Describe(TypeBuilder<JointLimits>& t) {
    t.Field("min", &JointLimits::min);
    t.Field("max", &JointLimits::max);
}

void Joint::Describe(TypeBuilder<Joint>& t) {
    t.Field("connectedBody", &Joint::connected);
    // Bound to the setter, so a value written through the type description also reaches a live
    // constraint.
    t.Property("anchor", &Joint::anchor, &Joint::SetAnchor);
    t.Property("axis", &Joint::axis, &Joint::SetAxis);
}
ENGINE_TYPE(Joint, Behaviour)

Joint::~Joint() {
    // The world's proxy points back at this joint and must not outlive it.
    if (proxy) PhysicsWorld::Get().RemoveJoint(*this);
}

void Joint::OnEnable() { PhysicsWorld::Get().AddJoint(*this); }
void Joint::OnDisable() {
    if (proxy) PhysicsWorld::Get().RemoveJoint(*this);
}

// The new constraint takes the bodies' present poses as its starting point, so changing a value
// also resets the pose the joint measures from. Without a proxy there is nothing to replace.
void Joint::Rebuild() {
    if (!proxy) return;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.RemoveJoint(*this);
    world.AddJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* value) {
    connected = value;
    Rebuild();
}

void Joint::SetAnchor(Vector3 value) {
    anchorPoint = value;
    Rebuild();
}

void Joint::SetAxis(Vector3 value) {
    jointAxis = value;
    Rebuild();
}

void FixedJoint::Describe(TypeBuilder<FixedJoint>&) {}
ENGINE_TYPE(FixedJoint, Joint)

void HingeJoint::Describe(TypeBuilder<HingeJoint>& t) {
    t.Property("limits", &HingeJoint::limits, &HingeJoint::SetLimits);
    t.Property("useLimits", &HingeJoint::useLimits, &HingeJoint::SetUseLimits);
}
ENGINE_TYPE(HingeJoint, Joint)

void HingeJoint::SetLimits(JointLimits value) {
    // Kept in degrees; BuildJoint converts to radians.
    hingeLimits = value;
    Rebuild();
}

void HingeJoint::SetUseLimits(bool value) {
    limited = value;
    Rebuild();
}

// Degrees from Bullet's radians, and 0 while the joint is out of the world or waits for a body.
// The cast holds because BuildJoint makes a btHingeConstraint for this type.
float HingeJoint::angle() const {
    const detail::JointProxy* p = detail::PhysicsAccess::Proxy(*this);
    if (!p || !p->constraint) return 0;
    auto& hinge = static_cast<btHingeConstraint&>(*p->constraint);
    return hinge.getHingeAngle() * Mathf::Rad2Deg;
}

void CharacterJoint::Describe(TypeBuilder<CharacterJoint>& t) {
    t.Property("swingAxis", &CharacterJoint::swingAxis, &CharacterJoint::SetSwingAxis);
    t.Property("lowTwistLimit", &CharacterJoint::lowTwistLimit, &CharacterJoint::SetLowTwistLimit);
    t.Property("highTwistLimit", &CharacterJoint::highTwistLimit, &CharacterJoint::SetHighTwistLimit);
    t.Property("swing1Limit", &CharacterJoint::swing1Limit, &CharacterJoint::SetSwing1Limit);
    t.Property("swing2Limit", &CharacterJoint::swing2Limit, &CharacterJoint::SetSwing2Limit);
}
ENGINE_TYPE(CharacterJoint, Joint)

void CharacterJoint::SetSwingAxis(Vector3 value) {
    // Only the part square to the twist axis counts, as JointFrame removes the rest.
    swing = value;
    Rebuild();
}
void CharacterJoint::SetLowTwistLimit(float value) {
    lowTwist = value;
    Rebuild();
}
void CharacterJoint::SetHighTwistLimit(float value) {
    highTwist = value;
    Rebuild();
}
void CharacterJoint::SetSwing1Limit(float value) {
    swing1 = value;
    Rebuild();
}
void CharacterJoint::SetSwing2Limit(float value) {
    swing2 = value;
    Rebuild();
}

void SpringJoint::Describe(TypeBuilder<SpringJoint>& t) {
    t.Property("spring", &SpringJoint::spring, &SpringJoint::SetSpring);
    t.Property("damper", &SpringJoint::damper, &SpringJoint::SetDamper);
}
ENGINE_TYPE(SpringJoint, Joint)

void SpringJoint::SetSpring(float value) {
    // The one stiffness serves all three linear axes of the constraint.
    stiffness = value;
    Rebuild();
}
void SpringJoint::SetDamper(float value) {
    damping = value;
    Rebuild();
}

}  // namespace engine
