/*
 * Moves the hero between walking and sitting in a vehicle, and through the ragdoll, death and
 * resurrection that can cut across either state. WalkToCar steers the hero to the door,
 * GetInOutVehicle swaps the walking components for the seated ones and picks an animated or an
 * instant change, and JumpOut runs a leap from the vehicle as a coroutine. They share MoveToCar,
 * MoveToCarTimer, jumpingOut and Dead, so a path that ends early has to leave these in order for
 * the next one. Resurrect puts them back together with the body, animator and camera.
 */
#include "camera/camera_manager.h"
#include "camera/camera_mode.h"
#include "camera/shake_effects.h"
#include "combat/driver_status.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/weapon_controller.h"
#include "core/game_manager.h"
#include "core/pool_manager.h"
#include "hero/animation_controller.h"
#include "hero/character_sensor.h"
#include "hero/dont_go_through_things.h"
#include "hero/player.h"
#include "hero/player_die_manager.h"
#include "hero/player_interactions_manager.h"
#include "hero/rope.h"
#include "hero/surface_sensor.h"
#include "hero/transformer.h"
#include "input/controls.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_model.h"

using namespace engine;

namespace Game::Character::CharacterController {

using Game::GlobalComponent::PoolManager;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::VehicleSpecific;

namespace {

// Invoke and CancelInvoke find the pending call by this string, so it has to stay equal to the
// method's name.
constexpr const char* DelayedDriverStatusActivatorName = "DelayedDriverStatusActivator";
// The ragdoll of a jump-out flies on with this much of the vehicle's velocity, lifted a little.
constexpr float JumpOutVelocityFactor = 3;
constexpr float JumpOutLift = 0.2f;

}  // namespace

// --- the walk to a vehicle ---

void Player::SetAgentEnabled(bool on) {
    if (agent) agent->SetEnabled(on);
}

// Runs one step of the walk. It ends when the vehicle is gone, when the timeout or the door lets
// the hero interact, or when the player moves the stick; otherwise it leaves a smoothed direction
// in move for the hero to follow.
void Player::WalkToCar(Vector2 moveInput) {
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    DrivableVehicle* vehicle = interactions ? interactions->LastDrivableVehicle.Get() : nullptr;
    if (!vehicle || !CarToMove) {
        // The vehicle went back to its pool under the hero's feet.
        MoveToCar = false;
        SetAgentEnabled(false);
        if (interactions) interactions->RemoveObstacles();
        return;
    }
    MoveToCarTimer += Time::deltaTime();
    // A vehicle above the speed limit restarts the wait, so the timeout counts from the moment it
    // has slowed down. With a timeout of 3, a car that slows after 10 seconds still leaves the
    // hero 3 seconds to walk.
    if (vehicle->Speed() > BlocketMoveToCarSpeed) {
        MoveToCarTimer = 0;
    } else if (MoveToCarTimer >= MoveToCarTimeout && interactions->IsAbleToInteractWithVehicle()) {
        // The timer is left standing at or above the timeout: GetInOutVehicle tests the same value
        // to seat the hero without an animation, and clears it there.
        SetAgentEnabled(false);
        MoveToCar = false;
        interactions->InteractionWithVehicle();
        return;
    }
    const Vector3 position = transform()->position();
    if (Vector3::Distance(position, vehicle->transform()->position()) > RangeToStop) {
        MoveToCar = false;
        SetAgentEnabled(false);
    }
    // Input from the player takes back control at once and clears the obstacles set for the walk.
    if (moveInput.x != 0 || moveInput.y != 0) {
        MoveToCar = false;
        SetAgentEnabled(false);
        interactions->RemoveObstacles();
        return;
    }
    if (!agent) return;
    agent->SetEnabled(true);
    // Off the mesh the agent cannot plan: the hero stands until the timeout seats it.
    if (agent->isOnNavMesh()) agent->SetDestination(CarToMove->position());
    Vector3 blockOffset;
    const auto* capsule = dynamic_cast<const CapsuleCollider*>(collider.Get());
    // The distance is compared squared, which saves a root: a DistanceForDoor of 4 is met from 2
    // units away. A blocked door keeps the hero walking until it clears or the timeout is reached.
    if ((position - CarToMove->position()).sqrMagnitude() <= DistanceForDoor &&
        interactions->IsAbleToInteractWithVehicle() &&
        !vehicle->IsDoorBlockedOffset(BlockedLayerMask, capsule, blockOffset, true)) {
        SetAgentEnabled(false);
        MoveToCar = false;
        interactions->InteractionWithVehicle();
    }
    // The steering target is the next corner of the agent's path, not the door itself, so the hero
    // goes round obstacles.
    move = SmoothVelocityVector((agent->steeringTarget() - position).normalized());
}

// Filters the two ground axes and drops the height. The result is normalized again because
// averaging different directions shortens the vector: a filtered (0.6, 0) comes back as (1, 0, 0),
// so a turn does not slow the walk.
Vector3 Player::SmoothVelocityVector(Vector3 v) {
    velocityFilter.AddSample({v.x, v.z});
    const Vector2 f = velocityFilter.GetValue();
    return Vector3(f.x, 0, f.y).normalized();
}

// --- switching between walking and seated ---

void Player::PlaceAt(Vector3 position) {
    // The stored previous position moves first, so that this teleport is not taken for a movement
    // from the old place to the new one.
    if (dontGoThroughThings) dontGoThroughThings->SetPrevPostion(position);
    transform()->SetPosition(position);
}

void Player::ShowWeapon() {
    if (weaponController) weaponController->ShowWeapon();
}

// isInOut is true for getting in and false for getting out. The walking parts are switched first,
// then the change is made either at once, through EnterToVehicleInstantly or
// ForcedOutOfTheVehicle, or by animation. Without a vehicle nothing changes and no event is
// raised.
void Player::GetInOutVehicle(bool isInOut, bool force, DrivableVehicle* vehicle, bool crash) {
    if (!vehicle) return;
    const bool out = !isInOut;
    if (animController) animController->SetEnabled(out);
    if (collider) collider->SetEnabled(out);
    if (dontGoThroughThings) dontGoThroughThings->SetEnabled(out);
    if (CharacterSensor) CharacterSensor->gameObject()->SetActive(out);
    // A transformer's body keeps the kinematic state it has.
    if (!IsTransformer && rigidbody) rigidbody->SetIsKinematic(isInOut);
    Animator* animator = animController ? animController->MainAnimator.Get() : nullptr;
    if (isInOut) {
        // Seated again, whatever jump-out the hero's object was switched off in the middle of.
        jumpingOut = false;
        SetEnabled(false);
        if (weaponController) weaponController->HideWeapon();
    } else {
        if (animator) animator->SetEnabled(true);
        // When an exit animation is going to play, the weapon is not brought out here.
        if (!vehicle->HasExitAnimation() || crash) ShowWeapon();
    }
    Vector3 offset = Vector3::zero;
    bool animated = true;
    if (isInOut) {
        // A walk that ran out of time also skips the animation, since the hero may be standing far
        // from the door. Clearing the timer afterwards keeps the next entry from being instant for
        // the same reason.
        if (MoveToCarTimer >= MoveToCarTimeout || !vehicle->HasEnterAnimation()) {
            EnterToVehicleInstantly(vehicle);
            MoveToCarTimer = 0;
            animated = false;
        }
    } else {
        const auto* capsule = dynamic_cast<const CapsuleCollider*>(collider.Get());
        // The door test comes first so that it runs on a crash too: it is handed offset to fill
        // in, and ForcedOutOfTheVehicle places the hero by that value.
        if (vehicle->IsDoorBlockedOffset(BlockedLayerMask, capsule, offset, false) || crash || !vehicle->HasExitAnimation()) {
            ForcedOutOfTheVehicle(offset, vehicle);
            vehicle->ResetDriver();
            animated = false;
        }
    }
    if (animated) {
        vehicle->AnimateGetInOut = true;
        // The side is taken from where the hero stands, shifted by the offset of the door test;
        // getting in leaves that offset at zero.
        const bool isLeft = vehicle->PointOnTheLeft(transform()->position() + offset);
        if (out && !IsTransformer) PlaceAt(vehicle->GetExitPosition(isLeft));
        if (animController) animController->GetInOutVehicle(vehicle->GetVehicleType(), isInOut, force, isLeft, false, false);
        if (out) vehicle->ResetDriver();
    }
    // Both the instant and the animated way come through here, so listeners get the event before
    // an animation has finished.
    CheckReloadOnWakeUp();
    PlayerGetInOutVehicleEvent.Raise(isInOut);
}

// Seats the hero in a single call: the object goes to the vehicle's first entry point, or to the
// vehicle itself when it has none, and the skeleton is then matched to the driver's.
void Player::EnterToVehicleInstantly(DrivableVehicle* vehicle) {
    vehicle->AnimateGetInOut = false;
    Animator* animator = animController ? animController->MainAnimator.Get() : nullptr;
    if (animator) animator->SetEnabled(false);
    if (!IsTransformer) {
        const Transform* entry = PlayerInteractionsManager::EntryPoint(*vehicle, 0);
        transform()->SetPositionAndRotation(entry ? entry->position() : vehicle->transform()->position(),
                                            Quaternion::identity);
    }
    // A vehicle that drives the player's animations itself needs no pose from here.
    if (vehicle->IsControlsPlayerAnimations() || !animController) return;
    animController->SetGetInTrigger(vehicle);
    // The animator has to be off before the bones are moved below, or it would write its own pose
    // over them.
    if (animator) animator->SetEnabled(false);
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance()) {
        PlayerInteractionsManager::MoveCharacterToSitPosition(interactions->CharacterHips(), interactions->DriverHips(), 1);
        PlayerInteractionsManager::TweakingSkeleton(interactions->CharacterHips(), interactions->DriverHips(), 1);
    }
}

// Puts the hero beside the vehicle without an animation. It is detached first, so that the vehicle
// no longer carries it along, and the start and end of the exit run back to back so that what each
// of them sets up or restores is still done.
void Player::ForcedOutOfTheVehicle(Vector3 offset, DrivableVehicle* vehicle) {
    transform()->SetParent(nullptr);
    if (Animator* animator = animController ? animController->MainAnimator.Get() : nullptr) animator->Rebind();
    vehicle->AnimateGetInOut = false;
    SetEnabled(true);
    PlaceAt(vehicle->transform()->position() + offset);
    if (animController) {
        animController->ExitAnimStart();
        animController->ExitAnimEnd();
    }
}

// A transformer does not jump out. The unnamed flag is ignored, and vehicle serves just to release
// the driver: the coroutine reads the vehicle from the interactions manager.
void Player::JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool,
                                bool jumpInAir, bool revertYRotateOnFinish, DrivableVehicle* vehicle) {
    if (IsTransformer) return;
    jumpingOut = true;
    StartCoroutine(JumpOut(canWakeUp, animationTimeLength, isReplaceOnRagdoll, jumpInAir, revertYRotateOnFinish));
    if (vehicle) vehicle->ResetDriver();
}

// Works in three stages: start the animation, place the hero after a physics step, and give back
// the walking parts once animationTimeLength has passed. The vehicle is held in a Ref and tested
// again after the waits, because it may be gone by then.
Routine Player::JumpOut(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool jumpInAir,
                        bool revertYRotateOnFinish) {
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    const Ref<DrivableVehicle> vehicle = interactions ? interactions->LastDrivableVehicle : nullptr;
    if (animController) {
        animController->tweakStart = false;
        animController->SetEnabled(true);
        animController->ExitAnimStart();
        if (Animator* animator = animController->MainAnimator.Get()) animator->SetEnabled(true);
        // Without a vehicle the car's jump-out animation serves.
        const VehicleType type = vehicle ? vehicle->GetVehicleType() : VehicleType::Car;
        animController->GetInOutVehicle(type, false, false, true, true, jumpInAir);
    }
    co_await WaitForFixedUpdate();

    // A hero who died during the wait is not moved to the jump-out point.
    if (vehicle && vehicle->VehiclePoints.JumpOutPosition && !Dead) PlaceAt(vehicle->VehiclePoints.JumpOutPosition->position());
    CameraManager* cameras = CameraManager::Instance();
    if (cameras) cameras->SetCameraTarget(GetHips());
    co_await WaitForSeconds(animationTimeLength);

    transform()->SetParent(nullptr);
    if (collider) collider->SetEnabled(true);
    if (rigidbody) rigidbody->SetIsKinematic(false);
    SetEnabled(true);
    if (CharacterSensor) CharacterSensor->gameObject()->SetActive(true);
    if (animController) animController->ExitAnimEnd();
    // Landed: a death at the wheel from now on may throw the hero out again.
    jumpingOut = false;

    if (isReplaceOnRagdoll) {
        // The swap switches the hero's object off; the rest of this step still runs. A hero that
        // died on the way out stays down.
        ReplaceOnRagdoll(canWakeUp && !Dead, false);
        Transform* hips = GetRagdollHips();
        if (cameras && hips) cameras->SetCameraTarget(hips);
        Rigidbody* hipsBody = hips ? hips->GetComponent<Rigidbody>() : nullptr;
        if (hipsBody) {
            const Rigidbody* carBody = vehicle ? vehicle->MainRigidbody() : nullptr;
            const Vector3 carVelocity = carBody ? carBody->velocity() : Vector3::zero;
            // VelocityChange ignores mass, so the sum is added straight to the hips' velocity: a
            // car doing (0, 0, 10) gives (0, 0.2, 30). Without a vehicle body just the lift
            // remains.
            hipsBody->AddForce(carVelocity * JumpOutVelocityFactor + Vector3::up * JumpOutLift, ForceMode::VelocityChange);
        }
    }
    if (revertYRotateOnFinish) {
        // The hero is turned to face the other way and the camera with it, so that the view stays
        // behind the same heading.
        transform()->SetForward(-transform()->forward());
        if (cameras && cameras->ViewCamera) cameras->ViewCamera->transform()->SetForward(transform()->forward());
    }
    if (dontGoThroughThings) dontGoThroughThings->SetEnabled(true);
    ResetRotation();
}

// --- the driver status ---

void Player::ProceedDriverStatus(DrivableVehicle* vehicle, bool isGettingIn, float delayedActivateTime) {
    // A status switched on late must never wake up in a later seat.
    CancelInvoke(DelayedDriverStatusActivatorName);
    // Returning the status to the pool fires the callback registered below, which clears both
    // references. They are cleared by hand here just when the pool does not take the object back.
    if (!isGettingIn) {
        if (GameObject* status = InitiatedDriverStatus ? InitiatedDriverStatus->gameObject() : nullptr) {
            if (!PoolManager::Instance().ReturnToPool(status)) {
                status->SetActive(false);
                InitiatedDriverStatus = nullptr;
                initiatedDriverStatusGO = nullptr;
            }
        }
        return;
    }
    if (!vehicle || !DriverStatusPrefab) return;
    PoolManager& pools = PoolManager::Instance();
    GameObject* copy = pools.GetFromPool(DriverStatusPrefab.Get());
    auto* status = copy ? copy->GetComponent<Enemy::DriverStatus>() : nullptr;
    if (!status) return;
    initiatedDriverStatusGO = copy;
    // The callback may run after the hero is gone, so it holds a Ref it can test instead of a bare
    // this.
    Ref<Player> self(this);
    pools.AddBeforeReturnEvent(copy, {Ref<Object>(this), "player.driverStatus", [self](GameObject*) {
                                          if (!self) return;
                                          self->initiatedDriverStatusGO = nullptr;
                                          self->InitiatedDriverStatus = nullptr;
                                      }});
    // The parent is set before the local position and angles, which are measured from the vehicle.
    copy->transform()->SetParent(vehicle->transform());
    const GameObject* specificObject = vehicle->VehicleSpecificPrefab.Get();
    if (const auto* specific = specificObject ? specificObject->GetComponent<VehicleSpecific>() : nullptr) {
        copy->transform()->SetLocalPosition(specific->PlayerDriverStatusPosition);
        copy->transform()->SetLocalEulerAngles(specific->PlayerDriverStatusRotation);
    }
    // A collider joins a body's shape when it is switched on: off and on again under the vehicle,
    // the status rides in the vehicle's body instead of standing in its way.
    copy->SetActive(false);
    InitiatedDriverStatus = status;
    // Init runs while the copy is switched off, so the status knows its owner before it becomes
    // active.
    status->Init(gameObject(), vehicle->DriverIsVulnerable());
    vehicle->CurrentDriver = status;
    // A delay of 2 switches the status on two seconds later; zero or less does it at once.
    if (delayedActivateTime > 0) {
        Invoke(DelayedDriverStatusActivatorName, delayedActivateTime);
    } else {
        copy->SetActive(true);
    }
}

void Player::DelayedDriverStatusActivator() {
    // The reference is empty if the status went back to the pool during the delay.
    if (initiatedDriverStatusGO) initiatedDriverStatusGO->SetActive(true);
}

// --- small moves ---

void Player::ApplyOffset(Vector3 offset) {
    // A coroutine cannot start on an inactive object, so the offset is dropped then.
    if (gameObject()->activeInHierarchy()) StartCoroutine(ApplyOffsetRoutine(offset));
}

Routine Player::ApplyOffsetRoutine(Vector3 offset) {
    // Waiting for the end of the frame adds the offset to wherever the hero has ended up by then,
    // not to its position at the call.
    co_await WaitForEndOfFrame();
    PlaceAt(transform()->position() + offset);
}

void Player::BakeRootModelOnPose(GameObject* newPose) {
    if (newPose && rootModel) CopyTransformRecurse(newPose->transform(), rootModel.Get());
}

// --- death and resurrection ---

void Player::OnDie() {
    // Keeps a second death from running the steps again.
    if (!Dead) OnDieAction(false);
}

// Marks the hero dead before anything else, as the calls below depend on it. At the wheel the
// interactions manager takes over the death; on foot the base class and the die manager are told.
// A transformer is shut down in both cases, and Resurrect starts it again.
void Player::OnDieAction(bool notDie) {
    if (notDie) return;
    Dead = true;
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    if (interactions && interactions->inVehicle) {
        interactions->DieInCar();
    } else {
        // Dead is set, so the entity's own death steps (the registry, the died event) are skipped;
        // the hero drops nothing.
        Human::OnDie();
        if (PlayerDieManager* deaths = PlayerDieManager::Instance()) deaths->OnPlayerDie();
    }
    if (IsTransformer) {
        if (Transformer* form = GetComponent<Transformer>()) form->DeInit();
    }
}

// A hero already lying as a ragdoll keeps it: its wake-up component is shut down instead of a
// second ragdoll being made.
void Player::OnDieSpecific() {
    GameObject* ragdoll = CurrentRagdoll();
    if (!ragdoll) {
        ReplaceOnRagdoll(false, IsSwiming);
        return;
    }
    if (auto* wakeUper = ragdoll->GetComponentInChildren<Enemy::RagdollWakeUper>()) wakeUper->DeInitRagdoll(true, false, false);
}

// Stops the sprint shake and clears the movement before the base class swaps the model, unless the
// animation controller asks for the flight to go on.
void Player::ReplaceOnRagdoll(bool canWakeUp, GameObject*& initRagdoll, bool isDrowning) {
    StopSprintShake();
    if (!animController || !animController->KeepFlyingAfterRagdoll) ResetMoveState();
    Human::ReplaceOnRagdoll(canWakeUp, initRagdoll, isDrowning);
}

void Player::LostCurrentWeapon() {
    if (Game::Managers::GameManager::ShowDebugs) Debug::Log("Need implement this function in weapon controlle", this);
}

// Rebuilds a walking hero from whatever state death left. Leftovers go first: the ragdoll, then
// the running coroutines, so that a half-finished JumpOut cannot resume on the new life.
void Player::Resurrect() {
    HitEntity::Resurrect();
    ClearCurrentRagdoll();
    StopAllCoroutines();
    // A stopped JumpOut does not reach the line that clears this flag.
    jumpingOut = false;
    MoveToCar = false;

    gameObject()->SetActive(true);
    transform()->SetParent(nullptr);
    if (collider) collider->SetEnabled(true);
    if (rigidbody) {
        // The body must be dynamic before its velocity is set, as a kinematic one does not take
        // it.
        rigidbody->SetIsKinematic(false);
        rigidbody->SetVelocity(Vector3::zero);
    }
    if (CharacterSensor) CharacterSensor->gameObject()->SetActive(true);
    SetEnabled(true);

    Dead = false;
    Health.Setup();
    stats.stamina.Setup();
    CheckReloadOnWakeUp();

    if (animController) {
        if (Animator* animator = animController->MainAnimator.Get()) {
            animator->SetEnabled(true);
            // Rebind returns the animated bones and parameters to their defaults, so no pose from
            // before the death carries over.
            animator->Rebind();
        }
        animController->SetEnabled(true);
        if (animController->rope) animController->rope->Disable();
        animController->Reset();
        animController->ClimbEnd();
    }

    if (CameraManager* cameras = CameraManager::Instance()) {
        cameras->SetCameraTarget(transform());
        // With no start mode configured the camera stays in its current mode, which is reset
        // either way.
        if (CameraMode* start = cameras->ActivateModeOnStart.Get()) {
            cameras->SetMode(start, false);
            start->SetCameraConfigMode("Default");
        }
        if (CameraMode* current = cameras->GetCurrentCameraMode()) current->Reset();
    }

    ResetMoveState();
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    if (animController) {
        // The leading :: names the global class, since a member has the same name.
        if (::SurfaceSensor* sensor = animController->SurfaceSensor.Get()) sensor->Reset();
        animController->ResetCollisionNormal();
    }
    if (IsTransformer) {
        if (Transformer* form = GetComponent<Transformer>()) form->Init();
        if (animController) animController->ExitAnimEnd();
    }
}

}  // namespace Game::Character::CharacterController
