/*
 * Carries the body over low obstacles and up walls. A vault starts in CheckObstacle, which picks
 * the obstacle, the speed and a deadline; the clip's events then switch gravity and the collider
 * off and on, and ObstacleMotion moves the body in between. Climbing starts when the sensors see a
 * wall while the body is in the air. From then on it lives on two shared values, _hasWall from the
 * sensors and WallNormal from the contacts, so a jump off the wall needs FaceTheWall to have run
 * first. Grabbing a wall also resets the rope's stage and puts the rope away.
 */
#include "camera/camera_manager.h"
#include "camera/tweener.h"
#include "combat/weapon_controller.h"
#include "hero/animation_controller.h"
#include "hero/climbing_sensors.h"
#include "hero/player.h"
#include "hero/rope.h"

#include <limits>

using namespace engine;

namespace Game::Character::CharacterController {

namespace {

// How far ahead and how high a vault looks.
constexpr float kVaultReach = 3.0f;
constexpr float kVaultHeight = 3.0f;
constexpr float kVaultTurnTime = 0.3f;
// The body lands this far above the obstacle's top.
constexpr float kVaultClearance = 0.1f;
constexpr float kPullUpTime = 0.2f;
// A pull-up ends this far beyond the upper sensor, over the edge.
constexpr float kPullUpReach = 1.0f / 1.5f;
// Two contacts agreeing less than this (about 37 degrees apart) are an edge or a corner.
constexpr float kSameWallDot = 0.8f;

// The yaw that turns the body's forward against `normal`, upright.
Quaternion FacingAgainst(Vector3 normal) {
    // A normal of (1, 0, 0) gives Atan2(-1, 0), a yaw of -90 degrees, so the body looks along -x
    // into the wall. The normal's y is ignored, which keeps the body upright on a leaning wall.
    return Quaternion::Euler(0.0f, Mathf::Atan2(-normal.x, -normal.z) * Mathf::Rad2Deg, 0.0f);
}

}  // namespace

void AnimationController::DescribeClimbing(TypeBuilder<AnimationController>& t) {
    t.Field("ObstaclesLayerMask", &AnimationController::ObstaclesLayerMask);
    t.Field("EnableClimbWalls", &AnimationController::EnableClimbWalls);
    t.Field("ClimbingForwardSpeed", &AnimationController::ClimbingForwardSpeed);
    t.Field("JumpOffTheWallForce", &AnimationController::JumpOffTheWallForce);
    t.Field("climbDotParameter", &AnimationController::climbDotParameter);
    // Called by the vault clips' events.
    t.Method("ClimbStart", &AnimationController::ClimbStart);
    t.Method("ClimbEnd", &AnimationController::ClimbEnd);
}

// --- vaulting ---

bool AnimationController::CanClimb() const {
    const bool state =
        animState == AnimState::Move || animState == AnimState::MoveAim || animState == AnimState::GetInOutVehicle;
    return input.jump && state && !ropeIsActive && animOnGround;
}

void AnimationController::CheckObstacle() {
    // A vault past its deadline is closed first, because CanClimb refuses a new one while the
    // state is still Obstacle.
    EndStuckVault();
    if (!CanClimb()) return;
    obstacle = ObstacleHelper::FindObstacle(transform()->position(), transform()->forward(), kVaultReach, kVaultHeight,
                                            ObstaclesLayerMask);
    const bool low = obstacle.Type == ObstacleType::ObstacleLow;
    if (!low && obstacle.Type != ObstacleType::ObstacleMedium) return;

    climbTrigger = true;
    animState = AnimState::Obstacle;
    // The body stays where it is until the clip's event calls ClimbStart; ObstacleMotion waits for
    // this flag.
    startClimbEvent = false;
    climbVelocity = low ? advancedSettings.climbVelocityLow : advancedSettings.climbVelocityMedium;
    climbTriggerHash = low ? ClimbLowHash : ClimbMediumHash;
    // The deadline needs climbTriggerHash, set just above, since the clip is looked up by it.
    vaultEndTime = Time::time() + VaultClipLength() + kVaultTimeOutMargin;
    if (Tweener* tweener = Tweener::Instance()) {
        tweener->RotateTo(transform(), FacingAgainst(obstacle.WallNormal), kVaultTurnTime, nullptr);
    }
}

// Gives the playing time of the chosen vault state, or zero when there is no controller or no such
// state. With zero, the margin alone is the time the vault may take.
float AnimationController::VaultClipLength() const {
    const RuntimeAnimatorController* controller = MainAnimator ? MainAnimator->runtimeAnimatorController() : nullptr;
    if (!controller) return 0.0f;
    // The vault states carry the names of their triggers.
    const AnimatorControllerLayer& layer = controller->layers()[BaseLayer];
    const auto found = layer.stateByHash.find(climbTriggerHash);
    if (found == layer.stateByHash.end()) return 0.0f;
    const AnimatorState& state = layer.states[static_cast<std::size_t>(found->second)];
    // A clip of 1.2 seconds played at speed 1.5 lasts 0.8 seconds. A speed of zero or less cannot
    // divide, so the plain length is used.
    return state.speed > 0.0f ? state.clip.length() / state.speed : state.clip.length();
}

void AnimationController::EndStuckVault() {
    if (animState == AnimState::Obstacle && Time::time() >= vaultEndTime) ClimbEnd();
}

void AnimationController::ClimbStart() {
    startClimbEvent = true;
    if (rbody) rbody->SetUseGravity(false);
    // With the collider on, the obstacle would block the path that ObstacleMotion takes to its
    // top.
    if (coll) coll->SetEnabled(false);
}

// Undoes ClimbStart and leaves the Obstacle state. Both the clip's event and the deadline come
// here, so it must also work when ClimbStart has not run.
void AnimationController::ClimbEnd() {
    startClimbEvent = false;
    animState = defAnimState;
    if (rbody) rbody->SetUseGravity(true);
    if (coll) coll->SetEnabled(true);
}

void AnimationController::ObstacleMotion() {
    EndStuckVault();
    if (animState != AnimState::Obstacle || !startClimbEvent) return;
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    const Vector3 target = obstacle.WallPoint + Vector3::up * kVaultClearance;
    // climbVelocity scales the smoothing time, so a larger value makes a slower vault: 10 at a
    // step of 0.02 seconds smooths over about 0.2 seconds. obstacleVelocity carries the speed from
    // one step to the next.
    transform()->SetPosition(Vector3::SmoothDamp(transform()->position(), target, obstacleVelocity, dt * climbVelocity,
                                                 std::numeric_limits<float>::infinity(), dt));
}

// --- wall climbing ---

void AnimationController::WallClimbCheck() {
    // On the ground the wall is dropped without asking the sensors, which also puts the camera
    // back to its default mode.
    if (animOnGround) {
        SethasWall(false);
    } else {
        ClimbingSensorStep();
    }
    if (animState != AnimState::WallClimb) return;
    // Without a normal there is no direction to jump in, so the climb goes on until a contact has
    // supplied one.
    if (input.jump && !IsZero(WallNormal)) {
        JumpOffTheWall();
        return;
    }
    if (animOnGround || !_hasWall) animState = AnimState::Move;
}

void AnimationController::ClimbingSensorStep() {
    bool climbToTop = false;
    if (climbingSensors) {
        const ClimbingSensors::Result seen = climbingSensors->CheckWall();
        SethasWall(seen.hasWall);
        climbToTop = seen.climbToTop;
    }
    if (!rbody) return;

    // Jumping up along a wall is not climbing it: the hands stay free for a punch.
    if (input.jump && _hasWall && rbody->velocity().y > 0.0f) {
        if (player && player->weaponController) player->weaponController->HoldFists();
        return;
    }

    if (climbToTop && animState == AnimState::WallClimb && !tweening) {
        tweening = true;
        Transform* bodyTransform = rbody->transform();
        // The target is given in the body's own space and turned into world space below, so
        // "beyond the edge" follows the way the body faces. climbToTop can be true just when
        // climbingSensors exists.
        const Vector3 over = climbingSensors->TopPoint->localPosition() + Vector3{0.0f, 0.0f, kPullUpReach};
        const Ref<AnimationController> self(this);
        if (Tweener* tweener = Tweener::Instance()) {
            // The tween outlives this call, so its callback checks that the controller is still
            // there before touching the flag.
            tweener->MoveTo(bodyTransform, bodyTransform->TransformPoint(over), kPullUpTime, [self] {
                if (self) self->tweening = false;
            });
        }
        return;
    }

    // FlyStarting is left out because a rope shot begun near a wall has to get through its delay;
    // TakeOff decides there whether to climb instead.
    const bool enter = _hasWall && !animOnGround && !tweening && !input.jump && ropeState != RopeShootState::FlyStarting;
    if (!enter) return;
    animState = AnimState::WallClimb;
    ropeState = RopeShootState::Default;
    rbody->SetUseGravity(false);
    strafeAmount = input.inputMove.x;
    forwardAmount = input.inputMove.y;
    if (rope && rope->RopeEnabled()) rope->Disable();
}

void AnimationController::SethasWall(bool value) {
    // The camera mode is set on a change alone, so calling this with the same value in step after
    // step leaves the camera untouched.
    if (value != _hasWall) {
        CameraManager* cameras = CameraManager::Instance();
        if (CameraMode* mode = cameras ? cameras->GetCurrentCameraMode() : nullptr) {
            mode->SetCameraConfigMode(value ? "WallClimb" : "Default");
        }
    }
    _hasWall = value;
}

bool AnimationController::IsClimbAngle(Vector3 normal) const {
    // For a unit normal this is the size of its y: 0 for an upright wall, 1 for a floor or a
    // ceiling. With a limit of 0.5, a normal 70 degrees from up scores 0.34 and passes, while one
    // at 45 degrees scores 0.71 and fails.
    return Mathf::Abs(Vector3::Dot(Vector3::up, normal)) < climbDotParameter;
}

void AnimationController::FaceTheWall(const Collision& collision) {
    if (animState != AnimState::WallClimb) return;
    WallNormal = Vector3::zero;
    reverseTurn = false;
    for (const ContactPoint& contact : collision.contacts) {
        // The test comes before the contact is added, so it compares with the earlier ones; the
        // first contact cannot mark an edge. Once set, the mark stays for the rest of the list.
        if (!reverseTurn) reverseTurn = !IsZero(WallNormal) && Vector3::Dot(WallNormal, contact.normal) < kSameWallDot;
        if (IsClimbAngle(contact.normal)) WallNormal += contact.normal;
    }
    if (IsZero(WallNormal) || !_hasWall || !rbody) return;
    WallNormal = WallNormal.normalized();
    rbody->transform()->SetRotation(FacingAgainst(WallNormal));
}

void AnimationController::ClimbingMotion() {
    Transform* bodyTransform = rbody->transform();
    // The climbing clip's own velocity moves the body up and sideways. Its forward part is
    // replaced by a steady push into the wall, which keeps the contacts that FaceTheWall reads.
    // Needs both rbody and MainAnimator.
    Vector3 local = bodyTransform->InverseTransformDirection(MainAnimator->velocity());
    // On an edge or in a corner the body is not pushed on, or it would be turned round it.
    local.z = reverseTurn ? 0.0f : ClimbingForwardSpeed;
    rbody->SetVelocity(bodyTransform->TransformDirection(local));
}

void AnimationController::JumpOffTheWall() {
    animState = defAnimState;
    if (climbingSensors) climbingSensors->DisableSensorsForJumpOffTheWall();
    if (rbody) rbody->AddForce(WallNormal * JumpOffTheWallForce, ForceMode::Impulse);
}

}  // namespace Game::Character::CharacterController
