// The locomotion of the hero's body: one Input record per step becomes velocities, turns, an
// AnimState and the animator's parameters. Root motion drives the body on the ground, physics in
// the air. The rope, gliding, super flight, wall climbing and vaulting hook into Move and read
// the ability switches below; while none of them is equipped the body walks, runs, jumps, falls,
// swims and dies. The hero-only steps run when the body belongs to a Player.
//
// One class, one file per concern: animation_controller.cpp (set-up, the step, ground and air),
// _rope.cpp (rope swing and drag), _flight.cpp (gliding and super flight), _climbing.cpp (walls
// and vaults), _animator.cpp (parameters, look IK, smash, vehicle animations).
#pragma once

#include "hero/anim_state.h"
#include "hero/attack_state.h"
#include "hero/obstacle_helper.h"
#include "hero/surface_sensor.h"
#include "input/vehicle_type.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace RopeNamespace {
class Rope;
}
namespace Game::Vehicle {
class DrivableVehicle;
}

class ClimbingSensors;
class CameraMode;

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

    enum class RopeShootState : std::int32_t { FlyStarting = 0, DragStarting = 1, Flying = 2, Default = 3 };

    using Jumping = engine::Event<>;
    using OnFallImpact = std::function<void(engine::Vector3)>;
    using SuperFlyDelegate = engine::Event<>;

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
    void OnAnimatorIK(int layerIndex) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    static void Describe(engine::TypeBuilder<AnimationController>& t);

    // ---- Rope swing and drag (animation_controller_rope.cpp) ----
    void ShootRope();
    void RopeFlyReshoot();
    void RopeAnimationsFinished();
    // The pull of a drag at distance d: d - 0.01 d^2 - 1.
    static float ForceScale(float d);
    static bool LayerInLayerMask(int layer, int mask);
    void Push(engine::Rigidbody* body, float directionMultiplier, float upMultiplier, engine::Vector3 offset);
    bool IsRopeFlying() const { return ropeIsActive; }
    RopeShootState RopeState() const { return ropeState; }

    // ---- Gliding and super flight (animation_controller_flight.cpp) ----
    void StartSuperFlying();
    void StopSuperFlying();
    void SetGliding(bool on);
    bool EnoughHeightForGlide();
    void SetCollisionInvulStatus(bool on);
    void SetExplosionInvulStatus(bool on);
    // Flips every button's shown state once the cooldown since `start` has passed; the new start.
    static float SwitchButtonsState(std::vector<engine::Ref<engine::GameObject>>& buttons, float start, float cooldown);
    static void AutoResetButtonsState(std::vector<engine::Ref<engine::GameObject>>& buttons, float start, float cooldown);
    void ResetDrag();
    void ResetCollisionNormal();
    void SetCapsuleToVertical();
    void SetCapsuleToHorizontal();
    bool CanStartSuperFly() const;
    bool IsGliding() const { return _gliding; }
    void SetIsGliding(bool value) { _gliding = value; }
    bool FlyNearWalls() const { return flyNearWalls; }

    // ---- Wall climbing and vaulting (animation_controller_climbing.cpp) ----
    bool CanClimb() const;
    // Animation events of the vault clips.
    void ClimbStart();
    void ClimbEnd();
    bool hasWall() const { return _hasWall; }
    void SethasWall(bool value);
    bool IsWallClimbing() const { return animState == AnimState::WallClimb; }
    bool IsClimbAngle(engine::Vector3 normal) const;
    void JumpOffTheWall();
    bool IsPullingUp() const { return tweening; }
    const Obstacle& LastObstacle() const { return obstacle; }

    // ---- Animator parameters, look IK, smash, vehicle animations (animation_controller_animator.cpp) ----
    // Animation event of the smash clip.
    void Smash();
    bool HasRobotInFront() const;
    void GetInOutVehicle(VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft, bool jump, bool jumpInAir);
    void StartInCar(VehicleType vehicleType, bool force, bool driverDead);
    void SetGetInTrigger(Vehicle::DrivableVehicle* vehicle);
    // Animation events and the hero's own calls: control taken away and given back.
    void ExitAnimStart();
    void ExitAnimEnd();
    void ExitAnimEndDelay(float delay);
    void NotAnimatedGetInOutVehicle(bool on, engine::GameObject* hidedObject);
    // Animation event of the get-in clips: the seat adjustment may start.
    void StartTweak();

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

    Jumping JumpEvent;
    OnFallImpact OnFallImpactCallback;

    // Raised and lowered by the vehicle animations.
    bool isGetinOutState = false;
    int turnAnimMult = 1;

    // ---- Rope fields ----
    bool useRope = false;  // set by the rope ability item
    int WallsLayerMask = 0;
    int DragLayerMask = 0;
    int DoNotShootThroughThisLayerMask = 0;
    float maxRopeXZDistance = 100.0f;
    float ropeStartForce = 1000.0f;
    float ropeForce = 800.0f;
    float flyStartDelay = 0.4f;
    float dragDelay = 0.5f;
    float dragVerticalSpeedComponent = 5.0f;
    float ropeExpandTime = 0.2f;
    float ropeStraighteningTime = 0.2f;
    engine::Vector3 targetOffset{0.0f, 1.0f, 0.0f};
    float cooldownTime = 1.0f;
    float StaminaCost = 0.0f;
    engine::Ref<RopeNamespace::Rope> rope;
    std::vector<engine::Ref<engine::GameObject>> ShootRopeButtons;
    engine::Ref<engine::GameObject> SprintButton;

    // ---- Flight fields ----
    float superheroAirSpeed = 5.0f;
    float superheroFastAirSpeed = 10.0f;
    float fallToGlideSpeed = 10.0f;
    float MinHeightForGlide = 5.0f;
    bool UseSuperFly = false;  // set by the flight item
    bool IsSuperFlying = false;
    float SuperFlyDefaultSpeed = 10.0f;
    float SuperFlySpeed = 10.0f;
    float SuperFlyBackwardsSpeed = 5.0f;
    float SuperFlyStrafeSpeed = 5.0f;
    float SuperFlyDefaultSprintSpeed = 30.0f;
    float SuperFlySprintSpeed = 30.0f;
    float FlyRotationLerpMult = 10.0f;
    float MaxAngleNearTheGround = 5.0f;
    bool RDCollInvulOnFly = false;
    bool RDExpInvulOnFly = false;
    bool UseRopeWhileFlying = false;
    std::vector<engine::Ref<engine::GameObject>> FlyInputs;
    float FlyInputsCD = 1.0f;
    SuperFlyDelegate StartSuperFlyEvent;
    SuperFlyDelegate StopSuperFlyEvent;
    bool KeepFlyingAfterRagdoll = true;
    float MaxHigh = 100.0f;
    float OverHighDamagePerTic = 25.0f;

    // ---- Climbing fields ----
    int ObstaclesLayerMask = 0;
    bool EnableClimbWalls = false;  // set by the wall-climb ability item
    float ClimbingForwardSpeed = 3.0f;
    float JumpOffTheWallForce = 500.0f;
    float climbDotParameter = 0.5f;
    engine::Vector3 WallNormal;

    // ---- Animator fields ----
    bool useSuperheroLandings = false;  // set by the super-landing ability item
    bool useIKLook = true;
    engine::Ref<engine::GameObject> SmashPrefab;
    engine::Vector3 SmashOffset{0.0f, 0.0f, 1.0f};
    // Raised by the get-in clips; the vehicle seating lowers it.
    bool tweakStart = false;

private:
    static void DescribeRope(engine::TypeBuilder<AnimationController>& t);
    static void DescribeFlight(engine::TypeBuilder<AnimationController>& t);
    static void DescribeClimbing(engine::TypeBuilder<AnimationController>& t);
    static void DescribeAnimator(engine::TypeBuilder<AnimationController>& t);
    // Shorter than the smallest positive float.
    static bool IsZero(engine::Vector3 v);
    // The camera of gliding and rope flights, and back to the camera the scene starts with.
    void SwitchToFlyCamera(bool fast);
    CameraMode* SwitchToStartCamera();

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
    int SimpleObjectsLH = -1, ComplexObjectsLH = -1, SmallDynamicLH = -1;
    engine::Ref<engine::Transform> cameraTransform;

    // ---- Rope state ----
    void RopeStage();
    void BeginFlyStage();
    void BeginDragStage();
    void TakeOff();
    void RopeFlight();
    void FinishRopeFlight();
    void CancelRopeFlight();
    void Drag();
    void UpdateRopeButtons();
    void RopeContactBegin(const engine::Collision& collision);
    engine::Vector3 TargetDirection() const;
    float TargetDistance() const;
    bool RopeCooldownPassed() const;
    // The ray's length for a horizontal reach of maxRopeXZDistance, at most ten reaches.
    float RopeRayLength(engine::Vector3 direction) const;
    void EndRopeAction();
    void TakeStaminaForRope();
    void PlayRopeSound();
    // Pulls what the drag rope holds toward the hero, by the kind of thing it is.
    void PullTarget();
    void PullSmallDynamic(engine::Rigidbody* hitBody);
    void PullVehicle(engine::Rigidbody* body);

    bool ropeIsActive = false;
    RopeShootState ropeState = RopeShootState::Default;
    float cooldownStartTime = 0.0f;
    float startTime = 0.0f;
    engine::RaycastHit target;
    // What the rope holds; the hit's own pointers may not outlive the wait before a pull.
    engine::Ref<engine::Collider> targetCollider;
    engine::Vector3 movingTargetOffset;
    float activateTimer = 0.0f;
    // Room for every surface one shot can cross, sized once so a shot allocates nothing.
    std::array<engine::RaycastHit, 32> ropeHits{};

    // ---- Flight state ----
    void ManageSuperFlight();
    void FlightMovement(engine::Vector3 lookInBody);
    void FlightContactBegin(const engine::Collision& collision);
    void FlightContactEnd(const engine::Collision& collision);
    // The flight speeds from the hero's speed multiplier.
    void UpdateFlightSpeeds(float multiplier);
    // Super flight off without the stop steps, giving back the immunity this flight took.
    void ClearSuperFlying();
    void ReleaseCollisionInvul();
    void ReleaseExplosionInvul();
    // The euler angles (0..360) the flight wants to turn the body to: pitched with sprint, turned
    // while steering or aiming, else as it is.
    engine::Vector3 FlightTurnTarget(engine::Vector3 lookInBody) const;

    bool _gliding = false;
    bool flyCameraEnabled = false;
    float FlyInputsCDstart = 0.0f;
    engine::Vector3 collisionNormal;
    bool flyNearWalls = false;
    bool resetNearWalls = false;
    // The levels of the hero's ragdoll immunity this flight holds, one each at most.
    bool collisionInvulTaken = false;
    bool explosionInvulTaken = false;

    // ---- Climbing state ----
    void CheckObstacle();
    void WallClimbCheck();
    void ClimbingSensorStep();
    void ObstacleMotion();
    void ClimbingMotion();
    void FaceTheWall(const engine::Collision& collision);
    // A vault whose end event never comes (the clip was cut, or lacks it) ends by itself.
    void EndStuckVault();
    // How long the base layer's clip of the waiting vault trigger plays; 0 without one.
    float VaultClipLength() const;

    // Beyond the vault clip's length: room for the blend into it.
    static constexpr float kVaultTimeOutMargin = 0.5f;

    Obstacle obstacle;
    engine::Vector3 obstacleVelocity;
    bool climbTrigger = false;
    int climbTriggerHash = 0;
    float climbVelocity = 1.0f;
    bool startClimbEvent = false;
    float vaultEndTime = 0.0f;  // game time by which a vault has ended
    bool _hasWall = false;
    engine::Ref<ClimbingSensors> climbingSensors;
    bool tweening = false;
    bool reverseTurn = false;

    // ---- Animator state ----
    void UpdateAnimator();
    // How long a vehicle animation holds the hero: most of the base layer's clip.
    static float ExitDelay(const engine::Animator& animator);

    int ClimbLowHash = 0, ClimbMediumHash = 0, ClimbHighHash = 0, GetInVehicleHash = 0, GetOutVehicleHash = 0;
    int JumpOutVehicleHash = 0, ForceGetVehicleHash = 0, StartInCarHash = 0, DeadInCarHash = 0, VehicleTypeHash = 0;
    int CharacterLeftFromVehicleHash = 0, ShootRopeFlyHash = 0, ShootRopeDragHash = 0, RopeFailHash = 0;
};

}  // namespace Game::Character::CharacterController
