// The fighting mind of an NPC: keeps its attackers and the entities its sensor sees, picks the
// nearest twice a second, and by its temper fights, flees or searches, driving the body and the
// weapon kit each frame.
//
// One class in four files: smart_humanoid_controller.cpp (life cycle, the slow step, search),
// _targets.cpp (the target lists and the choice), _fight.cpp (fight, flight, weapons, the drop at
// death) and _move.cpp (the per-frame attack and move steps, obstacle avoidance).
#pragma once

#include "combat/base_controller_npc.h"
#include "combat/base_npc.h"
#include "combat/smart_humanoid_animation_controller.h"
#include "combat/smart_humanoid_weapon_controller.h"
#include "core/slow_update_proc.h"
#include "hero/attack_state.h"
#include "input/input_filter.h"
#include "platform/navigation.h"
#include "platform/physics.h"

#include <optional>
#include <vector>

namespace Game::Character::CharacterController {
class HitEntity;
}

namespace Game::Enemy {

class BaseStatusNPC;

enum class HumanoidSensorType {
    Front = 0,
    Right = 1,
    Left = 2,
};

class SmartHumanoidController : public BaseControllerNPC {
public:
    using HitEntity = Character::CharacterController::HitEntity;
    using TargetList = std::vector<engine::Ref<HitEntity>>;

    static constexpr float TargetHeightOffset = 1.4f;
    static constexpr float LerpMult = 2;
    static constexpr float RunOutSpeedCounter = 2.5f;
    static constexpr float TargetCornersError = 1;
    static constexpr float AimDelay = 2;
    static constexpr float StrafeTime = 1;
    static constexpr float BackToTargetSearchingTime = 0.5f;
    static constexpr float BackToDummyTime = 3;
    static constexpr float EvadeTime = 1;
    static constexpr float RunOutEvadeTime = 5;
    static constexpr float AirAttackDistanceCounter = 2;
    static constexpr float SlowUpdatePeriod = 0.5f;
    static constexpr float FlyingCheckHigh = 1;

    bool DebugLog = false;
    ActionType NPCActionType = ActionType::Neutral;
    float WalkSpeed = 0.5f;
    float RunSpeed = 1;
    float SprintDurationTime = 2;
    float RangeAttackDistance = 15;
    float MeleeWeaponDistance = 2;
    float MeleeAttackDistance = 3.4f;
    bool IsFCKingManiac = false;
    bool VehiclesAsTargets = false;
    engine::Ref<SmartHumanoidAnimationController> AnimationController;
    engine::Ref<SmartHumanoidWeaponController> WeaponController;
    engine::Ref<engine::Collider> AutoAimTrigger;
    engine::Ref<engine::NavMeshAgent> NavMeshAgent;
    // Delay before searching once no target is left; a hit resets it.
    float BackToTargetSearching = 0;

    SmartHumanoidController();

    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;
    void Update() override;
    void FixedUpdate() override;

    // Only once set up; a friend of the NPC's faction, the NPC itself or a target already listed
    // is not taken.
    void AddTarget(HitEntity* newTarget, bool toSecondary);
    void AddPersonalTarget(HitEntity* newTarget);
    void RemoveTarget(HitEntity* oldTarget, bool fromSighnLine);
    // The nearest target worth a fight: attackers first, then what the sensor sees, then what it
    // sees as secondary; the gone, the inactive and the dead leave the lists on the way.
    HitEntity* FindNearesEnemyTarget(float& minRange);

    // Arms the return to the NPC's quiet controller after searching in vain.
    void InitBackToDummyLogic();
    bool BackToDummyLogic() const { return changeOnDummy; }
    void ResetSearchTimer(HitEntity* disturber);
    float FollowDistance() const { return attackDistance - 2; }
    void UpdateSensorInfo(HumanoidSensorType sensorType);
    void DropSensorStatus();

    // The ground point below `target`; the target's own position when nothing lies below it.
    engine::Vector3 ProjectionOnGround(const HitEntity* target) const;
    bool TargetInSightLine(const HitEntity* target) const;
    // Turns `direction` aside while the front is blocked, and keeps the way it turned for
    // `evadeTime` seconds.
    engine::Vector3 CalculateMoveVectorWithObstaclesAvoid(engine::Vector3 direction, bool resetEvade, float evadeTime);

    ActionState CurrentActionState() const { return currentActionState; }
    HitEntity* EnemyTarget() const { return enemyTarget.Get(); }
    const TargetList& PersonalTargets() const { return personalTargets; }
    const TargetList& TargetInSightSensor() const { return targetInSightSensor; }
    const TargetList& SecondaryTargetInSightSensor() const { return secondaryTargetInSightSensor; }

    static void Describe(engine::TypeBuilder<SmartHumanoidController>& t);

private:
    // Life cycle and the slow step.
    void SlowUpdate();
    // True once the NPC went back to its quiet controller (this copy is then torn down).
    bool SearchForTarget();
    void UpdateEnemyLostState();
    bool CalculatePathToPoint(engine::Vector3 point);
    void SetNavMeshPath();

    // Targets.
    void AggroOnHitEvent(HitEntity* disturber);
    bool IsFriendly(const HitEntity* target) const;
    bool PersonalTargetsToAttackPredicate(const HitEntity* target) const;
    bool TargetsToAttackPredicate(const HitEntity* target) const;
    // One pass of the choice over `list`, walking `snapshot` so that the list may change meanwhile.
    HitEntity* NearestOf(const TargetList& list, TargetList& snapshot, bool personal, float& minRange);
    void RemoveEverywhere(const HitEntity* target);
    bool IsHeroForm(const HitEntity* target) const;
    float SqrRangeTo(const HitEntity* target) const;

    // Fight and flight.
    void UpdateEnemyState(HitEntity* target);
    void RunAwayFromTarget(HitEntity* target);
    void SwitchOnComfortWeapon(float range);
    template <class Action>
    void ChangeWeaponType(Weapons::WeaponArchetype archetype, Action action) {
        if (WeaponController && WeaponController->ActivateWeaponByType(archetype)) action();
    }
    bool HoldsArchetype(Weapons::WeaponArchetype archetype) const;
    void DropGunOnDeath();
    void Speak(TalkingObject::PhraseType phrase);

    // The per-frame steps.
    void ProceedAttack();
    void ProceedMove();
    engine::Vector3 SmoothVelocityVector(engine::Vector3 direction);

    TargetList personalTargets;
    TargetList targetInSightSensor;
    TargetList secondaryTargetInSightSensor;
    // The working copies the choice walks; kept between steps so that a steady step allocates nothing.
    TargetList personalTargetsToAttack;
    TargetList targetsToAttack;
    TargetList secondaryTargetsToAttack;
    engine::Ref<BaseStatusNPC> currentStatus;
    engine::Ref<engine::Transform> rootTransform;
    ActionState currentActionState = ActionState::None;
    bool attackEnemy = false;
    bool moveToDestination = false;
    engine::Ref<HitEntity> enemyTarget;
    float rangeToNearestTarget = 0;
    PositionFilter velocityFilter{10, 1};
    float moveSpeed = 1;
    float smoothedSpeed = 0;
    SmartHumanoidAnimationController::Input input;
    float startRunTime = 0;
    engine::Vector3 enemyTargetPosition;
    float attackDistance = 0;
    bool previousAim = false;
    float lastAimTime = 0;
    bool smoothAim = false;
    Character::CharacterController::AttackState currentAttackState;
    float strafeTimer = 0;
    // +1 for a sidestep to the right, -1 to the left.
    float strafeSide = 1;
    bool changeOnDummy = false;
    float SearchingStartTime = 0;
    bool frontBlocked = false;
    bool rightBlocked = false;
    bool leftBlocked = false;
    engine::Vector3 stashedMoveVector;
    float evadeTimer = 0;
    int bigDynamicLM = 0;
    int smallDynamicLM = 0;
    engine::NavMeshPath path;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
};

}  // namespace Game::Enemy
