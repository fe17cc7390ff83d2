/*
 * Sets the smart controller up for one NPC, takes its slow decisions and tears it down again. Init
 * hooks the status callbacks and creates the slow step, which FixedUpdate drives. SlowUpdate picks
 * a target and turns it into attackEnemy, moveToDestination, moveSpeed and an action state, which
 * the per-frame steps read until the next job. When a fought target is lost the NPC heads for its
 * last known position, and once the return is armed it searches around itself and in the end asks
 * for its quiet controller. DeInit removes the hooks and clears the fight, so that a pooled copy
 * can serve another NPC.
 */
#include "combat/smart_humanoid_controller.h"

#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon.h"

using namespace engine;

namespace Game::Enemy {

namespace {
// Room for the targets of a crowded fight, made once with the pooled copy.
constexpr std::size_t kTargetRoom = 16;
// Hook keys on the status's callbacks.
const char* const kAggroKey = "Aggro";
const char* const kDropGunKey = "DropGun";
const char* const kSearchTimerKey = "SearchTimer";
// How far a searching NPC looks around itself, on each horizontal axis.
constexpr float kSearchStep = 1;
// Within this of the last target position, a lost target is given up.
constexpr float kLostTargetReach = 1;
}  // namespace

SmartHumanoidController::SmartHumanoidController() {
    for (TargetList* list : {&personalTargets, &targetInSightSensor, &secondaryTargetInSightSensor,
                             &personalTargetsToAttack, &targetsToAttack, &secondaryTargetsToAttack}) {
        list->reserve(kTargetRoom);
    }
}

void SmartHumanoidController::Init(BaseNPC* controlledNPC) {
    BaseControllerNPC::Init(controlledNPC);
    // Each NPC it takes over chooses at its first step, whatever the copy did before.
    slowUpdateProc.emplace([this] { SlowUpdate(); }, SlowUpdatePeriod);
    // Settings linked to the NPC replace those of the pooled copy, so one copy can serve NPCs of
    // different temper.
    if (SpecificNPCLinks* links = controlledNPC->SpecificNpcLinks.Get()) {
        NPCActionType = links->SmartActionType;
        SprintDurationTime = links->SmartSprintTime;
    }
    currentStatus = controlledNPC->StatusNpc ? controlledNPC->StatusNpc.Get() : controlledNPC->GetComponent<BaseStatusNPC>();
    if (BaseStatusNPC* status = currentStatus.Get()) {
        // The lambdas capture this, so both hooks must go in DeInit; owner and key together let
        // each be removed on its own.
        status->OnHitEvent.Subscribe([this](HitEntity* attacker) { AggroOnHitEvent(attacker); }, this, kAggroKey);
        status->DiedEvent.Subscribe([this] { DropGunOnDeath(); }, this, kDropGunKey);
    }
    rootTransform = controlledNPC->transform();
    if (AnimationController) AnimationController->Init(controlledNPC);
    if (WeaponController) WeaponController->Init(controlledNPC);
    attackDistance = MeleeAttackDistance;
    SwitchOnComfortWeapon(RangeAttackDistance);
    if (AutoAimTrigger) AutoAimTrigger->SetEnabled(true);
    if (NavMeshAgent) NavMeshAgent->SetEnabled(true);
    if (WeaponController) {
        // The gun decides how far the NPC shoots; with several ranged weapons the last in the list
        // sets the distance.
        for (const Ref<Weapons::Weapon>& weapon : WeaponController->Weapons) {
            if (weapon && weapon->Archetype == Weapons::WeaponArchetype::Ranged) {
                if (const auto* gun = dynamic_cast<const Weapons::RangedWeapon*>(weapon.Get())) {
                    RangeAttackDistance = gun->RangedFireDistanceNPC;
                }
            }
        }
    }
    const int bigDynamic = LayerMask::NameToLayer("BigDynamic");
    const int smallDynamic = LayerMask::NameToLayer("SmallDynamic");
    // Turns a layer number into a mask bit, for example layer 9 into 512. A layer the project
    // lacks gives 0, which takes nothing out of the mask in TargetInSightLine.
    bigDynamicLM = bigDynamic >= 0 ? 1 << bigDynamic : 0;
    smallDynamicLM = smallDynamic >= 0 ? 1 << smallDynamic : 0;
}

void SmartHumanoidController::DeInit() {
    BaseStatusNPC* status = currentStatus.Get();
    // The search hook exists only if the return was armed, so it is removed apart from the two
    // that Init sets.
    if (changeOnDummy) {
        if (status) status->OnHitEvent.Unsubscribe(Ref<Object>(this), kSearchTimerKey);
        changeOnDummy = false;
        BackToTargetSearching = 0;
    }
    if (status) {
        status->OnHitEvent.Unsubscribe(Ref<Object>(this), kAggroKey);
        status->DiedEvent.Unsubscribe(Ref<Object>(this), kDropGunKey);
    }
    // Dropped only after the hooks are off, because unsubscribing needs the status.
    currentStatus = nullptr;
    rootTransform = nullptr;
    previousAim = false;
    // A leftover vector with time still on evadeTimer would steer the next NPC along the last
    // one's detour.
    stashedMoveVector = Vector3::zero;
    evadeTimer = 0;
    // A copy back in the pool forgets the whole fight, its attackers too: the next NPC it serves
    // has other enemies.
    personalTargets.clear();
    targetInSightSensor.clear();
    secondaryTargetInSightSensor.clear();
    enemyTarget = nullptr;
    attackEnemy = false;
    moveToDestination = false;
    SearchingStartTime = 0;
    currentActionState = ActionState::None;
    if (AnimationController) AnimationController->DeInit();
    if (WeaponController) WeaponController->DeInit();
    if (AutoAimTrigger) AutoAimTrigger->SetEnabled(false);
    if (NavMeshAgent) NavMeshAgent->SetEnabled(false);
    path.ClearCorners();
    BaseControllerNPC::DeInit();
}

void SmartHumanoidController::FixedUpdate() {
    // The slow step is created in Init, so the check also keeps an unused copy from reading an
    // empty optional.
    if (IsInited()) slowUpdateProc->ProceedOnFixedUpdate();
}

void SmartHumanoidController::InitBackToDummyLogic() {
    BaseStatusNPC* status = currentStatus.Get();
    // Armed again (a second alarm, a second hit) it keeps one hook.
    if (status && !status->OnHitEvent.Contains(Ref<Object>(this), kSearchTimerKey)) {
        status->OnHitEvent.Subscribe([this](HitEntity* attacker) { ResetSearchTimer(attacker); }, this, kSearchTimerKey);
    }
    BackToTargetSearching = BackToTargetSearchingTime;
    changeOnDummy = true;
}

void SmartHumanoidController::ResetSearchTimer(HitEntity*) { BackToTargetSearching = BackToTargetSearchingTime; }

void SmartHumanoidController::UpdateSensorInfo(HumanoidSensorType sensorType) {
    switch (sensorType) {
    case HumanoidSensorType::Front: frontBlocked = true; break;
    case HumanoidSensorType::Right: rightBlocked = true; break;
    case HumanoidSensorType::Left: leftBlocked = true; break;
    }
}

void SmartHumanoidController::DropSensorStatus() { frontBlocked = rightBlocked = leftBlocked = false; }

void SmartHumanoidController::SlowUpdate() {
    // The range it fills in is a squared distance: UpdateEnemyState compares it with
    // attackDistance squared.
    enemyTarget = FindNearesEnemyTarget(rangeToNearestTarget);
    // Both orders are withdrawn at every job and must be given again below, so a lost target stops
    // the attack without further code.
    attackEnemy = false;
    moveToDestination = false;
    HitEntity* target = enemyTarget.Get();
    if (!target) {
        if (changeOnDummy && BackToTargetSearching <= 0) {
            // True means that this copy has been torn down, so nothing may be written to its state
            // afterwards.
            if (SearchForTarget()) return;
        } else if (BackToTargetSearching > 0) {
            // By the physics step, once a job: the delay lasts 25 jobs, not 0.5 s. NPC pacing is
            // tuned to this.
            BackToTargetSearching -= Time::deltaTime();
        }
        // Only a fight leaves a last position worth walking to; a flight or a search simply ends
        // in None.
        if (currentActionState != ActionState::Enemy) {
            currentActionState = ActionState::None;
        } else {
            UpdateEnemyLostState();
        }
        return;
    }
    BackToTargetSearching = BackToTargetSearchingTime;
    // A target breaks off a search: the next one takes its full time again.
    SearchingStartTime = 0;
    switch (NPCActionType) {
    case ActionType::Coward: RunAwayFromTarget(target); break;
    case ActionType::Neutral:
        // A neutral NPC fights until its health is down to 30 percent: with a maximum of 100 it
        // flees at 30 and still fights at 31.
        if (currentStatus && currentStatus->Health.Current <= currentStatus->Health.Max * 0.3f) {
            RunAwayFromTarget(target);
        } else {
            UpdateEnemyState(target);
        }
        break;
    case ActionType::Agressive: UpdateEnemyState(target); break;
    }
}

bool SmartHumanoidController::SearchForTarget() {
    const float now = Time::time();
    // Zero stands for no search under way, so the first call stamps the start. A search begun at
    // 10 s is given up at the first job from 13 s on.
    if (SearchingStartTime == 0) SearchingStartTime = now;
    if (now - SearchingStartTime >= BackToDummyTime) {
        SearchingStartTime = 0;
        BaseNPC* npc = CurrentControlledNpc();
        npc->ChangeController(npc->QuietControllerType);
        // Changing the controller normally runs DeInit on this copy. If it is still set up, the
        // change did not happen and the caller carries on as usual.
        return !IsInited();
    }
    const Vector3 position = rootTransform->position();
    const Vector3 point(position.x + Random::Range(-kSearchStep, kSearchStep), position.y,
                        position.z + Random::Range(-kSearchStep, kSearchStep));
    // Without a usable path the NPC stands still for this job, and the next one tries another
    // random point.
    if (NavMeshAgent && NavMeshAgent->isOnNavMesh() && CalculatePathToPoint(point)) {
        SetNavMeshPath();
        moveToDestination = true;
        moveSpeed = RunSpeed;
    }
    return false;
}

void SmartHumanoidController::UpdateEnemyLostState() {
    // The position was stored by the last UpdateEnemyState. No new path is made here: the agent
    // goes on along the one it was given during the fight. An offset of 0.6 in both x and z gives
    // 0.72, which is within reach.
    const Vector3 offset = enemyTargetPosition - rootTransform->position();
    if (offset.sqrMagnitude() <= kLostTargetReach * kLostTargetReach) {
        currentActionState = ActionState::None;
        return;
    }
    moveToDestination = true;
    moveSpeed = RunSpeed;
}

bool SmartHumanoidController::CalculatePathToPoint(Vector3 point) {
    // Writes into the shared path member without touching the agent, so a failed attempt leaves
    // the current route in force. SetNavMeshPath must follow to put the result to use, before
    // another calculation overwrites it.
    return NavMeshAgent && NavMeshAgent->CalculatePath(point, path) && path.status() != NavMeshPathStatus::PathInvalid;
}

void SmartHumanoidController::SetNavMeshPath() {
    if (NavMeshAgent) NavMeshAgent->SetPath(path);
}

void SmartHumanoidController::Describe(TypeBuilder<SmartHumanoidController>& t) {
    t.Field("DebugLog", &SmartHumanoidController::DebugLog);
    t.Field("NPCActionType", &SmartHumanoidController::NPCActionType);
    t.Field("WalkSpeed", &SmartHumanoidController::WalkSpeed);
    t.Field("RunSpeed", &SmartHumanoidController::RunSpeed);
    t.Field("SprintDurationTime", &SmartHumanoidController::SprintDurationTime);
    t.Field("RangeAttackDistance", &SmartHumanoidController::RangeAttackDistance);
    t.Field("MeleeWeaponDistance", &SmartHumanoidController::MeleeWeaponDistance);
    t.Field("MeleeAttackDistance", &SmartHumanoidController::MeleeAttackDistance);
    t.Field("IsFCKingManiac", &SmartHumanoidController::IsFCKingManiac);
    t.Field("VehiclesAsTargets", &SmartHumanoidController::VehiclesAsTargets);
    t.Field("AnimationController", &SmartHumanoidController::AnimationController);
    t.Field("WeaponController", &SmartHumanoidController::WeaponController);
    t.Field("AutoAimTrigger", &SmartHumanoidController::AutoAimTrigger);
    t.Field("NavMeshAgent", &SmartHumanoidController::NavMeshAgent);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::SmartHumanoidController, Game::Enemy::BaseControllerNPC)
