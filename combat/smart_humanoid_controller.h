// The fighting mind of an NPC: keeps its attackers and the entities its sensor sees, picks the
// nearest twice a second, and by its temper fights, flees or searches, driving the body and the
// weapon kit each frame.
#pragma once

#include "combat/base_controller_npc.h"
#include "combat/base_npc.h"
#include "combat/smart_humanoid_animation_controller.h"
#include "core/slow_update_proc.h"
#include "hero/attack_state.h"
#include "platform/navigation.h"
#include "platform/physics.h"

#include <optional>
#include <vector>

namespace Game::Character::CharacterController {
class HitEntity;
}

namespace Game::Enemy {

class BaseStatusNPC;
class SmartHumanoidWeaponController;

enum class HumanoidSensorType {
    Front = 0,
    Right = 1,
    Left = 2,
};

class SmartHumanoidController : public BaseControllerNPC {
public:
    using HitEntity = Character::CharacterController::HitEntity;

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

    // Arms the return to the NPC's quiet controller after searching in vain.
    void InitBackToDummyLogic();
    bool BackToDummyLogic() const { return changeOnDummy; }
    void ResetSearchTimer(HitEntity* disturber);
    float FollowDistance() const { return attackDistance - 2; }
    void UpdateSensorInfo(HumanoidSensorType sensorType);
    void DropSensorStatus();

    ActionState CurrentActionState() const { return currentActionState; }
    HitEntity* EnemyTarget() const { return enemyTarget.Get(); }
    const std::vector<engine::Ref<HitEntity>>& PersonalTargets() const { return personalTargets; }
    const std::vector<engine::Ref<HitEntity>>& TargetInSightSensor() const { return targetInSightSensor; }
    const std::vector<engine::Ref<HitEntity>>& SecondaryTargetInSightSensor() const { return secondaryTargetInSightSensor; }

    static void Describe(engine::TypeBuilder<SmartHumanoidController>& t);

private:
    std::vector<engine::Ref<HitEntity>> personalTargets;
    std::vector<engine::Ref<HitEntity>> targetInSightSensor;
    std::vector<engine::Ref<HitEntity>> secondaryTargetInSightSensor;
    engine::Ref<BaseStatusNPC> currentStatus;
    engine::Ref<engine::Transform> rootTransform;
    ActionState currentActionState = ActionState::None;
    bool attackEnemy = false;
    bool moveToDestination = false;
    engine::Ref<HitEntity> enemyTarget;
    float rangeToNearestTarget = 0;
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
    bool changeOnDummy = false;
    float SearchingStartTime = 0;
    bool frontBlocked = false;
    bool rightBlocked = false;
    bool leftBlocked = false;
    engine::Vector3 stashedMoveVector;
    float evadeTimer = 0;
    int bigDynamicLM = 0;
    int smallDynamicLM = 0;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
};

}  // namespace Game::Enemy
