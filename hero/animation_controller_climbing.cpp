#include "hero/animation_controller.h"

using namespace engine;

namespace Game::Character::CharacterController {

void AnimationController::DescribeClimbing(TypeBuilder<AnimationController>& t) {}

void AnimationController::CheckObstacle() {}
void AnimationController::WallClimbCheck() {}
void AnimationController::ClimbingSensorStep() {}
void AnimationController::ObstacleMotion() {}
void AnimationController::ClimbingMotion() {}
void AnimationController::FaceTheWall(const Collision& collision) {}
bool AnimationController::CanClimb() const { return false; }
void AnimationController::ClimbStart() {}
void AnimationController::ClimbEnd() {}
void AnimationController::SethasWall(bool value) { _hasWall = value; }
bool AnimationController::IsClimbAngle(Vector3 normal) const {
    return Mathf::Abs(Vector3::Dot(Vector3::up, normal)) < climbDotParameter;
}
void AnimationController::JumpOffTheWall() {}

}  // namespace Game::Character::CharacterController
