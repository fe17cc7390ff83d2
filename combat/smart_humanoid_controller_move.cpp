// The smart controller's per-frame steps: the attack handed to the weapons, the move handed to
// the body, and the turn aside from obstacles.
#include "combat/smart_humanoid_controller.h"

#include "combat/base_status_npc.h"
#include "combat/weapon.h"

using namespace engine;
using Game::Character::CharacterController::RangedAttackState;
using Game::Weapons::WeaponArchetype;

namespace Game::Enemy {

namespace {
// Turning on the spot towards the target: a move too small to walk.
constexpr float kTurnOnSpotSpeed = 0.01f;
}  // namespace

void SmartHumanoidController::Update() {
    // A forced vehicle exit suspends attack and movement alike, so the body gets no new input
    // until it is over.
    if (!IsInited() || (AnimationController && AnimationController->CantMove())) return;
    transform()->SetLocalPosition(Vector3::zero);
    transform()->SetLocalRotation(Quaternion::identity);
    // Taken before both steps, because ProceedAttack may change it and ProceedMove then hands the
    // result to the body.
    currentAttackState = WeaponController ? WeaponController->UpdateAttackState(attackEnemy)
                                          : Character::CharacterController::AttackState{};
    ProceedAttack();
    ProceedMove();
}

void SmartHumanoidController::ProceedAttack() {
    const float now = Time::time();
    const bool aiming = currentAttackState.Aim;
    if (!aiming && previousAim) {
        lastAimTime = now;
        smoothAim = true;
    }
    // Stores the weapon's own aim, not the prolonged one set below. Otherwise each prolonged frame
    // would look like a fresh end of aiming, and the delay would start over without end.
    previousAim = aiming;
    if (smoothAim) {
        // An aim dropped at 10 s is still shown until just before 12 s, so short gaps between
        // shots do not lower the weapon.
        if (now < lastAimTime + AimDelay) {
            currentAttackState.Aim = true;
        } else {
            smoothAim = false;
        }
    }
    if (currentAttackState.RangedAttackState == RangedAttackState::ShootInFriendly) {
        // A friend in the line of fire: step aside, to the right unless that side is blocked.
        if (strafeTimer <= 0) strafeSide = rightBlocked ? -1.0f : 1.0f;
        strafeTimer = StrafeTime;
    }
    if (WeaponController && !WeaponController->CheckCurrentWeaponAmmoExist()) {
        // The reach changes along with the weapon, and the cleared flag keeps the gun's aim from
        // lingering on the melee weapon.
        ChangeWeaponType(WeaponArchetype::Melee, [this] {
            previousAim = false;
            attackDistance = MeleeAttackDistance;
        });
    }
    if (currentAttackState.CanAttack && WeaponController) {
        if (DebugLog && enemyTarget) Debug::Log("Атакую: " + enemyTarget->name(), this);
        WeaponController->Attack(enemyTarget.Get());
    }
}

Vector3 SmartHumanoidController::SmoothVelocityVector(Vector3 direction) {
    velocityFilter.AddSample(direction.normalized());
    Vector3 smoothed = velocityFilter.GetValue();
    // Height is dropped after filtering, and the second normalising restores unit length, so a
    // slope does not slow the NPC.
    smoothed.y = 0;
    return smoothed.normalized();
}

void SmartHumanoidController::ProceedMove() {
    const float dt = Time::deltaTime();
    const Vector3 position = rootTransform->position();
    const Vector3 lift = Vector3::up * TargetHeightOffset;
    Vector3 direction = Vector3::zero;
    Vector3 lookPoint = position + rootTransform->forward() + lift;
    if (!moveToDestination) {
        if (NavMeshAgent && NavMeshAgent->isActiveAndEnabled() && NavMeshAgent->isOnNavMesh()) NavMeshAgent->SetIsStopped(true);
        lookPoint = enemyTargetPosition + lift;
        if (enemyTarget) {
            direction = (enemyTargetPosition - position).normalized();
            // This overwrites the speed from the slow step, which is harmless to later walking:
            // the places that set moveToDestination set moveSpeed as well.
            moveSpeed = kTurnOnSpotSpeed;
        }
    } else {
        if (NavMeshAgent) NavMeshAgent->SetIsStopped(false);
        if (currentActionState == ActionState::RunOut && enemyTarget) {
            // Flight heads straight away from the target and ignores the agent's path, so the
            // obstacle sensors alone steer it round things.
            direction = SmoothVelocityVector(position - enemyTarget->transform()->position());
            direction = CalculateMoveVectorWithObstaclesAvoid(direction, true, RunOutEvadeTime);
        } else if (NavMeshAgent && NavMeshAgent->hasPath()) {
            direction = SmoothVelocityVector(NavMeshAgent->steeringTarget() - position);
            // While attacking, the NPC keeps to the path, as a detour would turn it away from its
            // target.
            if (!attackEnemy) direction = CalculateMoveVectorWithObstaclesAvoid(direction, true, EvadeTime);
        }
        lookPoint = position + direction + lift;
    }
    Vector3 sideInput = Vector3::zero;
    if (strafeTimer > 0) {
        strafeTimer -= dt;
        // The sidestep overrides the walking direction with the one to the target, so the body
        // keeps facing it while moving sideways.
        direction = (enemyTargetPosition - position).normalized();
        sideInput = Vector3(strafeSide, 0, 0);
    }
    // A sidestep only strafes: the forward speed runs down meanwhile.
    const float speedGoal = moveToDestination && sideInput == Vector3::zero ? moveSpeed : 0;
    // Closes a share of the gap each frame: at a dt of 0.02 the share is 0.04, so a start from 0
    // towards 1 gives 0.04, then 0.0784.
    smoothedSpeed = Mathf::Lerp(smoothedSpeed, speedGoal, LerpMult * dt);
    input.CamMove = direction * moveSpeed;
    input.InputMove = Vector3(sideInput.x, smoothedSpeed, sideInput.z);
    input.LookPos = lookPoint;
    input.SmoothAimRotation = true;
    input.AimTurn = true;
    input.AttackState = currentAttackState;
    if (AnimationController) AnimationController->Move(input);
    // Cleared after the move has used them. The triggers must raise them again, and evadeTimer
    // carries a detour over frames in which they have not.
    DropSensorStatus();
}

Vector3 SmartHumanoidController::CalculateMoveVectorWithObstaclesAvoid(Vector3 direction, bool resetEvade, float evadeTime) {
    if (evadeTimer > 0) {
        // While the timer runs, the stored direction replaces the wanted one, so the NPC does not
        // turn back into the obstacle as soon as the front is clear.
        if (stashedMoveVector == Vector3::zero) stashedMoveVector = direction;
        direction = stashedMoveVector;
        if (resetEvade) {
            evadeTimer -= Time::deltaTime();
            if (evadeTimer <= 0) stashedMoveVector = Vector3::zero;
        }
    }
    if (frontBlocked) {
        const Vector3 right = rootTransform->right();
        // Round the obstacle on the free side; with both sides free or both blocked, to the right.
        const Vector3 turned = rightBlocked && !leftBlocked ? direction - right : direction + right;
        // Facing (0,0,1) with the right at (1,0,0), the first turn gives about (0.71,0,0.71), or
        // 45 degrees. If the front is still blocked, the next turn starts from this stored vector
        // and gives about (0.92,0,0.38), so the detour widens until the way is free.
        stashedMoveVector = turned.normalized();
        evadeTimer = evadeTime;
        return stashedMoveVector;
    }
    return direction;
}

}  // namespace Game::Enemy
