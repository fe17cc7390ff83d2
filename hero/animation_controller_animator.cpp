/*
 * Turns the body's state after a step into animator parameters, aims the head through look IK, and
 * plays the smash and vehicle animations. UpdateAnimator reads the stored input and movement
 * fields, picks a melee blow or a smash, and clears useIKLook during a smash so that OnAnimatorIK
 * stands back. The smash clip then calls Smash by event to spawn the blast. The vehicle methods
 * share isGetinOutState: an exit or a start in the car raises it and schedules ExitAnimEnd, which
 * lowers it and gives the player control again.
 */
#include "hero/animation_controller.h"

#include "combat/explosion.h"
#include "combat/weapon.h"
#include "combat/weapon_controller.h"
#include "core/pool_manager.h"
#include "hero/human.h"
#include "hero/player.h"
#include "hero/target_manager.h"
#include "vehicles/drivable_vehicle.h"

using namespace engine;
using Game::GlobalComponent::PoolManager;

namespace Game::Character::CharacterController {

namespace {
// Set by name each time, unlike the other parameters.
constexpr const char* DoSmashName = "DoSmash";
// One constant serves the registration, Invoke and CancelInvoke, because a delayed call is found
// and dropped by this text.
constexpr const char* ExitAnimEndName = "ExitAnimEnd";
constexpr float RobotCheckDistance = 4.0f;
}  // namespace

void AnimationController::DescribeAnimator(TypeBuilder<AnimationController>& t) {
    t.Field("useSuperheroLandings", &AnimationController::useSuperheroLandings);
    t.Field("SmashPrefab", &AnimationController::SmashPrefab);
    t.Field("SmashOffset", &AnimationController::SmashOffset);
    // The clips' events and the delayed release reach these by name.
    t.Method("Smash", &AnimationController::Smash);
    t.Method("ExitAnimStart", &AnimationController::ExitAnimStart);
    t.Method(ExitAnimEndName, &AnimationController::ExitAnimEnd);
    t.Method("StartTweak", &AnimationController::StartTweak);
}

// Needs MainAnimator set and input.AttackState non-null. While the animator is not initialized
// nothing is written, so a raised climbTrigger waits for a later call.
void AnimationController::UpdateAnimator() {
    Animator* animator = MainAnimator.Get();
    if (!animator->isInitialized()) return;
    const float dt = Time::deltaTime();
    const bool swims = HeroSwims();
    const AttackState& attack = *input.AttackState;

    animator->SetBool(FlyingHash, ropeState == RopeShootState::FlyStarting || ropeState == RopeShootState::Flying);
    // Super flight and swimming take root motion too, even with animOnGround false.
    animator->SetApplyRootMotion(animOnGround || IsSuperFlying || swims);
    animator->SetBool(NearWallHash, hasWall());
    animator->SetBool(GlidingHash, IsGliding());
    animator->SetBool(UseSuperheroLandingsHash, useSuperheroLandings);
    animator->SetBool(StrafeHash, attack.Aim);
    animator->SetFloat(StrafeDirHash, strafeAmount);
    // Damped over 0.1 s so the blend eases in, while the strafe value above jumps at once.
    animator->SetFloat(ForwardHash, forwardAmount, 0.1f, dt);
    animator->SetBool(IsOnWaterHash, swims);
    animator->SetBool(SprintHash, input.sprint);
    animator->SetBool(IsFlyingHash, IsSuperFlying);
    // Must follow the general IsOnWater write above: a drowning transformer overrides it with
    // false and walks at the underwater multiplier, 0.5 by default.
    if (HeroIsTransformer()) {
        if (HeroDrowns()) {
            animator->SetBool(IsOnWaterHash, false);
            animator->SetFloat(GroundedSpeedMultiplierHash, advancedSettings.UnderWaterSpeedMult);
        } else {
            animator->SetFloat(GroundedSpeedMultiplierHash, advancedSettings.DefaultSpeedMult);
        }
    }
    // Any strafe counts as moving, but forward has a dead zone: 0.05 is standing, 0.2 or -0.2 is
    // moving.
    animator->SetBool(IsMovingHash, strafeAmount != 0.0f || forwardAmount < -0.1f || forwardAmount > 0.1f);
    // While aiming, turn and crouch keep the values they had before the aim began.
    if (!isAiming) {
        animator->SetFloat(TurnHash, turnAmount * static_cast<float>(turnAnimMult), 0.1f, dt);
        animator->SetBool(CrouchHash, animState == AnimState::Crouch);
    }
    // Each trigger clears the other, so an unconsumed one cannot fire later. If both are asked for
    // in one step, die wins because it runs second.
    if (input.reset) {
        animator->SetTrigger(ResetHash);
        animator->ResetTrigger(DieHash);
    }
    if (input.die) {
        animator->SetTrigger(DieHash);
        animator->ResetTrigger(ResetHash);
    }
    animator->SetBool(OnGroundHash, animOnGround);
    // On the ground or in water the parameter keeps the last vertical speed of the air.
    if (!animOnGround && !swims) animator->SetFloat(JumpHash, velocity.y);
    if (climbTrigger) {
        animator->SetTrigger(climbTriggerHash);
        climbTrigger = false;
    }

    // normalizedTime counts finished loops in its whole part, so it is wrapped to 0..1. With the
    // default offset, 2.4 + 0.2 = 2.6 wraps to 0.6, the second half of the cycle, and the leg
    // value becomes -forwardAmount.
    const float phase = Mathf::Repeat(
        animator->GetCurrentAnimatorStateInfo(BaseLayer).normalizedTime + advancedSettings.runCycleLegOffset, 1.0f);
    if (animOnGround) animator->SetFloat(JumpLegHash, (phase < 0.5f ? 1.0f : -1.0f) * forwardAmount);

    // Without move input, or with a multiplier below 1, the animator keeps the speed set last.
    if (animSpeedMultiplier >= 1.0f && !IsZero(input.camMove)) {
        animator->SetSpeed(animOnGround && !IsSuperFlying ? animSpeedMultiplier : 1.0f);
    }

    // Both are put back on every call, so a smash holds them only as long as the attack request
    // lasts.
    useIKLook = true;
    animator->SetBool(DoSmashName, false);
    TargetManager* aim = TargetManager::Instance();
    if (attack.MeleeAttackState == MeleeAttackState::None) {
        // After a blow the first call without an attack only lowers DoMelee; the crosshair returns
        // on the next one.
        if (meleePerformed) {
            animator->SetBool(DoMeleeHash, false);
            meleePerformed = false;
        } else if (aim) {
            aim->HideCrosshair = false;
        }
    } else {
        // A robot takes the blows; anything else in front is smashed when the body can smash.
        if (!SmashPrefab || HasRobotInFront()) {
            meleePerformed = true;
            animator->SetBool(DoMeleeHash, true);
            animator->SetFloat(MeleeWeaponAttackSpeedHash, meleeWeaponAttackSpeedMultipler);
            animator->SetInteger(MeleeHash, static_cast<int>(attack.MeleeAttackState));
            animator->SetInteger(MeleeWeaponTypeHash, static_cast<int>(attack.MeleeWeaponType));
        } else {
            useIKLook = false;
            animator->SetBool(DoMeleeHash, false);
            animator->SetBool(DoSmashName, true);
        }
        if (aim) aim->HideCrosshair = true;
    }
    animator->SetBool(RangedWeaponShootHash, attack.RangedAttackState == RangedAttackState::Shoot);
    animator->SetBool(RangedWeaponRechargeHash, attack.RangedAttackState == RangedAttackState::Recharge);
    animator->SetInteger(RangedWeaponTypeHash, static_cast<int>(attack.RangedWeaponType));
}

// Casts one ray forward, raised by the length of the shoot offset, not its height: (0.3, 0.4, 0)
// raises it 0.5. Only the first hit is tested, so a wall in between hides a robot. Without a
// TargetManager the answer is false.
bool AnimationController::HasRobotInFront() const {
    const TargetManager* aim = TargetManager::Instance();
    if (!aim) return false;
    const Human* body = GetComponent<Human>();
    const float raise = body ? body->NPCShootVectorOffset().magnitude() : 0.0f;
    RaycastHit hit;
    if (!Physics::Raycast(transform()->position() + Vector3::up * raise, transform()->forward(), hit, RobotCheckDistance,
                          aim->ShootingLayerMask)) {
        return false;
    }
    return hit.collider->CompareTag("Player") || hit.collider->CompareTag("Robot");
}

void AnimationController::Smash() {
    if (!SmashPrefab) return;
    PoolManager* pools = PoolManager::TryInstance();
    if (!pools) return;
    const Transform* body = transform();
    // The offset follows the body's own axes, so the default (0, 0, 1) lands one unit ahead
    // whichever way it faces.
    const Vector3 at = body->position() + body->right() * SmashOffset.x + body->up() * SmashOffset.y +
                       body->forward() * SmashOffset.z;
    GameObject* copy = pools->GetFromPool(SmashPrefab.Get(), at, Quaternion::identity);
    auto* blast = copy ? copy->GetComponent<Effects::Explosion>() : nullptr;
    if (!blast) return;
    GameObject* const own[] = {gameObject()};
    blast->Init(GetComponent<Human>(), own);
}

// The layer is ignored. A default Input carries no attack request, hence the null check on it.
void AnimationController::OnAnimatorIK(int) {
    Animator* animator = MainAnimator.Get();
    if (!animator || !useIKLook || !input.AttackState) return;
    const AttackState& attack = *input.AttackState;
    const LookAtWeights* weights = &advancedSettings.IdlelookAtWeights;
    Vector2 offset = Vector2::zero;
    if (attack.Aim || attack.CanAttack) {
        weights = IsSuperFlying ? &advancedSettings.FlyAimlookAtWeights : &advancedSettings.AimlookAtWeights;
        const Weapons::WeaponController* weapons = isPlayer && player ? player->weaponController : nullptr;
        if (const Weapons::Weapon* weapon = weapons ? weapons->CurrentWeapon() : nullptr) offset = weapon->AimOffset;
    }
    animator->SetLookAtWeight(weights->weight, weights->bodyWeight, weights->headWeight, weights->eyesWeight,
                              weights->clampWeight);
    // A set lookTarget overwrites lookPos, and the position stays there after the target is
    // cleared.
    if (lookTarget) lookPos = lookTarget->position();
    // Scaling by distance keeps the weapon's offset at the same angle: 0.1 moves the point 1 unit
    // at distance 10 and 2 units at 20.
    const float d = Vector3::Distance(lookPos, transform()->position());
    animator->SetLookAtPosition(lookPos + transform()->right() * offset.x * d + Vector3::up * offset.y * d);
}

// --- vehicle animations ---
//
// An exit releases the hero by a delayed call. Every new entry, exit or hold drops a release
// still pending from before, or a quick re-entry would be let go in the middle of getting in.

float AnimationController::ExitDelay(const Animator& animator) {
    // A 2 s clip gives 2 * 0.7 = 1.4 s. With no clip playing the delay is a single frame.
    const std::vector<AnimatorClipInfo> clips = animator.GetCurrentAnimatorClipInfo(BaseLayer);
    if (clips.empty() || !clips.front().clip) return Time::deltaTime();
    return clips.front().clip->length() * ExitTimeMultipler;
}

// Getting in only sets parameters and returns; isGetinOutState and the delayed release belong to
// the way out.
void AnimationController::GetInOutVehicle(VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft, bool jump,
                                          bool jumpInAir) {
    CancelInvoke(ExitAnimEndName);
    Animator* animator = MainAnimator.Get();
    if (!animator) return;
    animator->SetInteger(VehicleTypeHash, static_cast<int>(vehicleType));
    animator->SetBool(CharacterLeftFromVehicleHash, isLeft);
    animator->SetBool(JumpOutVehicleHash, jump);
    if (isGettingIn) {
        animator->SetTrigger(GetInVehicleHash);
        animator->SetBool(ForceGetVehicleHash, force);
        return;
    }
    animator->SetTrigger(GetOutVehicleHash);
    // A jump leaves the force flag as it was, and jumpInAir matters only together with jump.
    if (!jump) {
        animator->SetBool(ForceGetVehicleHash, force);
    } else if (jumpInAir) {
        animator->SetBool(OnGroundHash, false);
    }
    // With the animator's object inactive, the hold is neither raised nor scheduled for release.
    if (!animator->gameObject()->activeInHierarchy()) return;
    isGetinOutState = true;
    ExitAnimEndDelay(ExitDelay(*animator));
}

void AnimationController::StartInCar(VehicleType vehicleType, bool force, bool driverDead) {
    CancelInvoke(ExitAnimEndName);
    Animator* animator = MainAnimator.Get();
    if (!animator) return;
    animator->SetInteger(VehicleTypeHash, static_cast<int>(vehicleType));
    animator->SetBool(ForceGetVehicleHash, force);
    animator->SetBool(DeadInCarHash, driverDead);
    animator->SetTrigger(StartInCarHash);
    // Has to be up when the delayed call arrives, since ExitAnimEnd returns at once while it is
    // down.
    isGetinOutState = true;
    ExitAnimEndDelay(ExitDelay(*animator));
}

void AnimationController::SetGetInTrigger(Vehicle::DrivableVehicle* vehicle) {
    Animator* animator = MainAnimator.Get();
    if (!animator || !vehicle) return;
    animator->SetTrigger(GetInVehicleHash);
    animator->SetInteger(VehicleTypeHash, static_cast<int>(vehicle->GetVehicleType()));
}

// The cancel comes before the early return, so calling this during a hold drops its scheduled
// release, and another call must then end the hold. The player is disabled only when no hold was
// running.
void AnimationController::ExitAnimStart() {
    CancelInvoke(ExitAnimEndName);
    if (isGetinOutState) return;
    if (isPlayer && player) player->SetEnabled(false);
    isGetinOutState = true;
}

// Lowering the flag last makes a second call do nothing, so a clip event and the delayed call may
// both arrive.
void AnimationController::ExitAnimEnd() {
    if (!isGetinOutState || !isPlayer || !player) return;
    player->SetEnabled(true);
    if (player->collider) player->collider->SetEnabled(true);
    if (player->weaponController) player->weaponController->ShowWeapon();
    // A transformer keeps its parent; any other player is detached.
    if (!player->IsTransformer) player->transform()->SetParent(nullptr);
    player->ResetRotation();
    isGetinOutState = false;
}

void AnimationController::ExitAnimEndDelay(float delay) { Invoke(ExitAnimEndName, delay); }

// The sense is inverted: on = true hides the object and false shows it. Null is ignored.
void AnimationController::NotAnimatedGetInOutVehicle(bool on, GameObject* hidedObject) {
    if (hidedObject) hidedObject->SetActive(!on);
}

void AnimationController::StartTweak() { tweakStart = true; }

}  // namespace Game::Character::CharacterController
