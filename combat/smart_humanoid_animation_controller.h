// The body of a smart NPC: turns the controller's move-and-look input into rigid-body velocity,
// turning, ground contact and animator parameters, and plays the melee, smash and vehicle-exit
// moves.
#pragma once

#include "hero/animation_controller.h"
#include "hero/attack_state.h"
#include "input/vehicle_type.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <array>
#include <functional>
#include <vector>

namespace Game::Character::CharacterController {
class HitEntity;
}

namespace Game::Enemy {

class BaseNPC;
class SmartHumanoidAnimatorRelay;

class SmartHumanoidAnimationController : public engine::Behaviour {
public:
    struct Input {
        // Move direction times speed, world space.
        engine::Vector3 CamMove;
        // Side input in x and z, smoothed speed in y.
        engine::Vector3 InputMove;
        engine::Vector3 LookPos;
        bool SmoothAimRotation = false;
        bool AimTurn = false;
        Character::CharacterController::AttackState AttackState;
    };
    using OnFallImpact = std::function<void(float velocity)>;

    // Rising faster than this the body keeps its ground flag: a jump or a throw is not a landing.
    static constexpr float MaxCheckGroundVerticalVelocity = 2.5f;
    static constexpr float AirSpeed = 6;
    static constexpr float AirControl = 2;
    static constexpr float AnimSpeedMultiplier = 1;
    static constexpr int GroundHitsCount = 5;

    bool DebugLog = false;
    float AutoTurnThresholdAngle = 100;
    float AutoTurnSpeed = 2;
    float StationaryTurnSpeed = 180;
    float MovingTurnSpeed = 360;
    float MoveSpeedMultiplier = 1;
    int GroundLayerMask = 0;
    float GroundStickyEffect = 1;
    engine::PhysicMaterial ZeroFrictionMaterial;
    engine::PhysicMaterial HighFrictionMaterial;
    float GravityMultiplier = 2;
    Character::CharacterController::AnimationController::LookAtWeights LookAtWeights;
    engine::Ref<engine::GameObject> SmashPrefab;
    engine::Ref<engine::Transform> LookTarget;
    OnFallImpact OnFallImpactCallback;

    // Virtual so that the controller's tests can stand in a body of their own.
    virtual void Init(BaseNPC* npc);
    virtual void DeInit();
    virtual void Move(const Input& newInput);
    // True while a forced vehicle exit plays.
    virtual bool CantMove() const;
    void StartInCar(VehicleType vehicleType, bool force, bool driverDead);
    void Smash(Character::CharacterController::HitEntity* owner, const std::vector<engine::GameObject*>& ignored);
    bool HasRobotInFront() const;

    bool OnGround() const { return onGround; }
    engine::Animator* ControlledAnimator() const { return controlledAnimator.Get(); }

    // The animator's calls, through the relay on the NPC's root.
    void OnAnimatorMove() override;
    void OnAnimatorIK(int layerIndex) override;

    static void Describe(engine::TypeBuilder<SmartHumanoidAnimationController>& t);

private:
    void ConvertMoveInput();
    void TurnTowardsLookPos();
    void ApplyExtraTurnRotation();
    void GroundCheck();
    void SetFriction();
    void HandleGroundedVelocities();
    void HandleAirborneVelocities();
    void UpdateAnimator();
    bool HasMoveInput() const;

    engine::Ref<engine::Animator> controlledAnimator;
    engine::Ref<engine::Rigidbody> rbody;
    engine::Ref<engine::Collider> mainCollider;
    engine::Ref<engine::Transform> rootTransform;
    engine::Ref<SmartHumanoidAnimatorRelay> relay;
    Input input;
    engine::Vector3 velocity;
    engine::Vector3 lookPos;
    float turnAmount = 0;
    float forwardAmount = 0;
    float strafeAmount = 0;
    bool onGround = false;
    bool isRobot = false;
    std::array<engine::RaycastHit, GroundHitsCount> currentHits{};
};

// The animator calls root motion and IK only on its own object, the NPC's root; this hands them
// to the smart body in charge, and stands aside (disabled) while none is.
class SmartHumanoidAnimatorRelay : public engine::Behaviour {
public:
    engine::Ref<SmartHumanoidAnimationController> Body;

    void OnAnimatorMove() override;
    void OnAnimatorIK(int layerIndex) override;

    static void Describe(engine::TypeBuilder<SmartHumanoidAnimatorRelay>&) {}
};

}  // namespace Game::Enemy
