/*
 * Turns a movement and attack input into body physics and animator parameters for one humanoid
 * NPC. Init collects the NPC's animator, rigidbody and collider, Move does the work of each step,
 * and DeInit hands the parts back in a neutral state. Control also returns from the animator: its
 * move callback turns root motion into rigidbody velocity, and its IK callback aims the gaze. When
 * the animator sits on another object, a relay component there forwards both callbacks. The
 * onGround flag ties the two directions together, since it decides whether root motion or air
 * steering drives the body.
 */
#include "combat/smart_humanoid_animation_controller.h"

#include "combat/base_npc.h"
#include "combat/explosion.h"
#include "core/pool_manager.h"
#include "hero/hit_entity.h"
#include "hero/target_manager.h"

#include <algorithm>
#include <span>

using namespace engine;

namespace Game::Enemy {

using Character::CharacterController::MeleeAttackState;
using Character::CharacterController::RangedAttackState;
using Game::GlobalComponent::PoolManager;

namespace {

// The parameter names are hashed once, at load. They must match those in the animator's state
// machine, or the writes reach nothing.
const int forwardHash = Animator::StringToHash("Forward");
const int turnHash = Animator::StringToHash("Turn");
const int onGroundHash = Animator::StringToHash("OnGround");
const int strafeHash = Animator::StringToHash("Strafe");
const int strafeDirHash = Animator::StringToHash("StrafeDir");
const int doMeleeHash = Animator::StringToHash("DoMelee");
const int meleeHash = Animator::StringToHash("Melee");
const int doSmashHash = Animator::StringToHash("DoSmash");
const int rangedWeaponTypeHash = Animator::StringToHash("RangedWeaponType");
const int rangedWeaponShootHash = Animator::StringToHash("RangedWeaponShoot");
const int rangedWeaponRechargeHash = Animator::StringToHash("RangedWeaponRecharge");
const int forceGetHash = Animator::StringToHash("ForceGet");
const int meleeWeaponTypeHash = Animator::StringToHash("MeleeWeaponType");
const int isMovingHash = Animator::StringToHash("IsMoving");
const int startInCarHash = Animator::StringToHash("StartInCar");
const int deadInCarHash = Animator::StringToHash("DeadInCar");
const int vehicleTypeHash = Animator::StringToHash("VehicleType");

// Where the ground ray starts above the feet, and how far down it looks.
constexpr float kGroundRayRaise = 0.1f;
// Measured from the raised start: 0.5 less the 0.1 raise finds ground down to 0.4 below the feet.
constexpr float kGroundRayLength = 0.5f;
// A wall this close ahead keeps the body from being pulled down onto the ground under it.
constexpr float kStickyWallDistance = 0.4f;
// The damping of "Forward" and "Turn".
constexpr float kParameterDamp = 0.1f;
// Below these the body counts as standing for "IsMoving".
constexpr float kMovingStrafe = 0.1f;
constexpr float kMovingForward = 0.1f;
// A move input shorter than this is none.
constexpr float kNegligibleMove = 1e-4f;
// A body standing this still turns towards its look point by itself.
constexpr float kStandingForward = 0.01f;
// The robot check: a ray from this high ahead of the body, this long.
constexpr float kRobotCheckRaise = 3;
constexpr float kRobotCheckDistance = 5;

}  // namespace

void SmartHumanoidAnimationController::Init(BaseNPC* npc) {
    if (!npc) return;
    controlledAnimator = npc->NPCAnimator.Get();
    rbody = npc->NPCRigidbody.Get();
    // The capsule may stand on the root rather than on the model.
    Collider* collider = npc->RootModel ? npc->RootModel->GetComponent<Collider>() : nullptr;
    mainCollider = collider ? collider : npc->GetComponent<Collider>();
    rootTransform = npc->transform();
    isRobot = npc->gameObject()->CompareTag("Robot");
    // Starting in the air makes the first Move that finds ground count as a landing, so
    // OnFallImpactCallback fires then too.
    onGround = false;
    // The engine delivers animator callbacks to components on the animator's own object, so a
    // separate model needs a relay to reach this one.
    if (controlledAnimator && controlledAnimator->gameObject() != gameObject()) {
        GameObject* animated = controlledAnimator->gameObject();
        relay = animated->GetComponent<SmartHumanoidAnimatorRelay>();
        // DeInit only disables the relay, so a reused model still carries it. Looking first avoids
        // adding a second one.
        if (!relay) relay = animated->AddComponent<SmartHumanoidAnimatorRelay>();
        relay->Body = this;
        relay->SetEnabled(true);
    }
}

void SmartHumanoidAnimationController::DeInit() {
    // GroundCheck switches gravity off on the ground, and UpdateAnimator switches root motion off
    // in the air. Both are restored so the next user of the body inherits neither.
    if (rbody) rbody->SetUseGravity(true);
    if (Animator* animator = controlledAnimator.Get()) {
        animator->SetApplyRootMotion(true);
    }
    // An animator without a playing state machine (none, or its object already put away) keeps no
    // flags to clear, and would log that it has none.
    if (Animator* animator = controlledAnimator.Get(); animator && animator->isInitialized()) {
        // A quiet controller never writes these: left set, the NPC would go on aiming, shooting and
        // striking for a fight that is over, with weapons it no longer holds.
        animator->SetBool(strafeHash, false);
        animator->SetBool(rangedWeaponShootHash, false);
        animator->SetBool(rangedWeaponRechargeHash, false);
        animator->SetBool(doMeleeHash, false);
        if (isRobot) animator->SetBool(doSmashHash, false);
    }
    if (mainCollider) mainCollider->SetSharedMaterial(PhysicMaterial{});
    if (relay) {
        // Cuts the link before the references below are dropped, so a later animator callback
        // finds no body to forward to.
        relay->Body = nullptr;
        relay->SetEnabled(false);
    }
    relay = nullptr;
    controlledAnimator = nullptr;
    rbody = nullptr;
    mainCollider = nullptr;
    rootTransform = nullptr;
}

// The order matters. The input is converted before the turning adds to turnAmount, and GroundCheck
// settles onGround before friction, velocities and animator read it. The velocity is worked on as
// a copy and written back last. Without a rigidbody it starts from zero and is not written back.
void SmartHumanoidAnimationController::Move(const Input& newInput) {
    if (!controlledAnimator || !rootTransform) return;
    input = newInput;
    lookPos = input.LookPos;
    velocity = rbody ? rbody->velocity() : Vector3::zero;
    ConvertMoveInput();
    TurnTowardsLookPos();
    ApplyExtraTurnRotation();
    GroundCheck();
    SetFriction();
    if (onGround) HandleGroundedVelocities();
    else HandleAirborneVelocities();
    UpdateAnimator();
    if (rbody) rbody->SetVelocity(velocity);
}

bool SmartHumanoidAnimationController::HasMoveInput() const { return input.CamMove.sqrMagnitude() >= kNegligibleMove * kNegligibleMove; }

// Takes the world move into body space, where z is ahead and x is to the right. Input straight to
// the right gives a turn of about 1.57 radians with no forward part; no input gives 0 for all
// three amounts. While aiming, the raw input axes replace forward and strafe, so the body can
// sidestep without turning into its path.
void SmartHumanoidAnimationController::ConvertMoveInput() {
    const Vector3 local = rootTransform->InverseTransformDirection(input.CamMove);
    turnAmount = Mathf::Atan2(local.x, local.z);
    forwardAmount = local.z;
    strafeAmount = local.x;
    if (input.AttackState.Aim) {
        forwardAmount = input.InputMove.y;
        strafeAmount = input.InputMove.x;
    }
}

void SmartHumanoidAnimationController::TurnTowardsLookPos() {
    if (Mathf::Abs(forwardAmount) >= kStandingForward) return;
    const Vector3 local = rootTransform->InverseTransformPoint(lookPos);
    const float angle = Mathf::Atan2(local.x, local.z) * Mathf::Rad2Deg;
    // The angle is in degrees and scaled down before it joins turnAmount: with AutoTurnSpeed 2, a
    // look point 90 degrees to the right adds 0.18. Angles within the threshold add nothing, which
    // keeps a standing body from twitching after small shifts of the target.
    if (Mathf::Abs(angle) > AutoTurnThresholdAngle) turnAmount += angle * AutoTurnSpeed * 0.001f;
}

void SmartHumanoidAnimationController::ApplyExtraTurnRotation() {
    // The speed is in degrees per second for each unit of turnAmount. A forwardAmount of 0.5 gives
    // the midpoint of the standing and moving speeds.
    const float speed = Mathf::Lerp(StationaryTurnSpeed, MovingTurnSpeed, forwardAmount);
    rootTransform->Rotate({0, speed * turnAmount * Time::deltaTime(), 0});
}

void SmartHumanoidAnimationController::GroundCheck() {
    const bool wasOnGround = onGround;
    // A body rising at this limit or faster skips the search and keeps its earlier onGround and
    // gravity, so the ground just left cannot pull it back.
    if (velocity.y < MaxCheckGroundVerticalVelocity) {
        onGround = false;
        if (rbody) rbody->SetUseGravity(true);
        const Vector3 feet = rootTransform->position();
        const int count = Physics::RaycastNonAlloc(feet + Vector3::up * kGroundRayRaise, Vector3::down, currentHits,
                                                   kGroundRayLength, GroundLayerMask);
        // Covers just the entries this cast filled, since the rest of the reused buffer may hold
        // older hits. The cast promises no order, so they are sorted to let the nearest solid hit
        // decide.
        const std::span<RaycastHit> hits(currentHits.data(), static_cast<std::size_t>(count));
        std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        for (const RaycastHit& hit : hits) {
            // Triggers are passed over, so a zone lying above the floor does not count as ground.
            if (!hit.collider || hit.collider->isTrigger()) continue;
            onGround = true;
            if (rbody && velocity.y <= 0 &&
                !Physics::Raycast(feet, rootTransform->forward(), kStickyWallDistance, GroundLayerMask)) {
                // The pull towards the ground is capped per step: a GroundStickyEffect of 5 and a
                // 0.02 s frame move the body at most 0.1 units. It is skipped while the body
                // rises.
                rbody->SetPosition(Vector3::MoveTowards(rbody->position(), hit.point, Time::deltaTime() * GroundStickyEffect));
                // Keeps the heading and drops any tilt, so the body stands upright on slopes.
                rbody->SetRotation(Quaternion::Euler(0, rbody->rotation().eulerAngles().y, 0));
            }
            if (rbody) rbody->SetUseGravity(false);
            break;
        }
    }
    // Fires once per landing, on the change from air to ground. It must come before
    // HandleGroundedVelocities, which zeroes the fall speed: a body falling at -6 reports 6.
    if (onGround && !wasOnGround && OnFallImpactCallback) OnFallImpactCallback(Mathf::Abs(velocity.y));
}

void SmartHumanoidAnimationController::SetFriction() {
    if (!mainCollider) return;
    // High friction holds a standing body in place. Zero friction keeps it from dragging on the
    // ground while moving or catching on walls in the air.
    mainCollider->SetSharedMaterial(onGround && !HasMoveInput() ? HighFrictionMaterial : ZeroFrictionMaterial);
}

void SmartHumanoidAnimationController::HandleGroundedVelocities() {
    velocity.y = 0;
    // With input, the horizontal velocity is kept, since OnAnimatorMove sets it from the walk
    // animation.
    if (!HasMoveInput()) {
        velocity.x = 0;
        velocity.z = 0;
    }
}

void SmartHumanoidAnimationController::HandleAirborneVelocities() {
    // The target repeats the current vertical speed, so steering changes only the horizontal part.
    // With AirControl 2 and a 0.02 s frame, 4 percent of the gap to the wanted velocity closes per
    // step.
    velocity = Vector3::Lerp(velocity, {input.CamMove.x * AirSpeed, velocity.y, input.CamMove.z * AirSpeed},
                             Time::deltaTime() * AirControl);
    if (!rbody) return;
    rbody->SetUseGravity(true);
    // The engine already applies gravity once, so only the excess is added: a GravityMultiplier of
    // 2 adds one more gravity, and 1 adds nothing.
    rbody->AddForce(Physics::gravity() * (GravityMultiplier - 1), ForceMode::Acceleration);
}

void SmartHumanoidAnimationController::UpdateAnimator() {
    Animator* animator = controlledAnimator.Get();
    const auto& attack = input.AttackState;
    const float dt = Time::deltaTime();
    animator->SetApplyRootMotion(onGround);
    animator->SetBool(strafeHash, attack.Aim);
    animator->SetFloat(strafeDirHash, strafeAmount);
    animator->SetFloat(forwardHash, forwardAmount, kParameterDamp, dt);
    animator->SetBool(isMovingHash, Mathf::Abs(strafeAmount) >= kMovingStrafe || Mathf::Abs(forwardAmount) > kMovingForward);
    // While aiming, "Turn" is not written and keeps its last value.
    if (!attack.Aim) animator->SetFloat(turnHash, turnAmount, kParameterDamp, dt);
    animator->SetBool(onGroundHash, onGround);
    animator->SetSpeed(AnimSpeedMultiplier);
    // The strike flags are cleared on each call and raised again below, so they drop on the first
    // Move without a melee attack.
    animator->SetBool(doMeleeHash, false);
    if (isRobot) animator->SetBool(doSmashHash, false);
    // Melee takes precedence: the ranged parameters are written only when there is no melee
    // attack, and otherwise keep their last values.
    if (attack.MeleeAttackState == MeleeAttackState::None) {
        animator->SetInteger(rangedWeaponTypeHash, static_cast<int>(attack.RangedWeaponType));
        animator->SetBool(rangedWeaponShootHash, attack.RangedAttackState == RangedAttackState::Shoot);
        animator->SetBool(rangedWeaponRechargeHash, attack.RangedAttackState == RangedAttackState::Recharge);
        return;
    }
    animator->SetBool(doMeleeHash, true);
    // The ray is cast only for a robot that has a smash prefab. A smash leaves the two melee
    // integers below untouched.
    if (isRobot && SmashPrefab && HasRobotInFront()) {
        animator->SetBool(doSmashHash, true);
        return;
    }
    animator->SetInteger(meleeHash, static_cast<int>(attack.MeleeAttackState));
    animator->SetInteger(meleeWeaponTypeHash, static_cast<int>(attack.MeleeWeaponType));
}

// Applies the animator's result to the rigidbody. Rotation is taken in the air as well, but
// movement only on the ground, so air steering from Move is not overwritten.
void SmartHumanoidAnimationController::OnAnimatorMove() {
    Animator* animator = controlledAnimator.Get();
    if (!animator || !rbody) return;
    rbody->SetRotation(animator->rootRotation());
    const float dt = Time::deltaTime();
    if (onGround && dt > 0) {
        // Turns the distance of one frame into a speed: 0.03 units in 0.02 s with a multiplier of
        // 1 gives 1.5 units per second. The dt test above prevents a division by zero while time
        // stands still. Height is left to GroundCheck.
        const Vector3 moved = animator->deltaPosition() * MoveSpeedMultiplier / dt;
        rbody->SetVelocity({moved.x, 0, moved.z});
    }
}

void SmartHumanoidAnimationController::OnAnimatorIK(int) {
    Animator* animator = controlledAnimator.Get();
    if (!animator) return;
    animator->SetLookAtWeight(LookAtWeights.weight, LookAtWeights.bodyWeight, LookAtWeights.headWeight,
                              LookAtWeights.eyesWeight, LookAtWeights.clampWeight);
    // A set LookTarget wins over the look point of the last Move.
    animator->SetLookAtPosition(LookTarget ? LookTarget->position() : lookPos);
}

// Reads back the animator flag that StartInCar sets from its force argument. Without an animator
// the answer is false.
bool SmartHumanoidAnimationController::CantMove() const {
    return controlledAnimator && controlledAnimator->GetBool(forceGetHash);
}

void SmartHumanoidAnimationController::StartInCar(VehicleType vehicleType, bool force, bool driverDead) {
    Animator* animator = controlledAnimator.Get();
    if (!animator) return;
    animator->SetInteger(vehicleTypeHash, static_cast<int>(vehicleType));
    animator->SetBool(forceGetHash, force);
    animator->SetBool(deadInCarHash, driverDead);
    // Fired last, so the transition it starts already sees the vehicle type and both flags.
    animator->SetTrigger(startInCarHash);
}

void SmartHumanoidAnimationController::Smash(Character::CharacterController::HitEntity* owner,
                                             const std::vector<engine::GameObject*>& ignored) {
    if (!SmashPrefab || !rootTransform) return;
    PoolManager* pools = PoolManager::TryInstance();
    if (!pools) return;
    // One unit ahead of the body, at the height of its root.
    const Vector3 at = rootTransform->position() + rootTransform->forward();
    GameObject* copy = pools->GetFromPool(SmashPrefab.Get(), at, Quaternion::identity);
    // Init gives the pooled blast its owner and the objects to ignore. A copy without an Explosion
    // component is still placed, but gets neither.
    if (auto* blast = copy ? copy->GetComponent<Effects::Explosion>() : nullptr) blast->Init(owner, ignored);
}

// The first collider on the ray decides, so anything in the shooting mask that stands between
// hides the target. The "Player" tag counts as well as "Robot". Without a target manager there is
// no mask to cast with, and the answer is false.
bool SmartHumanoidAnimationController::HasRobotInFront() const {
    const Character::CharacterController::TargetManager* aim = Character::CharacterController::TargetManager::Instance();
    if (!aim || !rootTransform) return false;
    RaycastHit hit;
    if (!Physics::Raycast(rootTransform->position() + Vector3::up * kRobotCheckRaise, rootTransform->forward(), hit,
                          kRobotCheckDistance, aim->ShootingLayerMask)) {
        return false;
    }
    return hit.collider->CompareTag("Player") || hit.collider->CompareTag("Robot");
}

void SmartHumanoidAnimationController::Describe(engine::TypeBuilder<SmartHumanoidAnimationController>& t) {
    t.Field("DebugLog", &SmartHumanoidAnimationController::DebugLog);
    t.Field("AutoTurnThresholdAngle", &SmartHumanoidAnimationController::AutoTurnThresholdAngle);
    t.Field("AutoTurnSpeed", &SmartHumanoidAnimationController::AutoTurnSpeed);
    t.Field("StationaryTurnSpeed", &SmartHumanoidAnimationController::StationaryTurnSpeed);
    t.Field("MovingTurnSpeed", &SmartHumanoidAnimationController::MovingTurnSpeed);
    t.Field("MoveSpeedMultiplier", &SmartHumanoidAnimationController::MoveSpeedMultiplier);
    t.Field("GroundLayerMask", &SmartHumanoidAnimationController::GroundLayerMask);
    t.Field("GroundStickyEffect", &SmartHumanoidAnimationController::GroundStickyEffect);
    t.Field("ZeroFrictionMaterial", &SmartHumanoidAnimationController::ZeroFrictionMaterial);
    t.Field("HighFrictionMaterial", &SmartHumanoidAnimationController::HighFrictionMaterial);
    t.Field("GravityMultiplier", &SmartHumanoidAnimationController::GravityMultiplier);
    t.Field("LookAtWeights", &SmartHumanoidAnimationController::LookAtWeights);
    t.Field("SmashPrefab", &SmartHumanoidAnimationController::SmashPrefab);
}

// Body is null from DeInit until the next Init, and callbacks in that time do nothing.
void SmartHumanoidAnimatorRelay::OnAnimatorMove() {
    if (Body) Body->OnAnimatorMove();
}

void SmartHumanoidAnimatorRelay::OnAnimatorIK(int layerIndex) {
    if (Body) Body->OnAnimatorIK(layerIndex);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::SmartHumanoidAnimationController, engine::Behaviour)
ENGINE_TYPE(Game::Enemy::SmartHumanoidAnimatorRelay, engine::Behaviour)
