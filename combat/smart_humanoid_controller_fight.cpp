// The smart controller's fight and flight, its choice of weapon and the gun it drops at death.
#include "combat/smart_humanoid_controller.h"

#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/driver_status.h"
#include "combat/pick_up_manager.h"
#include "combat/ragdoll_damage_reciever.h"
#include "combat/ragdoll_status.h"
#include "combat/weapon.h"
#include "core/game_manager.h"
#include "core/sector_manager.h"
#include "hero/animation_controller.h"
#include "hero/player_manager.h"
#include "vehicles/vehicle_status.h"

#include <exception>

using namespace engine;
using Game::Character::CharacterController::PlayerManager;
using Game::GlobalComponent::SectorManager;
using Game::Managers::GameManager;
using Game::PickUps::PickUpManager;
using Game::Weapons::WeaponArchetype;

namespace Game::Enemy {

namespace {
// The ground ray starts this far above the target's feet, so that it still finds the ground the
// target stands on.
constexpr float kGroundRayLift = 0.01f;
}  // namespace

Vector3 SmartHumanoidController::ProjectionOnGround(const HitEntity* target) const {
    const Vector3 position = target->transform()->position();
    PlayerManager* players = PlayerManager::Instance();
    // Without a player to take the mask from, it is 0 and the ray meets nothing, so the target's
    // own position is returned and the target counts as standing on the ground.
    const int obstacles = players && players->DefaulAnimationController ? players->DefaulAnimationController->ObstaclesLayerMask : 0;
    RaycastHit hit;
    if (Physics::Raycast(position + Vector3::up * kGroundRayLift, Vector3::down, hit, Physics::kInfinity, obstacles)) {
        return hit.point;
    }
    // Nothing below (over the sea, off the map): the target's own position, not the world's origin.
    return position;
}

bool SmartHumanoidController::TargetInSightLine(const HitEntity* target) const {
    int layers = AnimationController ? AnimationController->GroundLayerMask : 0;
    // For vehicles and drivers the whole BigDynamic layer stops blocking the view, so the car's
    // own body on that layer cannot hide them; neither can another object on it.
    if (dynamic_cast<const Vehicle::VehicleStatus*>(target) || dynamic_cast<const DriverStatus*>(target)) layers &= ~bigDynamicLM;
    // A lying body's bones are on the small dynamic layer: they must not hide the body itself.
    if (dynamic_cast<const RagdollDamageReciever*>(target) || dynamic_cast<const RagdollStatus*>(target)) layers &= ~smallDynamicLM;
    const Vector3 from = rootTransform->position() + (currentStatus ? currentStatus->NPCShootVectorOffset() : Vector3::zero);
    const Vector3 to = target->transform()->position() + target->NPCShootVectorOffset();
    // The line runs between the shooting offsets rather than the feet, and is clear when the cast
    // hits nothing.
    return !Physics::Linecast(from, to, layers);
}

bool SmartHumanoidController::HoldsArchetype(WeaponArchetype archetype) const {
    // An NPC with no weapon in hand holds neither archetype, so SwitchOnComfortWeapon will try to
    // arm it.
    return WeaponController && WeaponController->CurrentWeapon() && WeaponController->CurrentArchetype() == archetype;
}

void SmartHumanoidController::Speak(TalkingObject::PhraseType phrase) {
    if (BaseNPC* npc = CurrentControlledNpc()) npc->TryTalk(phrase);
}

void SmartHumanoidController::UpdateEnemyState(HitEntity* target) {
    const Vector3 targetPosition = target->transform()->position();
    enemyTargetPosition = ProjectionOnGround(target);
    // This is the squared height above the ground. A target 1.5 up gives 2.25 and counts as
    // flying, one 0.9 up gives 0.81 and does not.
    const float h = (targetPosition - enemyTargetPosition).sqrMagnitude();
    const bool inAir = h >= FlyingCheckHigh * FlyingCheckHigh;
    if (HoldsArchetype(WeaponArchetype::Ranged)) {
        // Doubles the reach against flyers, from 15 to 30 by default. It is set anew at every job,
        // so the bonus ends when the target lands.
        attackDistance = RangeAttackDistance * (inAir ? AirAttackDistanceCounter : 1);
    }
    // A flyer is followed only while its height is within reach: with a reach of 30, one 40 up
    // gives 1600 against 900 and is not approached.
    if ((!inAir || h <= attackDistance * attackDistance) && CalculatePathToPoint(enemyTargetPosition)) {
        SetNavMeshPath();
        moveToDestination = true;
        moveSpeed = RunSpeed;
    }
    // The switch takes a plain distance, hence the root. It comes before the range test because it
    // may change attackDistance.
    SwitchOnComfortWeapon(Mathf::Sqrt(SqrRangeTo(target)));
    if (rangeToNearestTarget < attackDistance * attackDistance && TargetInSightLine(target)) {
        // Without an agent the NPC stands where its way ends.
        const Vector3 steering = NavMeshAgent ? NavMeshAgent->steeringTarget() : rootTransform->position();
        const Vector3 destination = NavMeshAgent ? NavMeshAgent->destination() : rootTransform->position();
        // A target on the ground is attacked once the next corner is within 1 of the path's end,
        // that is, on the last leg; a flyer needs no such approach.
        attackEnemy = inAir || (steering - destination).sqrMagnitude() <= TargetCornersError * TargetCornersError;
        const float follow = FollowDistance();
        // Stopping 2 short of the reach keeps a margin: with a reach of 15 the NPC fires from 15
        // but walks on until 13, so a small retreat does not break the attack.
        if (attackEnemy && rangeToNearestTarget < follow * follow) moveToDestination = false;
        Speak(TalkingObject::PhraseType::Attack);
    } else {
        Speak(TalkingObject::PhraseType::Alarm);
    }
    currentActionState = ActionState::Enemy;
}

void SmartHumanoidController::RunAwayFromTarget(HitEntity* target) {
    const float now = Time::time();
    // Only the change into flight starts the sprint clock and the cry; later jobs of the same
    // flight leave them alone.
    if (currentActionState != ActionState::RunOut) {
        startRunTime = now;
        Speak(TalkingObject::PhraseType::RunOut);
    }
    // Outside the active sector the flight is over: the target is forgotten and moveToDestination
    // stays false, as SlowUpdate left it.
    if (!SectorManager::Instance().IsInActiveSector(rootTransform->position())) {
        RemoveTarget(target, false);
        IsFCKingManiac = false;
        moveSpeed = WalkSpeed;
        return;
    }
    moveToDestination = true;
    // Keeps ProceedAttack from seeing an aim just dropped and holding it for AimDelay during the
    // flight.
    previousAim = false;
    currentActionState = ActionState::RunOut;
    // With the defaults the NPC runs at 2.5 for the first 2 s, then at 1.
    moveSpeed = now - startRunTime < SprintDurationTime ? RunSpeed * RunOutSpeedCounter : RunSpeed;
}

void SmartHumanoidController::SwitchOnComfortWeapon(float range) {
    // Both bounds are strict: with 2 and 15, a range of 8 calls for the gun and 1.5 for melee,
    // while exactly 2, or 15 and more, keeps the weapon in hand. The action runs only after a
    // successful switch, so attackDistance is not changed for a weapon that was not drawn.
    if (MeleeWeaponDistance < range && range < RangeAttackDistance && !HoldsArchetype(WeaponArchetype::Ranged)) {
        ChangeWeaponType(WeaponArchetype::Ranged, [this] { attackDistance = RangeAttackDistance; });
    } else if (range < MeleeWeaponDistance && !HoldsArchetype(WeaponArchetype::Melee)) {
        ChangeWeaponType(WeaponArchetype::Melee, [this] {
            previousAim = false;
            attackDistance = MeleeAttackDistance;
        });
    }
}

void SmartHumanoidController::DropGunOnDeath() {
    // Both references are cleared in DeInit, and without them there is neither a place nor a kind
    // of drop.
    if (!currentStatus || !rootTransform) return;
    // One unit to the left of the body.
    const Vector3 point = rootTransform->position() - rootTransform->right();
    const GameManager* game = GameManager::Instance();
    // A pickup the scene lacks is logged: the death goes on without it.
    try {
        // In this mode guns drop no bullets: a transformer leaves energy and others leave nothing.
        if (game && game->IsTransformersGame) {
            if (currentStatus->IsTransformerStatus()) PickUpManager::Instance().GenerateEnergyOnPoint(point);
        } else if (HoldsArchetype(WeaponArchetype::Ranged)) {
            PickUpManager::Instance().GenerateBulletsOnPoint(point, WeaponController->CurrentWeapon()->AmmoType);
        }
    } catch (const std::exception& error) {
        Debug::LogException(error, this);
    }
}

}  // namespace Game::Enemy
