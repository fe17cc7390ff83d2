// A two-bone arm solver on the upper-arm bone: after the frame's animation the hand reaches for
// the target, blended with the animated pose.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"

namespace Game::GlobalComponent {

class RealFixedJoint : public engine::Behaviour {
public:
    // A target out of reach is solved this much short of full stretch.
    static constexpr float ReachMargin = 0.1f;

    engine::Ref<engine::Transform> Forearm;
    engine::Ref<engine::Transform> Hand;
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Transform> RooTransform;
    engine::Vector3 OfsetRotation{90, 0, 0};
    engine::Vector3 ForearmOfsetRotation{90, 0, 0};
    engine::Vector3 HandOfsetRotation{90, 0, 0};
    float Transition = 0.1f;
    float elbowAngle = 0;

    void Start() override;
    void LateUpdate() override;

    float ArmLength() const { return armLength; }

    static void Describe(engine::TypeBuilder<RealFixedJoint>& t);

private:
    // The bone turns to point at the target, by way of the pivot pair.
    void AimBone(engine::Transform* bone, const engine::Transform* child);

    engine::Ref<engine::Transform> armIK;
    engine::Ref<engine::Transform> armRotation;
    float upperArmLength = 0;
    float forearmLength = 0;
    float armLength = 0;
};

}  // namespace Game::GlobalComponent
