// Puts the left hand on the gun while the body aims.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"

namespace Game::Character::CharacterController {

class AnimationController;

class ShootinIKHandler : public engine::Behaviour {
public:
    // Passed unchanged as the position weight of the left hand goal.
    float ikWeightHand = 1;
    float ikWeightElbow = 1;
    // Off by default, so the component does nothing until this is switched on, even while aiming.
    bool DoIKAnimation = false;
    engine::Ref<engine::Transform> leftIKHandTarget;
    engine::Ref<engine::Transform> leftIKHandHint;

    void Start() override;
    void OnAnimatorIK(int layerIndex) override;

    static void Describe(engine::TypeBuilder<ShootinIKHandler>& t);

private:
    // Found in Start and not described as fields; OnAnimatorIK checks both before use.
    engine::Ref<engine::Animator> anim;
    engine::Ref<AnimationController> animationController;
};

}  // namespace Game::Character::CharacterController
