// The hero. Each physics step it reads the logical inputs, keeps the stamina, picks a move state
// (sprint over aim over crouch over resting) with its camera configuration, and hands one input
// record to its AnimationController, which does the moving. Hard landings hurt and knock it down,
// and above the flight ceiling it loses health every step.
//
// In and out of vehicles (player_vehicle.cpp) it walks to the door, switches its body between
// walking and seated, is thrown out or jumps off as a ragdoll, and leaves a driver status in the
// seat that takes the hits aimed at it. It also dies (in a vehicle through the interactions
// manager) and is resurrected with everything reset.
#pragma once

#include "hero/human.h"
#include "input/input_filter.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "progression/stats_manager.h"

#include <cstdint>
#include <vector>

class CameraMode;
class InputManager;

namespace Game::Weapons {
class Weapon;
}

namespace Game::Character::CameraEffects {
class SprintShake;
}
namespace Game::Enemy {
class DriverStatus;
}
namespace Game::Vehicle {
class DrivableVehicle;
}
namespace Game::Character {
class PlayerInteractionsManager;
}
class CharacterSensor;
class DontGoThroughThings;

namespace Game::Character::CharacterController {

class Player : public Human {
public:
    static constexpr float FallVelocityTreshhold = 10;
    static constexpr float StaminaRefillDelayTimeout = 1.5f;
    // The walk to a vehicle: given up for a direct seat after this long standing vehicle time,
    // held while the vehicle is faster than this (km/h), cancelled this far from the vehicle, and
    // ended at the door within this squared distance.
    static constexpr float MoveToCarTimeout = 10;
    static constexpr float BlocketMoveToCarSpeed = 7;
    static constexpr float RangeToStop = 15;
    static constexpr float DistanceForDoor = 0.5f;
    // Resolved by name when the first hero starts; -1 until then.
    static inline int smallDynamicLayerNumber = -1;

    enum class MoveState : std::int32_t { Default = 0, Aim = 1, Crouch = 2, Sprint = 3, Fly = 4, FlySprint = 5, FlyAim = 6 };

    // The logical inputs of one physics step.
    class Inputs {
    public:
        bool crouch = false;
        engine::Vector2 moveInput;
        bool sprint = false;
        bool reset = false;
        bool jump = false;
        bool shootRope = false;
        bool fly = false;
    };

    using PlayerEnableDisableDelegate = engine::Event<>;
    using PlayerGetInOutVehicle = engine::Event<bool>;

    void Initialization(bool setUpHealth) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    // The weapon chosen by number or wheel.
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionSpecific(const engine::Collision& collision) override;
    void VelocityCheck() override;
    void OnDie() override;
    void OnDieSpecific() override;
    using Human::ReplaceOnRagdoll;
    void ReplaceOnRagdoll(bool canWakeUp, engine::GameObject*& initRagdoll, bool isDrowning) override;
    void Resurrect() override;
    // In flight the flight loop, louder and higher the faster and higher the hero flies;
    // otherwise the footsteps.
    void Footsteps(float forwardAmount, float strafeAmount, bool onGroundOrInWater) override;

    // Applies the stat values to health, defence, stamina and the locomotion.
    void UpdateStats();
    // Points the controller's landing callback at the kind of landing the hero has.
    void UpdateOnFallImpact();
    void ResetMoveState();
    void ResetRotation();
    void AddHealth(float amount);
    // One container's worth of the held weapon's ammunition, and the display refreshed.
    void AddAmmoForCurrentWeapon();
    bool CheckIsPlayerWeapon(const Weapons::Weapon* weapon) const;
    bool CheckSwiming();
    bool CheckDrowning();
    void ShowWeapon();

    // ---- Vehicles and death (player_vehicle.cpp) ----
    void AbortMoveToCar() { MoveToCar = false; }
    // The vehicle's own sequences call these in their order: isInOut true gets in, false gets out.
    void GetInOutVehicle(bool isInOut, bool force, Vehicle::DrivableVehicle* vehicle, bool crash);
    void EnterToVehicleInstantly(Vehicle::DrivableVehicle* vehicle);
    void ForcedOutOfTheVehicle(engine::Vector3 offset, Vehicle::DrivableVehicle* vehicle);
    // Off a moving vehicle, maybe as a ragdoll that flies on with it; lookOnVehicleFirst has no effect.
    void JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool lookOnVehicleFirst,
                            bool jumpInAir, bool revertYRotateOnFinish, Vehicle::DrivableVehicle* vehicle);
    // A jump-out started and not yet landed.
    bool IsJumpingOut() const { return jumpingOut; }
    // The driver status the hero leaves in the seat, taken in, given back out; a delayed one
    // takes no hits until it is switched on.
    void ProceedDriverStatus(Vehicle::DrivableVehicle* vehicle, bool isGettingIn, float delayedActivateTime);
    void DelayedDriverStatusActivator();
    // Tells the anti-tunnelling guard before the hero is put somewhere else.
    void PlaceAt(engine::Vector3 position);
    // The weapon a costly resurrection takes away; the weapons keep it for now.
    void LostCurrentWeapon();
    // Moves the hero by offset at the end of the frame.
    void ApplyOffset(engine::Vector3 offset);
    // The visible model takes the pose of newPose.
    void BakeRootModelOnPose(engine::GameObject* newPose);
    void OnDieAction(bool notDie);

    bool IsFlying() const { return defMoveState == MoveState::Fly; }
    MoveState moveState() const { return state; }
    bool IsSprinting() const { return state == MoveState::Sprint || state == MoveState::FlySprint; }
    bool ToHighToFly() const;
    engine::Vector3 LookVector() const;

    static void Describe(engine::TypeBuilder<Player>& t);

    Stats::StatsManager stats;
    engine::Ref<engine::AudioSource> StaminaAduioSource;
    bool WalkByDefault = false;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Rigidbody> rigidbody;
    float StaminaPerSprint = 0.4f;
    float StaminaPerFlySprint = 0.4f;
    float StaminaPerSwim = 0.4f;
    float StaminaPerJump = 5;
    float StaminaRefillDelay = 1.5f;
    // A superhero landing is hard from this speed, with the velocity weighted per axis.
    float TriggerSpeed = 5;
    engine::Vector3 TriggerSpeedMults{0, 1, 0};
    // The flight loop's clips; the default hero's are the ones played.
    std::vector<engine::Ref<engine::AudioClip>> FlySounds;
    bool FlyingSound = false;
    // The hero walks to the car it is getting into, to this point.
    bool MoveToCar = false;
    engine::Ref<engine::Transform> CarToMove;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<::CharacterSensor> CharacterSensor;
    // What blocks a vehicle door.
    int BlockedLayerMask = 0;
    engine::Ref<engine::GameObject> DriverStatusPrefab;
    engine::Ref<Enemy::DriverStatus> InitiatedDriverStatus;
    engine::Ref<engine::GameObject> initiatedDriverStatusGO;
    PlayerEnableDisableDelegate PlayerDisableEvent;
    PlayerEnableDisableDelegate PlayerEnableEvent;
    PlayerGetInOutVehicle PlayerGetInOutVehicleEvent;
    float MoveToCarTimer = 0;

private:
    void ReadInputs();
    bool HoldsRangedWeapon() const;
    void ProceedStamina();
    void MoveToCarFunction(engine::Vector2 moveInput);
    void WalkToCar(engine::Vector2 moveInput);
    engine::Vector3 SmoothVelocityVector(engine::Vector3 v);
    engine::Routine JumpOut(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool jumpInAir,
                            bool revertYRotateOnFinish);
    engine::Routine ApplyOffsetRoutine(engine::Vector3 offset);
    void SetAgentEnabled(bool on);
    void ChooseMoveState(bool aiming);
    void FlightToggle();
    void SetCameraConfigOfState();
    void ChangeStaminaForJump();
    void FlightSound(float forwardAmount, float strafeAmount);
    void OnFallImpact(engine::Vector3 velocity);
    void OnFallImpactSuperhero(engine::Vector3 velocity);
    // The camera dips by the landing's speed.
    static void PlayFallEffect(float impactVelocity);
    void StartSprintShake();
    void StopSprintShake();
    // Health from the stat; a stat the data lacks keeps the default maximum.
    void SetUpHealth();

    engine::Vector3 lookPos;
    engine::Ref<engine::Transform> cam;
    engine::Vector3 camForward;
    engine::Vector3 move;
    engine::Ref<InputManager> inputManager;
    MoveState state = MoveState::Default;
    Inputs inputs;
    engine::Ref<CameraMode> mode;
    float moveStateSwitchTime = 0;
    MoveState defMoveState = MoveState::Default;
    bool needToSwitchDefMoveState = false;
    // The fly input of the last step: flight toggles on the press, not while it is held.
    bool flyWasHeld = false;
    engine::EventToken jumpSubscription = 0;
    engine::Ref<Game::Character::CameraEffects::SprintShake> sprintShake;
    InputFilter velocityFilter{10, 1};
    engine::Ref<::DontGoThroughThings> dontGoThroughThings;
    engine::Ref<PlayerInteractionsManager> playerInteractionsManager;
    bool jumpingOut = false;
};

}  // namespace Game::Character::CharacterController
