/*
 * Shoots a rope that either pulls the hero to a wall or pulls a hit object to the hero. RopeStage
 * drives it: an idle rope becomes active on input, ShootRope picks the nearest usable hit, and
 * ropeState then leads through FlyStarting and Flying, or through DragStarting and a single pull.
 * The stages share target, targetCollider and startTime, which the shot fills in before they run.
 * ropeIsActive and ropeState end together in EndRopeAction; where ropeIsActive alone is cleared,
 * the next RopeStage resets the state. A flight can also end from a collision, through
 * RopeContactBegin.
 */
#include "hero/animation_controller.h"

#include "camera/camera_manager.h"
#include "combat/humanoid_status_npc.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/smart_humanoid_controller.h"
#include "combat/weapon_controller.h"
#include "core/point_sound_manager.h"
#include "core/pseudo_dynamic_object.h"
#include "hero/human.h"
#include "hero/player.h"
#include "hero/rope.h"
#include "hero/target_manager.h"
#include "vehicles/drivable_car.h"
#include "vehicles/drivable_motorcycle.h"
#include "vehicles/dummy_driver.h"

#include <algorithm>
#include <cmath>
#include <span>

using namespace engine;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PseudoDynamicObject;
using Game::GlobalComponent::TypeOfSound;

namespace Game::Character::CharacterController {

namespace {

// Straight up the reach formula has no end; the ray stops at this many reaches.
constexpr float kMaxRopeLengthInReaches = 10.0f;
// The little hop of a wall shot taken on the ground.
constexpr float kRopeHopSpeed = 10.0f;
// The flight ends when the target is nearer than this many steps at the current speed.
constexpr float kFinishSteps = 10.0f;
// Where the body hangs in front of the wall it reached.
constexpr float kWallStandOff = 0.5f;
// A hidden rope button comes back after this long.
constexpr float kButtonDelay = 0.5f;
// A person, and a ragdoll bone, takes this many times the pull and the lift.
constexpr float kPersonPull = 6.0f;
// A vehicle takes this much of the pull, and the lift once.
constexpr float kVehiclePull = 1.5f;
constexpr float kVehicleLift = 1.0f;
// How far up a ragdoll bone the hips are looked for.
constexpr int kHipsSearchDepth = 20;

// Hashed once at start-up and compared with the running state's hash in ShootRope.
const int kRopeDragState = Animator::StringToHash("RopeDrag");
const int kFailState = Animator::StringToHash("Fail");

}  // namespace

void AnimationController::DescribeRope(TypeBuilder<AnimationController>& t) {
    t.Field("useRope", &AnimationController::useRope);
    t.Field("WallsLayerMask", &AnimationController::WallsLayerMask);
    t.Field("DragLayerMask", &AnimationController::DragLayerMask);
    t.Field("DoNotShootThroughThisLayerMask", &AnimationController::DoNotShootThroughThisLayerMask);
    t.Field("maxRopeXZDistance", &AnimationController::maxRopeXZDistance);
    t.Field("ropeStartForce", &AnimationController::ropeStartForce);
    t.Field("ropeForce", &AnimationController::ropeForce);
    t.Field("flyStartDelay", &AnimationController::flyStartDelay);
    t.Field("dragDelay", &AnimationController::dragDelay);
    t.Field("dragVerticalSpeedComponent", &AnimationController::dragVerticalSpeedComponent);
    t.Field("ropeExpandTime", &AnimationController::ropeExpandTime);
    t.Field("ropeStraighteningTime", &AnimationController::ropeStraighteningTime);
    t.Field("targetOffset", &AnimationController::targetOffset);
    t.Field("cooldownTime", &AnimationController::cooldownTime);
    t.Field("StaminaCost", &AnimationController::StaminaCost);
    t.Field("rope", &AnimationController::rope);
    t.Field("ShootRopeButtons", &AnimationController::ShootRopeButtons);
    t.Field("SprintButton", &AnimationController::SprintButton);
}

// The strength of a pull over the distance d. It is 8 at 10, peaks with 24 at 50 and falls again
// beyond. Under about 1.01 and over about 98.99 it is negative, which turns the pull into a push.
float AnimationController::ForceScale(float d) { return d - 0.01f * d * d - 1.0f; }

bool AnimationController::LayerInLayerMask(int layer, int mask) { return LayerMask::Contains(mask, layer); }

Vector3 AnimationController::TargetDirection() const {
    // Points from the hero to the target, so a pull on the target takes it with a minus sign.
    return rbody ? (target.point - rbody->position()).normalized() : Vector3::zero;
}

float AnimationController::TargetDistance() const {
    return rbody ? Vector3::Distance(rbody->position(), target.point) : 0.0f;
}

bool AnimationController::RopeCooldownPassed() const { return Time::time() - cooldownStartTime > cooldownTime; }

float AnimationController::RopeRayLength(Vector3 direction) const {
    // Rounding can put the dot product slightly beyond 1, and the root below would then be of a
    // negative number.
    const float dot = Mathf::Clamp(Vector3::Dot(direction.normalized(), Vector3::up), -1.0f, 1.0f);
    const float cosine = std::sqrt(1.0f - dot * dot);
    const float longest = kMaxRopeLengthInReaches * maxRopeXZDistance;
    // Keeps the horizontal reach equal at every slope. With a reach of 30, a level shot is 30
    // long, one at 60 degrees up has a cosine of 0.5 and is 60 long, and one straight up stops at
    // 300. The product is compared first, so a zero cosine is not divided by.
    return cosine * longest > maxRopeXZDistance ? maxRopeXZDistance / cosine : longest;
}

void AnimationController::EndRopeAction() {
    ropeIsActive = false;
    ropeState = RopeShootState::Default;
}

void AnimationController::TakeStaminaForRope() {
    if (player) player->stats.stamina.SetAmount(-StaminaCost);
}

void AnimationController::PlayRopeSound() {
    if (PointSoundManager* sounds = PointSoundManager::Instance()) {
        sounds->PlaySoundAtPoint(transform()->position(), TypeOfSound::RopeShoot);
    }
}

// --- the stage of each step ---

void AnimationController::RopeStage() {
    if (!_gliding && CharacterModel) CharacterModel->transform()->SetLocalRotation(Quaternion::identity);
    if (!ropeIsActive) ropeState = RopeShootState::Default;
    // Gliding and rope flight share this flag, so landing or grabbing a wall brings the camera
    // back from either.
    if (flyCameraEnabled && (animOnGround || animState == AnimState::WallClimb)) {
        CameraMode* mode = SwitchToStartCamera();
        // SethasWall sets the wall mode on a change alone, and that change may lie behind us, so
        // the mode is set again on the camera just switched to.
        if (_hasWall && mode) mode->SetCameraConfigMode("WallClimb");
        flyCameraEnabled = false;
    }
    UpdateRopeButtons();

    const bool wanted = input.shootRope && RopeCooldownPassed();
    if (!ropeIsActive) {
        if (!wanted) return;
        // Leaving the wall first changes the state from WallClimb; otherwise the Default stage
        // below would cancel the action that starts here.
        if (animState == AnimState::WallClimb) JumpOffTheWall();
        ropeIsActive = true;
    }
    switch (ropeState) {
    case RopeShootState::FlyStarting:
        TakeOff();
        break;
    case RopeShootState::DragStarting:
        Drag();
        break;
    case RopeShootState::Flying:
        RopeFlight();
        break;
    case RopeShootState::Default:
        // When the sensors grab a wall during the flight they set the state to Default but leave
        // ropeIsActive on. This is where such a flight is closed.
        if (animState == AnimState::WallClimb) CancelRopeFlight();
        if (input.shootRope) ShootRope();
        break;
    }
}

void AnimationController::UpdateRopeButtons() {
    if (SprintButton) SprintButton->SetActive(!ropeIsActive && animState != AnimState::WallClimb);
    const bool canShoot = player && player->stats.stamina.Current >= StaminaCost && animState != AnimState::MoveAim;
    for (const Ref<GameObject>& button : ShootRopeButtons) {
        if (!button) continue;
        if (!canShoot) {
            button->SetActive(false);
            // Losing the right to shoot restarts the delay, so a button comes back after a full
            // wait.
            activateTimer = 0.0f;
        } else if (!button->activeSelf()) {
            if (activateTimer < kButtonDelay) {
                // With one hidden button and steps of 0.02 seconds, about 25 steps pass before it
                // is shown.
                activateTimer += Time::fixedDeltaTime();
            } else {
                button->SetActive(true);
                activateTimer = 0.0f;
            }
        }
    }
    if (!canShoot) activateTimer = 0.0f;
}

// --- the shot ---

void AnimationController::ShootRope() {
    if (MainAnimator) {
        const int state = MainAnimator->GetCurrentAnimatorStateInfo(BaseLayer).shortNameHash;
        // While the drag or the fail clip still plays, a new shot is given up, and the action ends
        // so that the next input starts afresh.
        if (state == kRopeDragState || state == kFailState) {
            EndRopeAction();
            return;
        }
    }
    if (!RopeCooldownPassed()) return;
    CameraManager* cameras = CameraManager::Instance();
    TargetManager* aim = TargetManager::Instance();
    if (!cameras || !cameras->ViewCamera || !aim || !rbody) {
        // Nothing to aim through: no shot.
        EndRopeAction();
        return;
    }
    // Set before the ray is cast, so a miss costs the same wait as a hit.
    cooldownStartTime = Time::time();

    const Vector2 screenPoint = aim->RopeAimPosition();
    const Ray ray = cameras->ViewCamera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    const float length = RopeRayLength(ray.direction());
    // Fills a buffer of fixed size and returns how many entries are valid, in no given order.
    // Later entries may be left from earlier shots, hence the span over count and the sort, which
    // lets the nearest hit decide.
    const int count = Physics::RaycastNonAlloc(ray.origin(), ray.direction(), ropeHits, length,
                                               WallsLayerMask | DragLayerMask | DoNotShootThroughThisLayerMask);
    const std::span<RaycastHit> hits(ropeHits.data(), static_cast<std::size_t>(count));
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });

    Vector3 flat = ray.direction();
    flat.y = 0.0f;
    // The hero turns to the shot's heading whether it hits or not. A shot straight up or down has
    // no heading and leaves the body as it stands.
    if (!IsZero(flat)) transform()->SetRotation(Quaternion::LookRotation(flat.normalized()));

    for (const RaycastHit& hit : hits) {
        const int layer = hit.collider->gameObject()->layer();
        // A blocking layer ends the search, and the shot counts as a miss even if a wall or an
        // object lies behind it.
        if (LayerInLayerMask(layer, DoNotShootThroughThisLayerMask)) break;
        const Transform* owner = hit.transform ? hit.transform : hit.collider->transform();
        // The ray starts at the camera, so it can meet the hero or something right in front of the
        // lens. Those are passed over and the search goes on behind them.
        if (owner->CompareTag("Player") || hit.distance <= 1.0f) continue;
        // An object on both layers is tried as a wall first. A wall hit that fails here, say for
        // its slope, can still be dragged if its layer allows it, and otherwise the next hit is
        // looked at.
        if (!IsSuperFlying && LayerInLayerMask(layer, WallsLayerMask) && IsClimbAngle(hit.normal) && EnableClimbWalls) {
            target = hit;
            targetCollider = hit.collider;
            // The body aims at the shifted point, while the rope gets the offset added back and so
            // ends on the surface that was hit.
            target.point -= targetOffset;
            if (rope) rope->ShootTarget(target.point + targetOffset, ropeExpandTime, ropeStraighteningTime, false);
            BeginFlyStage();
            PlayRopeSound();
            return;
        }
        if (LayerInLayerMask(layer, DragLayerMask) && animState != AnimState::WallClimb && !_gliding) {
            PlayRopeSound();
            target = hit;
            targetCollider = hit.collider;
            Transform* held = hit.collider->transform();
            // Kept relative to the object, because it may move before the drag delay is over; the
            // rope follows it and PullVehicle places its force with it.
            movingTargetOffset = hit.point - held->position();
            if (rope) rope->ShootMovingTarget(held, movingTargetOffset, ropeExpandTime, ropeStraighteningTime, false);
            BeginDragStage();
            return;
        }
    }

    PlayRopeSound();
    if (rope) rope->ShootFail(ray.direction(), length, ropeExpandTime, ropeStraighteningTime, false);
    // The clip is for a hero who stands or super-flies; one who is falling or gliding gets the
    // rope's miss alone.
    if ((animOnGround || IsSuperFlying) && MainAnimator) MainAnimator->SetTrigger(RopeFailHash);
    EndRopeAction();
}

void AnimationController::RopeFlyReshoot() {
    // Both begin methods refuse to start unless the state is Default, so the running flight has to
    // be left first. If the new shot misses, the rope action ends.
    ropeState = RopeShootState::Default;
    ShootRope();
}

// An animation event of the rope clips; the stages keep their own time, so it has nothing to end.
void AnimationController::RopeAnimationsFinished() {}

void AnimationController::BeginFlyStage() {
    if (ropeState != RopeShootState::Default) return;
    rbody->SetUseGravity(false);
    TakeStaminaForRope();
    startTime = Time::time();
    ropeState = RopeShootState::FlyStarting;
    if (MainAnimator) MainAnimator->SetTrigger(ShootRopeFlyHash);
    if (animOnGround) {
        // The hero counts as airborne at once, or RopeFlight would see the ground and cancel the
        // flight.
        animOnGround = false;
        velocity.y = kRopeHopSpeed;
        JumpEvent.Raise();
    }
}

void AnimationController::BeginDragStage() {
    if (ropeState != RopeShootState::Default) return;
    TakeStaminaForRope();
    startTime = Time::time();
    ropeState = RopeShootState::DragStarting;
    if (MainAnimator) MainAnimator->SetTrigger(ShootRopeDragHash);
}

// --- rope flight ---

void AnimationController::TakeOff() {
    // The delay gives the shot's clip and the rope time to play before the body moves.
    if (Time::time() - startTime <= flyStartDelay) return;
    // A wall reached during the delay is climbed instead. The trigger is taken back so that the
    // flight clip does not start later on the wall.
    if (_hasWall) {
        if (MainAnimator) MainAnimator->ResetTrigger(ShootRopeFlyHash);
        animState = AnimState::WallClimb;
        if (rope) rope->Disable();
        // ropeState is still FlyStarting here; the next RopeStage finds the rope inactive and sets
        // it to Default.
        ropeIsActive = false;
        return;
    }
    // Old speed is wiped so that the launch depends on the target's direction and the start force
    // alone.
    rbody->SetVelocity(Vector3::zero);
    velocity = Vector3::zero;
    SwitchToFlyCamera(true);
    flyCameraEnabled = true;
    rbody->AddForce(TargetDirection() * ropeStartForce, ForceMode::Impulse);
    ropeState = RopeShootState::Flying;
}

void AnimationController::RopeFlight() {
    transform()->LookAt(target.point);
    rbody->AddForce(TargetDirection() * ropeForce);
    if (player && player->weaponController) player->weaponController->HoldFists();
    // Keeps the controller's own velocity equal to the body's, so the two agree when the flight is
    // cancelled.
    velocity = rbody->velocity();
    if (animOnGround || _hasWall || input.jump) {
        CancelRopeFlight();
    } else if (TargetDistance() < rbody->velocity().magnitude() * Time::deltaTime() * kFinishSteps) {
        FinishRopeFlight();
    } else if (input.shootRope && RopeCooldownPassed()) {
        RopeFlyReshoot();
    }
}

void AnimationController::FinishRopeFlight() {
    velocity = Vector3::zero;
    rbody->SetVelocity(Vector3::zero);
    animState = AnimState::WallClimb;
    EndRopeAction();
    // The point comes from the shot, or from the contact when RopeContactBegin ends the flight.
    // Half a unit along the normal keeps the body out of the wall, and the line below turns it to
    // face the wall.
    transform()->SetPosition(target.point + target.normal * kWallStandOff);
    transform()->SetRotation(Quaternion::LookRotation(-target.normal, Vector3::up));
    if (rope) rope->Disable();
}

void AnimationController::CancelRopeFlight() {
    if (rbody) {
        Vector3 forward = rbody->rotation() * Vector3::forward;
        forward.y = 0.0f;
        // The flight pointed the body at its target, perhaps steeply; this keeps the heading and
        // makes it upright again. A body pointing straight up or down has no heading to keep.
        if (!IsZero(forward)) transform()->SetRotation(Quaternion::LookRotation(forward.normalized()));
    }
    EndRopeAction();
    if (rope) rope->Disable();
}

void AnimationController::RopeContactBegin(const Collision& collision) {
    if (ropeState != RopeShootState::Flying || !ropeIsActive || !collision.collider || collision.contactCount == 0) return;
    if (!LayerInLayerMask(collision.collider->gameObject()->layer(), WallsLayerMask)) return;
    const ContactPoint& contact = collision.GetContact(0);
    // The real contact replaces the aimed one, since the wall in the way need not be the one that
    // was shot at. The slope of this contact then decides between climbing and falling.
    target.point = contact.point;
    target.normal = contact.normal;
    if (IsClimbAngle(target.normal)) {
        FinishRopeFlight();
    } else {
        CancelRopeFlight();
    }
}

// --- drag ---

void AnimationController::Drag() {
    if (Time::time() - startTime <= dragDelay) return;
    if (rope) rope->Decrease();
    // Ended before the pull, which happens once; target and targetCollider stay set for PullTarget
    // to use.
    EndRopeAction();
    PullTarget();
}

void AnimationController::Push(Rigidbody* body, float directionMultiplier, float upMultiplier, Vector3 offset) {
    if (!body) return;
    // Earlier motion is wiped, so the pull is the same for a resting and a fleeing target.
    body->SetVelocity(Vector3::zero);
    // At distance 10 the scale is 8, so a person with a multiplier of 6 gets a change of 48 toward
    // the hero, plus 6 times the vertical part. As a velocity change it does not depend on the
    // body's mass.
    const Vector3 change = -TargetDirection() * ForceScale(TargetDistance()) * directionMultiplier +
                           Vector3::up * dragVerticalSpeedComponent * upMultiplier;
    body->AddForceAtPosition(change, body->position() + offset, ForceMode::VelocityChange);
}

void AnimationController::PullTarget() {
    // The object may have been destroyed during the drag delay. After this the kinds are tried in
    // order and the first match takes the pull, so a new kind belongs before the general rigidbody
    // cases.
    if (!targetCollider) return;
    GameObject* held = targetCollider->gameObject();
    if (auto* prop = held->GetComponent<PseudoDynamicObject>()) {
        prop->ReplaceOnDynamic(Vector3::zero, Vector3::zero);
        // Asked for after the replacement, because a prop at rest may have no body until then.
        if (Rigidbody* body = prop->ownRigidbody()) {
            const Vector3 change = -TargetDirection() * ForceScale(TargetDistance()) + Vector3::up * dragVerticalSpeedComponent;
            body->AddForceAtPosition(change, target.point, ForceMode::VelocityChange);
        }
        return;
    }
    if (auto* human = held->GetComponent<Human>()) {
        GameObject* ragdoll = nullptr;
        human->ReplaceOnRagdoll(true, ragdoll, false);
        // A null ragdoll leaves nothing to pull, and Push itself ignores a missing body.
        if (ragdoll) Push(ragdoll->GetComponentInChildren<Rigidbody>(), kPersonPull, kPersonPull, Vector3::zero);
        return;
    }
    if (auto* npc = held->GetComponent<Enemy::HumanoidStatusNPC>()) {
        if (!npc->Ragdollable) return;
        if (Enemy::BaseNPC* root = npc->BaseNPC.Get()) {
            Enemy::BaseControllerNPC* controller = nullptr;
            root->ChangeController(Enemy::BaseNPC::NPCControllerType::Smart, controller);
            if (auto* smart = dynamic_cast<Enemy::SmartHumanoidController*>(controller)) {
                // The character is given the player as its target before it turns into a ragdoll,
                // while its controller can still be reached from here.
                smart->AddTarget(player.Get(), false);
                smart->InitBackToDummyLogic();
            }
        }
        GameObject* ragdoll = nullptr;
        npc->ReplaceOnRagdoll(true, ragdoll);
        // The hips are fetched after the replacement, since they belong to the ragdoll it creates.
        Transform* hips = npc->GetRagdollHips();
        Push(hips ? hips->GetComponent<Rigidbody>() : nullptr, kPersonPull, kPersonPull, Vector3::zero);
        return;
    }
    // A body outside this layer falls through to the last case, where the search includes the
    // object itself as well as its parents.
    if (auto* own = held->GetComponent<Rigidbody>(); own && held->layer() == SmallDynamicLH) {
        PullSmallDynamic(own);
        return;
    }
    if (auto* body = held->GetComponentInParent<Rigidbody>()) PullVehicle(body);
}

void AnimationController::PullSmallDynamic(Rigidbody* hitBody) {
    Transform* hips = hitBody->transform();
    // Climbs from the hit bone until the hips, the root or the depth limit. If what it stops at
    // has no rigidbody, the hit body is pushed instead.
    for (int i = 0; i < kHipsSearchDepth && hips->name() != "hips" && hips->parent(); ++i) hips = hips->parent();
    const Vector3 offset = hips->position() - hitBody->position();
    Rigidbody* pushed = hitBody;
    if (auto* hipsBody = hips->GetComponent<Rigidbody>()) {
        auto* wakeUper = hips->GetComponentInChildren<Enemy::RagdollWakeUper>();
        if (wakeUper && wakeUper->CurrentState != Enemy::RagdollState::Ragdolled) wakeUper->SetRagdollWakeUpStatus(false);
        pushed = hipsBody;
    }
    Push(pushed, kPersonPull, kPersonPull, offset);
}

void AnimationController::PullVehicle(Rigidbody* body) {
    GameObject* vehicle = body->gameObject();
    if (auto* car = vehicle->GetComponent<Vehicle::DrivableCar>()) {
        for (const Ref<WheelCollider>& wheel : car->wheels) {
            // A braked wheel would hold the car against the pull.
            if (wheel) wheel->SetBrakeTorque(0.0f);
        }
    }
    if (auto* motorcycle = vehicle->GetComponent<Vehicle::DrivableMotorcycle>(); motorcycle && motorcycle->DummyDriver) {
        // With its constraints lifted the motorcycle is free to tip over, and the driver is thrown
        // off before the pull is applied.
        body->SetConstraints(RigidbodyConstraints::None);
        motorcycle->DummyDriver->DropRagdoll(player.Get(), body->transform()->up(), false, false, 0.0f);
    }
    // At distance 10 this is a pull of 8 times 1.5, so 12, with the plain vertical part as lift.
    // Applied away from the centre, it also turns the vehicle.
    Push(body, kVehiclePull, kVehicleLift, movingTargetOffset);
}

}  // namespace Game::Character::CharacterController
