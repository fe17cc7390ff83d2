/*
 * Pulls the left hand and elbow of an animated body towards two transforms during the animator's
 * IK pass. Start caches the animator of the same object and the animation controller found up the
 * hierarchy; OnAnimatorIK relies on both and does nothing while either is absent.
 */
#include "hero/shootin_ik_handler.h"

#include "hero/animation_controller.h"

using namespace engine;

namespace Game::Character::CharacterController {

void ShootinIKHandler::Start() {
    anim = GetComponent<Animator>();
    animationController = GetComponentInParent<AnimationController>();
}

void ShootinIKHandler::OnAnimatorIK(int) {
    // Leaving early sets no weight or goal at all, so outside aiming this component has no say in
    // the pose.
    if (!DoIKAnimation || !anim || !animationController || !animationController->IsAming()) return;
    if (leftIKHandTarget) {
        anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, ikWeightHand);
        anim->SetIKPosition(AvatarIKGoal::LeftHand, leftIKHandTarget->position());
        anim->SetIKRotation(AvatarIKGoal::LeftHand, leftIKHandTarget->rotation());
    }
    // The hint is independent of the hand target: either can be left unset and the other still
    // applies.
    if (leftIKHandHint) {
        anim->SetIKHintPositionWeight(AvatarIKHint::LeftElbow, ikWeightElbow);
        anim->SetIKHintPosition(AvatarIKHint::LeftElbow, leftIKHandHint->position());
    }
}

void ShootinIKHandler::Describe(TypeBuilder<ShootinIKHandler>& t) {
    t.Field("ikWeightHand", &ShootinIKHandler::ikWeightHand);
    t.Field("ikWeightElbow", &ShootinIKHandler::ikWeightElbow);
    t.Field("DoIKAnimation", &ShootinIKHandler::DoIKAnimation);
    t.Field("leftIKHandTarget", &ShootinIKHandler::leftIKHandTarget);
    t.Field("leftIKHandHint", &ShootinIKHandler::leftIKHandHint);
}

}  // namespace Game::Character::CharacterController

ENGINE_TYPE(Game::Character::CharacterController::ShootinIKHandler, engine::Behaviour)
