#include "hero/animation_controller.h"

using namespace engine;

namespace Game::Character::CharacterController {

void AnimationController::DescribeRope(TypeBuilder<AnimationController>& t) {
    t.Field("useRope", &AnimationController::useRope);
}

void AnimationController::RopeStage() {}
void AnimationController::ShootRope() {}
void AnimationController::RopeFlyReshoot() {}
void AnimationController::RopeAnimationsFinished() {}
float AnimationController::ForceScale(float d) { return d - 0.01f * d * d - 1.0f; }
bool AnimationController::LayerInLayerMask(int layer, int mask) { return (mask & (1 << layer)) != 0; }
void AnimationController::Push(Rigidbody* body, float directionMultiplier, float upMultiplier, Vector3 offset) {}
void AnimationController::RopeContactBegin(const Collision& collision) {}

}  // namespace Game::Character::CharacterController
