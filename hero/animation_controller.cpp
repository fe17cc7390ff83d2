/*
 * Turns one movement record per step into a locomotion state, a capsule shape, surface friction
 * and a velocity for a humanoid body. Initialization gathers the components and animator ids that
 * the step relies on. Move then works on its own copies of the input and the body's velocity,
 * passing them through state choice, turning, ground check and grounded or airborne handling
 * before it writes the velocity back. OnAnimatorMove applies the animation's root motion according
 * to the state Move chose. animState, animOnGround and velocity are shared by nearly all of these
 * steps, so their order matters.
 */
#include "hero/animation_controller.h"

#include "camera/camera_manager.h"
#include "hero/climbing_sensors.h"
#include "hero/human.h"
#include "hero/player.h"

#include <cmath>
#include <limits>

using namespace engine;

namespace Game::Character::CharacterController {

ENGINE_TYPE(AnimationController, Behaviour)

void AnimationController::LookAtWeights::Describe(TypeBuilder<LookAtWeights>& t) {
    t.Field("weight", &LookAtWeights::weight);
    t.Field("bodyWeight", &LookAtWeights::bodyWeight);
    t.Field("headWeight", &LookAtWeights::headWeight);
    t.Field("eyesWeight", &LookAtWeights::eyesWeight);
    t.Field("clampWeight", &LookAtWeights::clampWeight);
}

void AnimationController::AdvancedSettings::Describe(TypeBuilder<AdvancedSettings>& t) {
    t.Field("stationaryTurnSpeed", &AdvancedSettings::stationaryTurnSpeed);
    t.Field("movingTurnSpeed", &AdvancedSettings::movingTurnSpeed);
    t.Field("crouchHeightFactor", &AdvancedSettings::crouchHeightFactor);
    t.Field("FlyHeightFactor", &AdvancedSettings::FlyHeightFactor);
    t.Field("autoTurnThresholdAngle", &AdvancedSettings::autoTurnThresholdAngle);
    t.Field("autoTurnSpeed", &AdvancedSettings::autoTurnSpeed);
    t.Field("zeroFrictionMaterial", &AdvancedSettings::zeroFrictionMaterial);
    t.Field("highFrictionMaterial", &AdvancedSettings::highFrictionMaterial);
    t.Field("jumpRepeatDelayTime", &AdvancedSettings::jumpRepeatDelayTime);
    t.Field("runCycleLegOffset", &AdvancedSettings::runCycleLegOffset);
    t.Field("GroundLayerMask", &AdvancedSettings::GroundLayerMask);
    t.Field("groundStickyEffect", &AdvancedSettings::groundStickyEffect);
    t.Field("climbVelocityLow", &AdvancedSettings::climbVelocityLow);
    t.Field("climbVelocityMedium", &AdvancedSettings::climbVelocityMedium);
    t.Field("IdlelookAtWeights", &AdvancedSettings::IdlelookAtWeights);
    t.Field("AimlookAtWeights", &AdvancedSettings::AimlookAtWeights);
    t.Field("FlyAimlookAtWeights", &AdvancedSettings::FlyAimlookAtWeights);
    t.Field("DefaultSpeedMult", &AdvancedSettings::DefaultSpeedMult);
    t.Field("UnderWaterSpeedMult", &AdvancedSettings::UnderWaterSpeedMult);
}

// Fields are registered under string names separate from the member identifiers, so renaming a
// member does not rename its field. The rope, flight, climbing and animator groups add theirs to
// the same builder at the end.
void AnimationController::Describe(TypeBuilder<AnimationController>& t) {
    t.Field("jumpPower", &AnimationController::jumpPower);
    t.Field("airSpeed", &AnimationController::airSpeed);
    t.Field("airControl", &AnimationController::airControl);
    t.Field("gravityMultiplier", &AnimationController::gravityMultiplier);
    t.Field("moveToSprintMultiplier", &AnimationController::moveToSprintMultiplier);
    t.Field("moveSpeedMultiplier", &AnimationController::moveSpeedMultiplier);
    t.Field("animSpeedMultiplier", &AnimationController::animSpeedMultiplier);
    t.Field("useGravityMults", &AnimationController::useGravityMults);
    t.Field("jumpGravityMultiplier", &AnimationController::jumpGravityMultiplier);
    t.Field("fallGravityMultiplier", &AnimationController::fallGravityMultiplier);
    t.Field("MaxFallSpeed", &AnimationController::MaxFallSpeed);
    t.Field("jumpToFallSpeed", &AnimationController::jumpToFallSpeed);
    t.Field("advancedSettings", &AnimationController::advancedSettings);
    t.Field("SurfaceSensor", &AnimationController::SurfaceSensor);
    t.Field("MainAnimator", &AnimationController::MainAnimator);
    t.Field("CharacterModel", &AnimationController::CharacterModel);
    t.Field("DebugLog", &AnimationController::DebugLog);
    t.Field("lookTarget", &AnimationController::lookTarget);
    t.Field("meleeWeaponAttackSpeedMultipler", &AnimationController::meleeWeaponAttackSpeedMultipler);
    DescribeRope(t);
    DescribeFlight(t);
    DescribeClimbing(t);
    DescribeAnimator(t);
}

// The limit is float's machine epsilon, about 0.00000012, so rounding residue counts as no
// movement while a faint stick deflection of 0.01 does not.
bool AnimationController::IsZero(Vector3 v) { return v.magnitude() < std::numeric_limits<float>::epsilon(); }

// --- set-up ---

void AnimationController::Initialization() {
    // Must come before SetUpAnimator, which ends in UpdatePlayerStats: that returns early until
    // isPlayer and player are set.
    ComponentInitialize();
    SetUpAnimator();
    if (CameraManager* cameras = CameraManager::Instance(); cameras && cameras->ViewCamera) {
        cameraTransform = cameras->ViewCamera->transform();
    }
    SimpleObjectsLH = LayerMask::NameToLayer("SimpleStaticObject");
    ComplexObjectsLH = LayerMask::NameToLayer("ComplexStaticObject");
    SmallDynamicLH = LayerMask::NameToLayer("SmallDynamic");
}

// Leaves out SetUpAnimator, so no child animator is destroyed and MainAnimator stays the assigned
// one or the one found by the child search. The camera transform, the layer numbers and the
// player's stats are not fetched on this path either.
void AnimationController::InicializeWithoutDestroyChildAnimator() { ComponentInitialize(); }

void AnimationController::ComponentInitialize() {
    rbody = GetComponent<Rigidbody>();
    if (rbody) defaultDrag = rbody->drag();
    coll = GetComponent<Collider>();
    if (Human* body = GetComponent<Human>()) body->animController = this;
    player = GetComponentInParent<Player>();
    // A cached answer to whether a Player was found on this object or above it; it gates flight,
    // rope, climbing and swimming in the rest of the class.
    isPlayer = static_cast<bool>(player);
    // A sensor or animator that is already assigned wins; the search through the children fills in
    // a missing one.
    if (!SurfaceSensor) SurfaceSensor = GetComponentInChildren<::SurfaceSensor>();
    if (!MainAnimator) MainAnimator = GetComponentInChildren<Animator>();

    // Another kind of collider gives null here. Set-up goes on after the error, and ScaleCapsule
    // then does nothing.
    capsule = dynamic_cast<CapsuleCollider*>(coll.Get());
    if (capsule) {
        // The standing height is the base that crouching and flying scale from. Centring at half
        // of it puts the capsule's bottom at local y = 0: a height of 1.8 gives a centre of 0.9.
        originalHeight = capsule->height();
        capsule->SetCenter({0.0f, originalHeight * 0.5f, 0.0f});
    } else {
        Debug::LogError(" collider cannot be cast to CapsuleCollider", this);
    }
    ComputeParameterIds();
    climbingSensors = GetComponentInChildren<ClimbingSensors>();
}

// Hashes the animator names once, so that later code can use integer ids. The strings have to
// match the names in the animator controller exactly, capitals included.
void AnimationController::ComputeParameterIds() {
    ForwardHash = Animator::StringToHash("Forward");
    TurnHash = Animator::StringToHash("Turn");
    CrouchHash = Animator::StringToHash("Crouch");
    OnGroundHash = Animator::StringToHash("OnGround");
    JumpHash = Animator::StringToHash("Jump");
    JumpLegHash = Animator::StringToHash("JumpLeg");
    StrafeHash = Animator::StringToHash("Strafe");
    StrafeDirHash = Animator::StringToHash("StrafeDir");
    SprintHash = Animator::StringToHash("Sprint");
    ResetHash = Animator::StringToHash("Reset");
    DieHash = Animator::StringToHash("Die");
    DoMeleeHash = Animator::StringToHash("DoMelee");
    MeleeHash = Animator::StringToHash("Melee");
    RangedWeaponTypeHash = Animator::StringToHash("RangedWeaponType");
    RangedWeaponShootHash = Animator::StringToHash("RangedWeaponShoot");
    RangedWeaponRechargeHash = Animator::StringToHash("RangedWeaponRecharge");
    MeleeWeaponTypeHash = Animator::StringToHash("MeleeWeaponType");
    IsMovingHash = Animator::StringToHash("IsMoving");
    MeleeWeaponAttackSpeedHash = Animator::StringToHash("MeleeWeaponAttackSpeed");
    NearWallHash = Animator::StringToHash("NearWall");
    IsOnWaterHash = Animator::StringToHash("IsOnWater");
    UseSuperheroLandingsHash = Animator::StringToHash("UseSuperheroLandings");
    FlyingHash = Animator::StringToHash("Flying");
    GlidingHash = Animator::StringToHash("Gliding");
    IsFlyingHash = Animator::StringToHash("IsFlying");
    GroundedSpeedMultiplierHash = Animator::StringToHash("GroundedSpeedMultiplier");
    ClimbLowHash = Animator::StringToHash("ClimbLow");
    ClimbMediumHash = Animator::StringToHash("ClimbMedium");
    ClimbHighHash = Animator::StringToHash("ClimbHigh");
    GetInVehicleHash = Animator::StringToHash("GetIn");
    GetOutVehicleHash = Animator::StringToHash("GetOut");
    JumpOutVehicleHash = Animator::StringToHash("JumpOut");
    ForceGetVehicleHash = Animator::StringToHash("ForceGet");
    StartInCarHash = Animator::StringToHash("StartInCar");
    DeadInCarHash = Animator::StringToHash("DeadInCar");
    VehicleTypeHash = Animator::StringToHash("VehicleType");
    CharacterLeftFromVehicleHash = Animator::StringToHash("CharacterLeftFromVehicle");
    ShootRopeFlyHash = Animator::StringToHash("ShootRopeFly");
    ShootRopeDragHash = Animator::StringToHash("ShootRopeDrag");
    RopeFailHash = Animator::StringToHash("RopeFail");
    DoSmashHash = Animator::StringToHash("DoSmash");
    // The name of an animator state rather than a parameter: CanJump compares it with the current
    // state's short name hash.
    GroundedStateHash = Animator::StringToHash("Grounded");
}

void AnimationController::SetUpAnimator() {
    // Replaces whatever ComponentInitialize found with the animator on this very object, which may
    // be none.
    MainAnimator = GetComponent<Animator>();
    std::vector<Animator*> animators = gameObject()->GetComponentsInChildren<Animator>();
    for (Animator* child : animators) {
        // The list can contain this object's own animator, which must not be destroyed. The first
        // other animator with an avatar hands it over and goes; the break leaves any further ones
        // alone.
        if (child == MainAnimator.Get() || !child->avatar()) continue;
        if (MainAnimator) MainAnimator->SetAvatar(child->avatar());
        engine::Destroy(child);
        break;
    }
    UpdatePlayerStats();
}

void AnimationController::UpdatePlayerStats() {
    // The stats are copied into the controller, so a later change to them has no effect here until
    // this runs again. A body without a player keeps its configured values.
    if (!isPlayer || !player) return;
    meleeWeaponAttackSpeedMultipler = player->stats.GetPlayerStat(Stats::StatsList::MeleeWeaponAttackSpeed);
    UpdateFlightSpeeds(player->stats.GetPlayerStat(Stats::StatsList::SuperFlySpeedMult));
}

// --- queries ---

bool AnimationController::CanRotate() const {
    // The aiming states are left out: in MoveAim the body is turned towards lookPos by
    // OnAnimatorMove, and a second turn from turnAmount would compete with it.
    return animState == AnimState::Move || animState == AnimState::Crouch || animState == AnimState::Fly;
}

bool AnimationController::CanShootInCurrentState() const {
    // Rope and wall climbing forbid shooting even if the ground flag is set. Otherwise flying,
    // swimming or standing is enough, so a plain jump or fall does not allow it.
    if (ropeIsActive || animState == AnimState::WallClimb) return false;
    return IsSuperFlying || HeroSwims() || animOnGround;
}

bool AnimationController::NeedSpeedCheckInCurrentState() const {
    return !IsSuperFlying && !useSuperheroLandings && !useRope && animOnGround && isGetinOutState;
}

bool AnimationController::NeedCollisionCheckInCurrentState() const {
    if (ropeIsActive || _gliding) return false;
    return !(IsSuperFlying && RDCollInvulOnFly);
}

void AnimationController::SwitchToFlyCamera(bool fast) {
    CameraManager* cameras = CameraManager::Instance();
    // A scene without a fly camera keeps the one it has.
    if (CameraMode* fly = cameras ? cameras->FindCameraModeByType(::Type::Fly) : nullptr) cameras->SetMode(fly, fast);
}

CameraMode* AnimationController::SwitchToStartCamera() {
    CameraManager* cameras = CameraManager::Instance();
    // Without a start mode the camera stays as it is rather than switching to none.
    if (!cameras || !cameras->ActivateModeOnStart) return nullptr;
    return cameras->SetMode(cameras->ActivateModeOnStart.Get(), false);
}

// These three read flags off the player and answer false for a body without one, so the swimming
// branches below never apply to other characters.
bool AnimationController::HeroSwims() const { return isPlayer && player && player->IsSwiming; }
bool AnimationController::HeroDrowns() const { return isPlayer && player && player->IsDrowning; }
bool AnimationController::HeroIsTransformer() const { return isPlayer && player && player->IsTransformer; }

// --- the step ---

void AnimationController::Move(const Input& record) {
    if (!MainAnimator) return;
    // A copy is needed because ConvertMoveInput scales the movement vectors in place.
    input = record;
    if (isPlayer) ManageSuperFlight();
    UpdateAnimState();
    if (!IsSuperFlying) CheckObstacle();
    lookPos = input.lookPos;
    // Read once here and written back at the end of the step. A velocity set directly on the body
    // in between would be overwritten, so the steps change this member instead.
    velocity = rbody ? rbody->velocity() : Vector3::zero;

    ConvertMoveInput();
    TurnTowardsCameraForward();
    ScaleCapsule();
    ApplyExtraTurnRotation();
    // SetFriction and the velocity branch below need this step's ground result. ScaleCapsule,
    // called earlier, still sees the previous step's.
    AnimOnGroundCheck();
    SetFriction();

    if (!IsSuperFlying) {
        if (animOnGround || HeroSwims()) {
            // A swimmer enters this branch but fails ShouldStickToTheGround, so neither grounded
            // nor airborne handling touches the velocity.
            if (ShouldStickToTheGround()) HandleGroundedVelocities();
        } else {
            HandleAirborneVelocities();
        }
    }
    if (isPlayer) {
        if (EnableClimbWalls && !IsSuperFlying) WallClimbCheck();
        // Sprinting in Fly suppresses the rope stage; FlyAim does not count, even with sprint
        // held.
        const bool flySprint = animState == AnimState::Fly && input.sprint;
        if ((useRope || (IsSuperFlying && UseRopeWhileFlying)) && !flySprint) RopeStage();
    }
    UpdateAnimator();
    if (rbody) rbody->SetVelocity(velocity);
}

void AnimationController::UpdateAnimState() {
    // Refreshed each step because AnimOnGroundCheck and Reset also fall back to it.
    defAnimState = IsSuperFlying ? AnimState::Fly : AnimState::Move;
    switch (animState) {
    case AnimState::Move:
    case AnimState::MoveAim:
    case AnimState::Crouch:
    case AnimState::Fly:
    case AnimState::FlyAim: {
        const bool flying = animState == AnimState::Fly || animState == AnimState::FlyAim;
        // Death beats crouch, crouch beats aim, and aim beats the default. Crouch is ignored in
        // flight, so a flying body with both crouch and aim held ends in FlyAim.
        if (input.die) {
            animState = AnimState::Death;
        } else if (input.crouch && !flying) {
            animState = AnimState::Crouch;
        } else if (input.AttackState->Aim) {
            animState = flying ? AnimState::FlyAim : AnimState::MoveAim;
        } else {
            animState = defAnimState;
        }
        break;
    }
    case AnimState::Death:
        if (input.reset) animState = defAnimState;
        break;
    case AnimState::Jump:
        // Two other exits from Jump lie elsewhere: AnimOnGroundCheck ends it on landing and
        // HandleAirborneVelocities on a fast enough fall.
        if (IsSuperFlying) animState = AnimState::Fly;
        break;
    default:
        // Obstacle, WallClimb and GetInOutVehicle hold their state here whatever the input says,
        // death included; they have to be ended by the code that runs them.
        break;
    }
}

void AnimationController::ConvertMoveInput() {
    if (!input.sprint) {
        // Both vectors are scaled so that the two branches below agree. With a multiplier of 0.5,
        // a full push of 1 gives 0.5 unless sprint is held.
        input.camMove *= moveToSprintMultiplier;
        input.inputMove *= moveToSprintMultiplier;
    }
    const Vector3 local = transform()->InverseTransformDirection(input.camMove);
    if (input.AttackState->Aim || (IsSuperFlying && !input.sprint)) {
        // Here the raw stick axes drive walking and strafing, and the direction of movement adds
        // no turn.
        forwardAmount = input.inputMove.y;
        strafeAmount = input.inputMove.x;
        turnAmount = 0.0f;
    } else {
        forwardAmount = local.z;
        strafeAmount = local.x;
        // The angle in radians from the body's forward to the wanted direction: straight ahead
        // gives 0, directly right about 1.57, directly left about -1.57.
        turnAmount = Mathf::Atan2(local.x, local.z);
    }
}

void AnimationController::TurnTowardsCameraForward() {
    // Turning towards the look position is for a body that is hardly moving forwards or back;
    // otherwise the movement direction sets the turn.
    if (Mathf::Abs(forwardAmount) >= 0.01f) return;
    const Vector3 toLook = transform()->InverseTransformDirection(lookPos - transform()->position());
    const float angle = Mathf::Atan2(toLook.x, toLook.z) * Mathf::Rad2Deg;
    if (Mathf::Abs(angle) > advancedSettings.autoTurnThresholdAngle) {
        // The angle is in degrees here, unlike the radians of ConvertMoveInput, and is scaled down
        // before it is added. With an angle of 90 and an autoTurnSpeed of 2, turnAmount grows by
        // 0.18.
        turnAmount += angle * advancedSettings.autoTurnSpeed * 0.001f;
    }
}

void AnimationController::ScaleCapsule() {
    if (!capsule) return;
    float factor = 1.0f;
    if (animState == AnimState::Crouch && animOnGround) {
        factor = advancedSettings.crouchHeightFactor;
    } else if (animState == AnimState::Fly || animState == AnimState::FlyAim) {
        factor = advancedSettings.FlyHeightFactor;
    }
    const float dt = Time::deltaTime();
    const float height = factor * originalHeight;
    if (Mathf::Abs(capsule->height() - height) > 0.01f) {
        // The centre moves at half the rate of the height, which keeps the capsule's bottom in
        // place. Shrinking from 1.8 to 0.9, after 0.1 s the height is 1.4 and the centre 0.7, so
        // the bottom is still at 0.
        capsule->SetHeight(Mathf::MoveTowards(capsule->height(), height, 4.0f * dt));
        capsule->SetCenter(Vector3::MoveTowards(capsule->center(), {0.0f, height * 0.5f, 0.0f}, 2.0f * dt));
    }
}

void AnimationController::ApplyExtraTurnRotation() {
    if (!CanRotate()) return;
    // The turn speed is blended by forward movement. With 180 standing and 360 moving, a
    // forwardAmount of 0.5 gives 270; a turnAmount of 1 over 0.02 s then turns the body 5.4
    // degrees.
    const float speed = Mathf::Lerp(advancedSettings.stationaryTurnSpeed, advancedSettings.movingTurnSpeed, forwardAmount);
    transform()->Rotate({0.0f, speed * turnAmount * Time::deltaTime(), 0.0f});
}

void AnimationController::AnimOnGroundCheck() {
    // During a vault the ground flag, the gravity setting and the stored fall velocity all stay as
    // they were.
    if (animState == AnimState::Obstacle) return;
    if (HeroSwims() && !ropeIsActive && rbody) {
        rbody->SetUseGravity(false);
        animState = AnimState::Move;
        SetGliding(false);
    }
    const bool wasOnGround = animOnGround;

    // A body still going up at half the jump power or more is not tested for ground, or the sensor
    // could end a jump right after take-off. With jumpPower 10, testing resumes below 5. Super
    // flight is tested regardless.
    const bool rising = velocity.y >= jumpPower * 0.5f;
    if (!rising || IsSuperFlying) {
        animOnGround = false;
        // On by default for a body that is neither flying nor swimming; it goes off again below if
        // the body is held to the ground.
        if (!rising && !IsSuperFlying && !HeroSwims() && rbody) rbody->SetUseGravity(true);
        animOnGround = SurfaceSensor && SurfaceSensor->AboveGround();
        if (animOnGround && ShouldStickToTheGround() && !IsSuperFlying && rbody) {
            RaycastHit hit;
            const Vector3 origin = transform()->position();
            // The height is corrected only when the body is not moving up and nothing on the
            // ground layers stands within 0.7 ahead.
            if (velocity.y <= 0.0f &&
                !Physics::Raycast(origin, transform()->forward(), hit, 0.7f, advancedSettings.GroundLayerMask)) {
                const Vector3 body = rbody->position();
                const float ground = SurfaceSensor->CurrGroundSurfaceHeight();
                // Sets the speed of the height correction: the forward speed, at least 0.1, raised
                // to groundStickyEffect when the gap exceeds 0.2. The effect then multiplies it
                // again. With an effect of 5, a forward speed of 3 and a step of 0.02 s, a gap of
                // 0.1 allows a move of 0.3 and closes at once, since MoveTowards does not
                // overshoot; a gap of 0.5 allows 0.5.
                float s = Mathf::Max(Vector3::Dot(velocity, rbody->rotation() * Vector3::forward), 0.1f);
                if (Mathf::Abs(ground - body.y) > 0.2f) s = Mathf::Max(s, advancedSettings.groundStickyEffect);
                rbody->SetPosition(Vector3::MoveTowards(body, {body.x, ground, body.z},
                                                        s * Time::deltaTime() * advancedSettings.groundStickyEffect));
                // Keeps the heading and drops pitch and roll, so a body that lands tilted stands
                // upright.
                const float yaw = rbody->rotation().eulerAngles().y;
                rbody->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
                if (isPlayer) transform()->SetEulerAngles({0.0f, yaw, 0.0f});
            }
            SetGliding(false);
            rbody->SetUseGravity(false);
        }
        // Jump fails ShouldStickToTheGround, so the landing step skips the height correction
        // above. Leaving Jump here lets the grounded velocities apply in this same step.
        if (animOnGround && animState == AnimState::Jump) animState = defAnimState;
    }

    // Stamped on each step in the air, so after landing it holds the last airborne moment, from
    // which CanJump counts its delay.
    if (!animOnGround) lastAirTime = Time::time();
    if (animOnGround && !wasOnGround && !IsSuperFlying && OnFallImpactCallback) {
        // The callback gets the velocity sampled before the landing, since contact may already
        // have slowed the body. It is in local space. The horizontal speed is dropped only when a
        // callback is set.
        const Vector3 impact = prevFallVelocity;
        Contain(this, [&] { OnFallImpactCallback(impact); });
        velocity.x = 0.0f;
        velocity.z = 0.0f;
    }
    // FixedUpdate does the counting, so a sample is taken once at least five fixed steps have
    // passed: with steps of 0.02 s, about every 0.1 s.
    if (FUCounts >= 5.0f) {
        prevFallVelocity = transform()->InverseTransformVector(velocity);
        FUCounts = 0.0f;
    }
}

void AnimationController::SetFriction() {
    if (!coll || !rbody) return;
    // Adds the two tilt locks to whatever constraints the body already has, so other locks
    // survive.
    const int upright = rbody->constraints() | RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    if (!animOnGround || IsSuperFlying) {
        coll->SetSharedMaterial(advancedSettings.zeroFrictionMaterial);
        rbody->SetConstraints(upright);
    } else if (IsZero(input.camMove)) {
        // Standing without input, the body grips so that it does not slide down a slope.
        coll->SetSharedMaterial(advancedSettings.highFrictionMaterial);
    } else {
        coll->SetSharedMaterial(advancedSettings.zeroFrictionMaterial);
        rbody->SetConstraints(upright);
    }
}

bool AnimationController::ShouldStickToTheGround() const {
    return animState != AnimState::Jump && animState != AnimState::WallClimb && animState != AnimState::Fly &&
           animState != AnimState::FlyAim && !ropeIsActive && !HeroSwims();
}

void AnimationController::HandleGroundedVelocities() {
    // AnimOnGroundCheck adjusts the height by position, so vertical speed left over here would
    // work against it.
    velocity.y = 0.0f;
    if (IsZero(input.camMove)) {
        velocity.x = 0.0f;
        velocity.z = 0.0f;
    }
    if (input.jump && CanJump()) {
        JumpEvent.Raise();
        // Clearing the flag at once keeps OnAnimatorMove from replacing the jump's upward speed
        // with flat root motion.
        animOnGround = false;
        animState = AnimState::Jump;
        // The jump replaces the old velocity. With camMove (0, 0, 0.5), airSpeed 6 and jumpPower
        // 10 the result is (0, 10, 3).
        velocity = {input.camMove.x * airSpeed, jumpPower, input.camMove.z * airSpeed};
    }
    if (CharacterModel) CharacterModel->transform()->SetLocalEulerAngles(Vector3::zero);
}

bool AnimationController::CanJump() const {
    // Needs MainAnimator, without which Move returns early. The animator has to be back in its
    // Grounded state, so a landing animation still playing holds off the next jump.
    if (MainAnimator->GetCurrentAnimatorStateInfo(BaseLayer).shortNameHash != GroundedStateHash) return false;
    // With a delay of 0.2 s and the last airborne step at 10.0, a jump is possible only after
    // 10.2.
    if (Time::time() <= lastAirTime + advancedSettings.jumpRepeatDelayTime) return false;
    const Vector3 up = transform()->up();
    // Checks the headroom: the ray starts 0.2 below the collider's centre and is 0.7 long, so it
    // finds a ceiling up to 0.5 above the centre.
    const Vector3 origin = (coll ? coll->bounds().center : transform()->position()) - up * 0.2f;
    if (Physics::Raycast(origin, up, 0.7f, advancedSettings.GroundLayerMask)) return false;
    return animState == AnimState::Move || animState == AnimState::Jump || animState == AnimState::WallClimb ||
           animState == AnimState::GetInOutVehicle;
}

void AnimationController::HandleAirborneVelocities() {
    if (!rbody) return;
    if (!ropeIsActive && animState != AnimState::WallClimb) rbody->SetUseGravity(true);
    if (useGravityMults) {
        // Move in the air stands for falling, other states for the jump. The multiplier gives the
        // total gravity: 1 adds no extra pull below, 2 adds gravity once more.
        gravityMultiplier = animState == AnimState::Move ? fallGravityMultiplier : jumpGravityMultiplier;
    } else {
        // Steering in the air works only without the gravity multipliers. With airControl 2 and a
        // step of 0.02 s, the horizontal velocity closes 4% of the gap to the wanted one per step.
        velocity = Vector3::Lerp(velocity, {input.camMove.x * airSpeed, velocity.y, input.camMove.z * airSpeed},
                                 Time::deltaTime() * airControl);
    }
    // The extra pull acts on this body's own mass: a body without a hero falls the same way.
    if (rbody->useGravity()) rbody->AddForce((Physics::gravity() * gravityMultiplier - Physics::gravity()) * rbody->mass());
    if (isPlayer) {
        velocity += rbody->rotation() * Vector3::forward * 0.1f;
        // A jump counts as a fall once the body drops faster than jumpToFallSpeed; from the next
        // step the fall multiplier applies.
        if (rbody->velocity().y < -jumpToFallSpeed && animState == AnimState::Jump) animState = AnimState::Move;
        // A rope flight is an air movement of its own: no glide takes over its camera and its pose.
        SetGliding(!ropeIsActive && rbody->velocity().y < -fallToGlideSpeed && EnoughHeightForGlide());
        // MaxFallSpeed is a positive number: with 20, a velocity of -25 becomes -20. The cap
        // applies to the player alone.
        velocity.y = Mathf::Max(velocity.y, -MaxFallSpeed);
    }
}

// --- engine callbacks ---

void AnimationController::OnAnimatorMove() {
    // Root motion is ignored while getting in or out of a vehicle.
    if (isGetinOutState || !MainAnimator || !rbody) return;
    Animator* animator = MainAnimator.Get();
    const float dt = Time::deltaTime();
    const Vector3 d = transform()->InverseTransformPoint(lookPos);
    if (animState == AnimState::MoveAim) {
        float yaw = Mathf::Atan2(d.x, d.z) * Mathf::Rad2Deg;
        // Smoothing turns by a share of the remaining angle: at 0.02 s that is a fifth, so 90
        // degrees becomes 18 in this call.
        if (input.smoothAimRotation) yaw *= dt * 10.0f;
        transform()->Rotate({0.0f, yaw, 0.0f});
        rbody->SetRotation(transform()->rotation());
    } else if (animState == AnimState::Obstacle) {
        ObstacleMotion();
    } else if (animState == AnimState::WallClimb) {
        ClimbingMotion();
    }
    if (IsSuperFlying) {
        FlightMovement(d);
    } else {
        rbody->SetRotation(animator->rootRotation());
        if ((animOnGround || HeroSwims()) && dt > 0.0f) {
            // Converts the animation's displacement into a speed, hence the check for a nonzero
            // time step. A move of 0.06 in 0.02 s at multiplier 1 gives 3 units per second.
            const Vector3 moved = animator->deltaPosition() * moveSpeedMultiplier / dt;
            rbody->SetVelocity({moved.x, 0.0f, moved.z});
        }
    }
    // Recharging a ranged weapon suspends aiming although the state remains an aiming one.
    isAiming = (animState == AnimState::MoveAim || animState == AnimState::FlyAim) && input.AttackState &&
               input.AttackState->RangedAttackState != RangedAttackState::Recharge;
}

void AnimationController::OnCollisionEnter(const Collision& collision) {
    RopeContactBegin(collision);
    FlightContactBegin(collision);
}

void AnimationController::OnCollisionStay(const Collision& collision) { FaceTheWall(collision); }

void AnimationController::OnCollisionExit(const Collision& collision) { FlightContactEnd(collision); }

void AnimationController::FixedUpdate() {
    FUCounts += 1.0f;
    if (UseSuperFly) AutoResetButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
    // Back on the ground the hero stands upright again.
    if (animOnGround && !previousIsAnimOnGround && isPlayer && player) player->ResetRotation();
    // Stored after the comparison above, so the rotation is reset once per landing rather than on
    // each grounded step.
    previousIsAnimOnGround = animOnGround;
}

void AnimationController::Reset() {
    if (input.AttackState) input.AttackState->Aim = false;
    input.die = false;
    input.crouch = false;
    input.jump = false;
    input.shootRope = false;
    // Set before the final Move, so that the step does not see a change from air to ground and
    // report an impact.
    animOnGround = true;
    // May still be Fly from the last step; the Move at the end recomputes the default and replaces
    // it.
    animState = defAnimState;
    SethasWall(false);
    forwardAmount = 0.0f;
    turnAmount = 0.0f;
    strafeAmount = 0.0f;
    velocity = Vector3::zero;
    prevFallVelocity = Vector3::zero;
    if (SurfaceSensor) SurfaceSensor->SetAboveGround(true);
    ClearSuperFlying();
    // A vault turns the capsule off; whatever cut it short, the body gets it back. The step
    // below puts gravity back as the ground check sees fit.
    if (coll) coll->SetEnabled(true);
    // UpdateAnimState and ConvertMoveInput read AttackState without a check, so a controller that
    // has not received an input yet skips the step.
    if (input.AttackState) Move(input);
}

}  // namespace Game::Character::CharacterController
