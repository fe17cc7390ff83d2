#include "hero/animation_controller.h"

using namespace engine;

namespace Game::Character::CharacterController {

void AnimationController::DescribeAnimator(TypeBuilder<AnimationController>& t) {
    t.Field("useSuperheroLandings", &AnimationController::useSuperheroLandings);
}

void AnimationController::UpdateAnimator() {
    Animator* animator = MainAnimator.Get();
    if (!animator->isInitialized()) return;
    const float dt = Time::deltaTime();
    const bool swims = HeroSwims();
    const AttackState& attack = *input.AttackState;

    animator->SetApplyRootMotion(animOnGround || IsSuperFlying || swims);
    animator->SetBool(UseSuperheroLandingsHash, useSuperheroLandings);
    animator->SetBool(StrafeHash, attack.Aim);
    animator->SetFloat(StrafeDirHash, strafeAmount);
    animator->SetFloat(ForwardHash, forwardAmount, 0.1f, dt);
    animator->SetBool(IsOnWaterHash, swims);
    animator->SetBool(SprintHash, input.sprint);
    animator->SetBool(IsFlyingHash, IsSuperFlying);
    if (HeroIsTransformer()) {
        if (HeroDrowns()) {
            animator->SetBool(IsOnWaterHash, false);
            animator->SetFloat(GroundedSpeedMultiplierHash, advancedSettings.UnderWaterSpeedMult);
        } else {
            animator->SetFloat(GroundedSpeedMultiplierHash, advancedSettings.DefaultSpeedMult);
        }
    }
    animator->SetBool(IsMovingHash, strafeAmount != 0.0f || forwardAmount < -0.1f || forwardAmount > 0.1f);
    if (!isAiming) {
        animator->SetFloat(TurnHash, turnAmount * static_cast<float>(turnAnimMult), 0.1f, dt);
        animator->SetBool(CrouchHash, animState == AnimState::Crouch);
    }
    if (input.reset) {
        animator->SetTrigger(ResetHash);
        animator->ResetTrigger(DieHash);
    }
    if (input.die) {
        animator->SetTrigger(DieHash);
        animator->ResetTrigger(ResetHash);
    }
    animator->SetBool(OnGroundHash, animOnGround);
    if (!animOnGround && !swims) animator->SetFloat(JumpHash, velocity.y);

    const float phase = Mathf::Repeat(
        animator->GetCurrentAnimatorStateInfo(BaseLayer).normalizedTime + advancedSettings.runCycleLegOffset, 1.0f);
    if (animOnGround) animator->SetFloat(JumpLegHash, (phase < 0.5f ? 1.0f : -1.0f) * forwardAmount);

    if (animSpeedMultiplier >= 1.0f && !IsZero(input.camMove)) {
        animator->SetSpeed(animOnGround && !IsSuperFlying ? animSpeedMultiplier : 1.0f);
    }

    if (attack.MeleeAttackState == MeleeAttackState::None) {
        if (meleePerformed) {
            animator->SetBool(DoMeleeHash, false);
            meleePerformed = false;
        }
    } else {
        meleePerformed = true;
        animator->SetBool(DoMeleeHash, true);
        animator->SetFloat(MeleeWeaponAttackSpeedHash, meleeWeaponAttackSpeedMultipler);
        animator->SetInteger(MeleeHash, static_cast<int>(attack.MeleeAttackState));
        animator->SetInteger(MeleeWeaponTypeHash, static_cast<int>(attack.MeleeWeaponType));
    }
    animator->SetBool(RangedWeaponShootHash, attack.RangedAttackState == RangedAttackState::Shoot);
    animator->SetBool(RangedWeaponRechargeHash, attack.RangedAttackState == RangedAttackState::Recharge);
    animator->SetInteger(RangedWeaponTypeHash, static_cast<int>(attack.RangedWeaponType));
}

void AnimationController::OnAnimatorIK(int layerIndex) {}
void AnimationController::Smash() {}
bool AnimationController::HasRobotInFront() const { return false; }
void AnimationController::GetInOutVehicle(VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft, bool jump,
                                          bool jumpInAir) {}
void AnimationController::StartInCar(VehicleType vehicleType, bool force, bool driverDead) {}
void AnimationController::SetGetInTrigger(Vehicle::DrivableVehicle* vehicle) {}
void AnimationController::ExitAnimStart() {}
void AnimationController::ExitAnimEnd() {}
void AnimationController::ExitAnimEndDelay(float delay) {}
void AnimationController::NotAnimatedGetInOutVehicle(bool on, GameObject* hidedObject) {}

}  // namespace Game::Character::CharacterController
