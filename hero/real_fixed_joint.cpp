/*
 * Bends an arm towards a target with the cosine rule. Start measures the two bones once and
 * creates a pair of pivots; LateUpdate, which runs after animation, aims the upper arm, opens it
 * by the shoulder angle, aims the forearm and blends the result with the animated pose.
 */
#include "hero/real_fixed_joint.h"

#include <cmath>

using namespace engine;

namespace Game::GlobalComponent {

void RealFixedJoint::Start() {
    armIK = GameObject::Create("JointStart")->transform();
    armRotation = GameObject::Create("JointEnd", armIK.Get())->transform();
    if (!Forearm || !Hand) return;
    upperArmLength = Vector3::Distance(transform()->position(), Forearm->position());
    forearmLength = Vector3::Distance(Forearm->position(), Hand->position());
    armLength = upperArmLength + forearmLength;
}

// The armRotation pivot copies the bone's rotation while its parent faces the child bone; turning
// the parent to the target carries it along. The bone's own axes may therefore point anywhere.
void RealFixedJoint::AimBone(Transform* bone, const Transform* child) {
    armIK->SetPosition(bone->position());
    armIK->LookAt(child->position());
    armRotation->SetPosition(bone->position());
    armRotation->SetRotation(bone->rotation());
    armIK->LookAt(Target->position());
    bone->SetRotation(armRotation->rotation());
}

void RealFixedJoint::LateUpdate() {
    if (!Forearm || !Hand || !Target || !RooTransform || !armIK) return;
    Transform* arm = transform();
    // World rotations are saved before the root is turned, as that would change them.
    const Quaternion animatedArm = arm->rotation();
    const Quaternion animatedForearm = Forearm->rotation();
    const Quaternion animatedRoot = RooTransform->rotation();
    RooTransform->SetRotation(Quaternion::identity);
    RooTransform->SetEulerAngles(OfsetRotation);

    AimBone(arm, Forearm.Get());
    const float d = std::min(Vector3::Distance(arm->position(), Target->position()), armLength - ReachMargin);
    // Bones of 3 and 4 with the target at 5 give (25 + 9 - 16) / 10 / 3 = 0.6, about 53 degrees.
    const float cosine = (d * d + upperArmLength * upperArmLength - forearmLength * forearmLength) / (2 * d) / upperArmLength;
    const float a = std::acos(cosine) * Mathf::Rad2Deg;
    // At the shoulder there is no elbow angle: the pose of this frame stays unsolved.
    if (std::isnan(a)) return;
    arm->RotateAround(arm->position(), arm->forward(), -a);
    AimBone(Forearm.Get(), Hand.Get());
    // Turning about the shoulder-to-target line swings the elbow without moving the hand off that
    // line.
    arm->RotateAround(arm->position(), (Target->position() - arm->position()).normalized(), elbowAngle);

    Transition = Mathf::Clamp01(Transition);
    arm->SetRotation(Quaternion::Slerp(animatedArm, arm->rotation(), Transition));
    Forearm->SetRotation(Quaternion::Slerp(animatedForearm, Forearm->rotation(), Transition));
    // These offsets come after the blend, so they apply even at a Transition of 0.
    Forearm->SetEulerAngles(Forearm->eulerAngles() + ForearmOfsetRotation);
    // HandOfsetRotation turns the upper arm, not the hand.
    arm->SetEulerAngles(arm->eulerAngles() + HandOfsetRotation);
    RooTransform->SetRotation(animatedRoot);
}

void RealFixedJoint::Describe(TypeBuilder<RealFixedJoint>& t) {
    t.Field("Forearm", &RealFixedJoint::Forearm);
    t.Field("Hand", &RealFixedJoint::Hand);
    t.Field("Target", &RealFixedJoint::Target);
    t.Field("RooTransform", &RealFixedJoint::RooTransform);
    t.Field("OfsetRotation", &RealFixedJoint::OfsetRotation);
    t.Field("ForearmOfsetRotation", &RealFixedJoint::ForearmOfsetRotation);
    t.Field("HandOfsetRotation", &RealFixedJoint::HandOfsetRotation);
    t.Field("Transition", &RealFixedJoint::Transition);
    t.Field("elbowAngle", &RealFixedJoint::elbowAngle);
}

}  // namespace Game::GlobalComponent

ENGINE_TYPE(Game::GlobalComponent::RealFixedJoint, engine::Behaviour)
