// The locomotion of the hero's body: one Input record per step becomes velocities, turns, an
// AnimState and the animator's parameters. Root motion drives the body on the ground, physics in
// the air. The rope, gliding, super flight, wall climbing and vaulting hook into Move and read
// the ability switches below; while none of them is equipped the body walks, runs, jumps, falls,
// swims and dies. The hero-only steps run when the body belongs to a Player.
#pragma once

#include "hero/anim_state.h"
#include "hero/attack_state.h"
#include "hero/surface_sensor.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <functional>
#include <utility>

namespace Game::Character::CharacterController {

class Player;

class AnimationController : public engine::Behaviour {
public:
    static constexpr int BaseLayer = 0;
    static constexpr float ExitTimeMultipler = 0.7f;

    // What the caller wants of the body for one step.
    struct Input {
        engine::Vector3 camMove;    // world space, camera-relative, length up to 1
        engine::Vector3 inputMove;  // raw stick: x right, y forward
        engine::Vector3 lookPos;
        bool crouch = false;
        bool jump = false;
        bool die = false;
        bool reset = false;
        bool smoothAimRotation = false;
        bool aimTurn = false;
        bool sprint = false;
        bool shootRope = false;
        bool fly = false;
        // The caller's attack request; never null.
        CharacterController::AttackState* AttackState = nullptr;
    };

    struct LookAtWeights {
        float weight = 1.0f;
        float bodyWeight = 0.2f;
        float headWeight = 2.5f;
        float eyesWeight = 0.0f;
        float clampWeight = 0.5f;
        static void Describe(engine::TypeBuilder<LookAtWeights>& t);
    };

    struct AdvancedSettings {
        float stationaryTurnSpeed = 180.0f;
        float movingTurnSpeed = 360.0f;
        float crouchHeightFactor = 0.6f;
        float FlyHeightFactor = 1.2f;
        float autoTurnThresholdAngle = 100.0f;
        float autoTurnSpeed = 2.0f;
        engine::PhysicMaterial zeroFrictionMaterial;
        engine::PhysicMaterial highFrictionMaterial;
        float jumpRepeatDelayTime = 0.25f;
        float runCycleLegOffset = 0.2f;
        int GroundLayerMask = engine::LayerMask::kDefaultRaycastLayers;
        float groundStickyEffect = 1.0f;
        float climbVelocityLow = 1.0f;
        float climbVelocityMedium = 1.0f;
        LookAtWeights IdlelookAtWeights;
        LookAtWeights AimlookAtWeights;
        LookAtWeights FlyAimlookAtWeights;
        float DefaultSpeedMult = 1.0f;
        float UnderWaterSpeedMult = 0.5f;
        static void Describe(engine::TypeBuilder<AdvancedSettings>& t);
    };

    using Jumping = engine::Event<>;
    using OnFallImpact = std::function<void(engine::Vector3)>;

    // Set-up by the hero's initializer: components, then the animator.
    void Initialization();
    void InicializeWithoutDestroyChildAnimator();
    void ComponentInitialize();
    void SetUpAnimator();
    void SetAnimator(engine::Animator* animator) { MainAnimator = animator; }
    // Takes the hero's stat values; nothing for a body without a hero.
    void UpdatePlayerStats();

    void Move(const Input& record);
    // Back on the ground in the default state, at rest, after one step.
    void Reset();

    AnimState CurAnimState() const { return animState; }
    bool IsGettingInOrOut() const { return isGetinOutState; }
    bool IsAming() const { return isAiming; }
    float GetForwardAmount() const { return forwardAmount; }
    float GetStrafeAmount() const { return strafeAmount; }
    bool CanRotate() const;
    bool CanShootInCurrentState() const;
    bool NeedSpeedCheckInCurrentState() const;
    bool NeedCollisionCheckInCurrentState() const;
    bool AnimOnGround() const { return animOnGround; }

    std::pair<float, float> SpeedMults() const { return {moveSpeedMultiplier, animSpeedMultiplier}; }
    void SetSpeedMults(std::pair<float, float> value) { std::tie(moveSpeedMultiplier, animSpeedMultiplier) = value; }
    float AirSpeed() const { return airSpeed; }
    void SetAirSpeed(float value) { airSpeed = value; }

    void FixedUpdate() override;
    void OnAnimatorMove() override;

    static void Describe(engine::TypeBuilder<AnimationController>& t);

    float jumpPower = 12.0f;
    float airSpeed = 6.0f;
    float airControl = 2.0f;
    float gravityMultiplier = 1.0f;
    float moveToSprintMultiplier = 0.8f;
    float moveSpeedMultiplier = 1.0f;
    float animSpeedMultiplier = 1.0f;
    bool useGravityMults = false;
    float jumpGravityMultiplier = 1.0f;
    float fallGravityMultiplier = 1.0f;
    float MaxFallSpeed = 110.0f;
    float jumpToFallSpeed = 3.0f;
    AdvancedSettings advancedSettings;
    engine::Ref<::SurfaceSensor> SurfaceSensor;
    engine::Ref<engine::Animator> MainAnimator;
    engine::Ref<engine::GameObject> CharacterModel;
    bool DebugLog = false;
    engine::Ref<engine::Transform> lookTarget;
    float meleeWeaponAttackSpeedMultipler = 1.0f;

    // Ability switches, set by the items that grant them.
    bool useSuperheroLandings = false;
    bool useRope = false;
    bool UseSuperFly = false;
    bool IsSuperFlying = false;
    bool RDCollInvulOnFly = false;
    float MaxHigh = 100.0f;
    float OverHighDamagePerTic = 25.0f;

    Jumping JumpEvent;
    OnFallImpact OnFallImpactCallback;

    // Raised and lowered by the vehicle animations.
    bool isGetinOutState = false;
    int turnAnimMult = 1;

private:
    void UpdateAnimState();
    void ConvertMoveInput();
    void TurnTowardsCameraForward();
    void ScaleCapsule();
    void ApplyExtraTurnRotation();
    void AnimOnGroundCheck();
    void SetFriction();
    bool ShouldStickToTheGround() const;
    void HandleGroundedVelocities();
    bool CanJump() const;
    void HandleAirborneVelocities();
    void UpdateAnimator();
    void ComputeParameterIds();
    bool HeroSwims() const;
    bool HeroDrowns() const;
    bool HeroIsTransformer() const;

    bool isPlayer = false;
    engine::Ref<Player> player;
    engine::Ref<engine::Rigidbody> rbody;
    engine::Ref<engine::Collider> coll;
    engine::Ref<engine::CapsuleCollider> capsule;
    float defaultDrag = 1.0f;
    float originalHeight = 0.0f;
    Input input;
    float forwardAmount = 0.0f;
    float turnAmount = 0.0f;
    float strafeAmount = 0.0f;
    engine::Vector3 lookPos;
    engine::Vector3 velocity;
    AnimState animState = AnimState::Move;
    AnimState defAnimState = AnimState::Move;
    bool animOnGround = false;
    bool previousIsAnimOnGround = false;
    float lastAirTime = 0.0f;
    engine::Vector3 prevFallVelocity;
    float FUCounts = 0.0f;
    bool isAiming = false;
    bool meleePerformed = false;

    int ForwardHash = 0, TurnHash = 0, CrouchHash = 0, OnGroundHash = 0, JumpHash = 0, JumpLegHash = 0;
    int StrafeHash = 0, StrafeDirHash = 0, SprintHash = 0, ResetHash = 0, DieHash = 0;
    int DoMeleeHash = 0, MeleeHash = 0, RangedWeaponTypeHash = 0, RangedWeaponShootHash = 0;
    int RangedWeaponRechargeHash = 0, MeleeWeaponTypeHash = 0, IsMovingHash = 0, MeleeWeaponAttackSpeedHash = 0;
    int NearWallHash = 0, IsOnWaterHash = 0, UseSuperheroLandingsHash = 0, FlyingHash = 0, GlidingHash = 0;
    int IsFlyingHash = 0, GroundedSpeedMultiplierHash = 0, DoSmashHash = 0;
    int GroundedStateHash = 0;
};

}  // namespace Game::Character::CharacterController
