#include "hero/animation_controller.h"

using namespace engine;

namespace Game::Character::CharacterController {

void AnimationController::DescribeFlight(TypeBuilder<AnimationController>& t) {
    t.Field("UseSuperFly", &AnimationController::UseSuperFly);
    t.Field("RDCollInvulOnFly", &AnimationController::RDCollInvulOnFly);
    t.Field("MaxHigh", &AnimationController::MaxHigh);
    t.Field("OverHighDamagePerTic", &AnimationController::OverHighDamagePerTic);
}

void AnimationController::ManageSuperFlight() {}
void AnimationController::FlightMovement(Vector3 lookInBody) {}
void AnimationController::FlightContactBegin(const Collision& collision) {}
void AnimationController::FlightContactEnd(const Collision& collision) {}
void AnimationController::StartSuperFlying() {}
void AnimationController::StopSuperFlying() {}
void AnimationController::SetGliding(bool on) {}
bool AnimationController::EnoughHeightForGlide() { return false; }
void AnimationController::SetCollisionInvulStatus(bool on) { RDCollInvulOnFly = on; }
void AnimationController::SetExplosionInvulStatus(bool on) { RDExpInvulOnFly = on; }
float AnimationController::SwitchButtonsState(std::vector<Ref<GameObject>>& buttons, float start, float cooldown) {
    return start;
}
void AnimationController::AutoResetButtonsState(std::vector<Ref<GameObject>>& buttons, float start, float cooldown) {}
void AnimationController::ResetDrag() {}
void AnimationController::ResetCollisionNormal() {}
void AnimationController::SetCapsuleToVertical() {}
void AnimationController::SetCapsuleToHorizontal() {}
bool AnimationController::CanStartSuperFly() const { return animState != AnimState::WallClimb && !ropeIsActive; }

}  // namespace Game::Character::CharacterController
