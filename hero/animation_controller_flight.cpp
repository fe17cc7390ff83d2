/*
 * Runs two ways of staying in the air: super flight, which steers a body without gravity along the
 * camera or its own nose, and gliding, which drifts forward while it falls. ManageSuperFlight
 * compares the player's wish with IsSuperFlying and starts or stops the flight on a difference; a
 * glide is ended before the flight begins. FlightMovement then does the step: it works out the
 * turn, limits it near ground, water and walls, sets the rotation and last the velocity. Wall
 * contact reaches it through collisionNormal, which the contact methods set and clear. What a
 * flight takes, such as drag and invulnerability, is given back when it stops.
 */
#include "hero/animation_controller.h"

#include "camera/camera_manager.h"
#include "hero/player.h"

using namespace engine;

namespace Game::Character::CharacterController {

namespace {

// The stick counts as pushed from this far out.
constexpr float kStickDeadZone = 0.1f;
// The glide ray starts this far above the feet.
constexpr float kGlideRayLift = 0.1f;
// Backward and sideways flight go at half the forward speed.
constexpr float kSlowFlightShare = 0.5f;
// How fast a flight in water settles at the surface.
constexpr float kWaterSurfaceLerp = 2.0f;
// A smoothed turn takes this share of the look angle per second.
constexpr float kSmoothTurnRate = 10.0f;
// Flight drag: released, the body coasts to a stop.
constexpr float kFlightDrag = 1.0f;
constexpr Vector3 kVerticalCapsuleCenter{0.0f, 1.0f, 0.0f};
constexpr Vector3 kHorizontalCapsuleCenter{0.0f, 0.55f, 0.0f};
// Axis numbers of the capsule collider, where 1 is its local y and 2 its local z.
constexpr int kCapsuleAlongUp = 1;
constexpr int kCapsuleAlongForward = 2;

// A scene without a fly camera keeps the camera it has.
bool StickPushed(Vector3 stick) {
    // The axes are tested one by one, not by the stick's length: (0.08, 0.08) counts as released,
    // (0.1, 0) as pushed. The z part plays no role.
    return Mathf::Abs(stick.y) >= kStickDeadZone || Mathf::Abs(stick.x) >= kStickDeadZone;
}

}  // namespace

void AnimationController::DescribeFlight(TypeBuilder<AnimationController>& t) {
    t.Field("superheroAirSpeed", &AnimationController::superheroAirSpeed);
    t.Field("superheroFastAirSpeed", &AnimationController::superheroFastAirSpeed);
    t.Field("fallToGlideSpeed", &AnimationController::fallToGlideSpeed);
    t.Field("MinHeightForGlide", &AnimationController::MinHeightForGlide);
    t.Field("UseSuperFly", &AnimationController::UseSuperFly);
    t.Field("SuperFlyDefaultSpeed", &AnimationController::SuperFlyDefaultSpeed);
    t.Field("SuperFlySpeed", &AnimationController::SuperFlySpeed);
    t.Field("SuperFlyBackwardsSpeed", &AnimationController::SuperFlyBackwardsSpeed);
    t.Field("SuperFlyStrafeSpeed", &AnimationController::SuperFlyStrafeSpeed);
    t.Field("SuperFlyDefaultSprintSpeed", &AnimationController::SuperFlyDefaultSprintSpeed);
    t.Field("SuperFlySprintSpeed", &AnimationController::SuperFlySprintSpeed);
    t.Field("FlyRotationLerpMult", &AnimationController::FlyRotationLerpMult);
    t.Field("MaxAngleNearTheGround", &AnimationController::MaxAngleNearTheGround);
    t.Field("RDCollInvulOnFly", &AnimationController::RDCollInvulOnFly);
    t.Field("RDExpInvulOnFly", &AnimationController::RDExpInvulOnFly);
    t.Field("UseRopeWhileFlying", &AnimationController::UseRopeWhileFlying);
    t.Field("FlyInputs", &AnimationController::FlyInputs);
    t.Field("FlyInputsCD", &AnimationController::FlyInputsCD);
    t.Field("KeepFlyingAfterRagdoll", &AnimationController::KeepFlyingAfterRagdoll);
    t.Field("MaxHigh", &AnimationController::MaxHigh);
    t.Field("OverHighDamagePerTic", &AnimationController::OverHighDamagePerTic);
}

void AnimationController::UpdateFlightSpeeds(float multiplier) {
    // Stat data without the multiplier flies at the base speeds.
    const float m = multiplier > 0.0f ? multiplier : 1.0f;
    // With a base speed of 20 and a multiplier of 1.5 the body flies forward at 30, and backward
    // and sideways at 15. The results are written from the default speeds, so repeated calls do
    // not multiply up.
    SuperFlySpeed = SuperFlyDefaultSpeed * m;
    SuperFlyBackwardsSpeed = SuperFlyDefaultSpeed * m * kSlowFlightShare;
    SuperFlyStrafeSpeed = SuperFlyDefaultSpeed * m * kSlowFlightShare;
    SuperFlySprintSpeed = SuperFlyDefaultSprintSpeed * m;
}

// --- switching flight on and off ---

void AnimationController::ManageSuperFlight() {
    if (!UseSuperFly || !player) return;
    const bool wanted = player->IsFlying();
    // The glide goes first so that its camera and its flag are cleared before the flight takes
    // over the body.
    if (wanted && _gliding) SetGliding(false);
    // Acting on the difference alone makes this fit to run in step after step: start and stop
    // happen once per change.
    if (wanted && !IsSuperFlying) {
        StartSuperFlying();
    } else if (!wanted && IsSuperFlying) {
        StopSuperFlying();
    }
}

bool AnimationController::CanStartSuperFly() const { return animState != AnimState::WallClimb && !ropeIsActive; }

void AnimationController::StartSuperFlying() {
    if (rbody) rbody->SetDrag(kFlightDrag);
    // One level per option and flight, however often the flight is started.
    if (player && RDCollInvulOnFly && !collisionInvulTaken) {
        // The flag records that this flight holds a level, and the release methods look at the
        // flag, not at the option. An option changed in mid-flight therefore cannot give back a
        // level that was not taken.
        player->SetRDCollInvul(true);
        collisionInvulTaken = true;
    }
    if (player && RDExpInvulOnFly && !explosionInvulTaken) {
        player->SetRDExpInvul(true);
        explosionInvulTaken = true;
    }
    FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
    IsSuperFlying = true;
    StartSuperFlyEvent.Raise();
}

void AnimationController::StopSuperFlying() {
    if (rbody) rbody->SetDrag(defaultDrag);
    // Besides forgetting the wall, this makes the first step of the next flight count as near a
    // wall.
    ResetCollisionNormal();
    ReleaseCollisionInvul();
    ReleaseExplosionInvul();
    FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
    IsSuperFlying = false;
    StopSuperFlyEvent.Raise();
    // Keeps the heading and drops pitch and roll: angles of (40, 90, 10) become (0, 90, 0).
    const Quaternion upright = Quaternion::Euler(0.0f, transform()->eulerAngles().y, 0.0f);
    transform()->SetRotation(upright);
    // The rigidbody holds a rotation of its own, so it is levelled as well; otherwise physics
    // could bring the old tilt back.
    if (rbody) rbody->SetRotation(Quaternion::Euler(0.0f, rbody->rotation().eulerAngles().y, 0.0f));
    SetCapsuleToVertical();
}

// Returns the invulnerability and drops the flying flag, without touching drag, buttons, rotation
// or capsule and without raising the stop event. ResetDrag covers the drag for callers that need
// it.
void AnimationController::ClearSuperFlying() {
    ReleaseCollisionInvul();
    ReleaseExplosionInvul();
    IsSuperFlying = false;
}

void AnimationController::ReleaseCollisionInvul() {
    if (!collisionInvulTaken) return;
    // Cleared before the player is told, so a second release, for instance from switching the
    // option off and then landing, gives nothing back twice.
    collisionInvulTaken = false;
    if (player) player->SetRDCollInvul(false);
}

void AnimationController::ReleaseExplosionInvul() {
    if (!explosionInvulTaken) return;
    explosionInvulTaken = false;
    if (player) player->SetRDExpInvul(false);
}

// Switched on mid-flight the option takes nothing, so the flight's end gives nothing back.
void AnimationController::SetCollisionInvulStatus(bool on) {
    RDCollInvulOnFly = on;
    if (!on) ReleaseCollisionInvul();
}

void AnimationController::SetExplosionInvulStatus(bool on) {
    RDExpInvulOnFly = on;
    if (!on) ReleaseExplosionInvul();
}

void AnimationController::ResetDrag() {
    if (rbody) rbody->SetDrag(defaultDrag);
}

void AnimationController::ResetCollisionNormal() {
    collisionNormal = Vector3::zero;
    resetNearWalls = true;
}

// --- fly buttons ---

float AnimationController::SwitchButtonsState(std::vector<Ref<GameObject>>& buttons, float start, float cooldown) {
    const float now = Time::time();
    // With a start of 10 and a cooldown of 2, a call at 11 changes nothing and returns 10, while a
    // call at 12 flips the buttons and returns 12. The caller has to store the result, or the
    // cooldown would not begin.
    if (now < start + cooldown) return start;
    for (Ref<GameObject>& button : buttons) {
        // Each button is flipped from its own state, so a list with shown and hidden buttons swaps
        // one set for the other.
        if (button) button->SetActive(!button->activeSelf());
    }
    return now;
}

void AnimationController::AutoResetButtonsState(std::vector<Ref<GameObject>>& buttons, float start, float cooldown) {
    // The first button speaks for the list: if it is shown, or is missing, the others are left as
    // they are.
    if (buttons.empty() || !buttons.front() || buttons.front()->activeSelf()) return;
    if (Time::time() < start + cooldown) return;
    for (Ref<GameObject>& button : buttons) {
        if (button) button->SetActive(true);
    }
}

// --- capsule ---

void AnimationController::SetCapsuleToVertical() {
    // A capsule that already stands keeps its centre, even one that differs from the constant
    // here.
    if (!capsule || capsule->direction() == kCapsuleAlongUp) return;
    capsule->SetDirection(kCapsuleAlongUp);
    capsule->SetCenter(kVerticalCapsuleCenter);
}

void AnimationController::SetCapsuleToHorizontal() {
    if (!capsule) return;
    capsule->SetDirection(kCapsuleAlongForward);
    capsule->SetCenter(kHorizontalCapsuleCenter);
}

// --- gliding ---

bool AnimationController::EnoughHeightForGlide() {
    // The height matters for starting a glide. One under way stays allowed however low it gets,
    // and is ended elsewhere through SetGliding(false).
    if (_gliding) return true;
    // Triggers are no ground to land on.
    const Vector3 origin = transform()->position() + Vector3::up * kGlideRayLift;
    return !Physics::Raycast(origin, Vector3::down, MinHeightForGlide, advancedSettings.GroundLayerMask,
                             QueryTriggerInteraction::Ignore);
}

// Switching on may be repeated: the camera changes on the first call, and the later ones renew the
// velocity. Switching off acts once, so the camera is not reset for a body that was not gliding.
void AnimationController::SetGliding(bool on) {
    if (!on) {
        if (!_gliding) return;
        SwitchToStartCamera();
        flyCameraEnabled = false;
        _gliding = false;
        return;
    }
    if (!_gliding) {
        SwitchToFlyCamera(false);
        flyCameraEnabled = true;
        _gliding = true;
    }
    // The glide drifts forward and steers with the stick; the fall is left to gravity.
    Vector3 forward = rbody ? rbody->rotation() * Vector3::forward : transform()->forward();
    forward.y = 0.0f;
    // The sideways parts are cleared before the drift is added, or repeated calls would pile up
    // speed. y keeps its value because nothing below adds to it. Facing +z with an air speed of 5,
    // a fast speed of 3 and the stick fully right, the result is (3, y, 5).
    velocity.x = 0.0f;
    velocity.z = 0.0f;
    velocity += forward.normalized() * superheroAirSpeed +
                Vector3(input.camMove.x * superheroFastAirSpeed, 0.0f, input.camMove.z * superheroFastAirSpeed);
}

// --- contacts ---

void AnimationController::FlightContactBegin(const Collision& collision) {
    if (!IsSuperFlying || !collision.gameObject) return;
    const int layer = collision.gameObject->layer();
    // The direction of the collision's impulse stands in for the wall's normal; FlightMovement
    // slides along the plane it describes.
    if (layer == ComplexObjectsLH || layer == SimpleObjectsLH) collisionNormal = collision.impulse.normalized();
}

void AnimationController::FlightContactEnd(const Collision& collision) {
    // Unlike the begin, this does not ask whether the body flies, so a contact that ends after the
    // flight still clears the normal.
    if (!collision.gameObject) return;
    const int layer = collision.gameObject->layer();
    if (layer == ComplexObjectsLH || layer == SimpleObjectsLH) collisionNormal = Vector3::zero;
}

// --- the flight step ---

Vector3 AnimationController::FlightTurnTarget(Vector3 lookInBody) const {
    // At a step of 0.02 seconds the share is 0.2, so a look 30 degrees to the side turns the body
    // by 6 degrees in this step. Without smoothing the whole angle is taken at once.
    const float smoothing = input.smoothAimRotation ? Time::deltaTime() * kSmoothTurnRate : 1.0f;
    Quaternion wish = Quaternion::identity;
    if (input.sprint) {
        const float pitch = Mathf::Atan2(lookInBody.y, lookInBody.z) * Mathf::Rad2Deg * smoothing;
        // A look of (0, 1, 1) is 45 degrees upward. The sign is turned because a positive x angle
        // lowers the nose.
        wish = Quaternion::Euler(-pitch, 0.0f, 0.0f);
    } else if (StickPushed(input.inputMove) || isAiming) {
        const float yaw = Mathf::Atan2(lookInBody.x, lookInBody.z) * Mathf::Rad2Deg * smoothing;
        wish = Quaternion::Euler(0.0f, yaw, 0.0f);
    }
    // The wish is relative to the body, so it is applied after the current rotation. With no
    // stick, aim or sprint it is the identity and the body keeps its direction.
    return (transform()->rotation() * wish).eulerAngles();
}

void AnimationController::FlightMovement(Vector3 lookInBody) {
    if (!rbody) return;
    const float dt = Time::deltaTime();
    rbody->SetUseGravity(false);
    flyNearWalls = !IsZero(collisionNormal);
    // A one-time mark: for this step the pitch and yaw worked out below are not taken into the
    // sprint's rotation. With a zero normal the sliding test fails too, so the direction of flight
    // is unchanged.
    if (resetNearWalls) {
        resetNearWalls = false;
        flyNearWalls = true;
    }
    Vector3 c = cameraTransform ? cameraTransform->forward() : Vector3::forward;
    const Vector3 camRight = cameraTransform ? cameraTransform->right() : Vector3::right;

    const Vector3 target = FlightTurnTarget(lookInBody);
    float ex = target.x;
    const float ey = target.y;
    const ::SurfaceSensor* sensor = SurfaceSensor.Get();
    const bool inWater = sensor && sensor->InWater();
    const bool nearSurface = animOnGround || inWater || (sensor && sensor->AboveWater());
    if (nearSurface) {
        // Read in 0..360, so a nose raised above the horizon is flattened as well.
        ex = Mathf::Min(ex, MaxAngleNearTheGround);
        // Forward flight is kept from driving into the ground or the water. The direction is not
        // stretched back to full length: (0, -0.6, 0.8) becomes (0, 0, 0.8), so a steeper look
        // down flies slower.
        if (c.y < 0.0f && forwardAmount > 0.0f) c.y = 0.0f;
    }
    if (inWater) {
        const Vector3 p = transform()->position();
        // At a step of 0.02 seconds this closes 4 percent of the gap, so a body one unit under the
        // surface rises by 0.04 in the first step and ever more gently after.
        transform()->SetPosition({p.x, Mathf::Lerp(p.y, sensor->CurrWaterSurfaceHeight(), kWaterSurfaceLerp * dt), p.z});
    }

    Quaternion rotation = transform()->rotation();
    if (flyNearWalls) {
        // Into the wall the flight slides along it, and the turn animation plays mirrored.
        turnAnimMult = -1;
        // Against a wall with normal (0, 0, -1), a direction of (0.6, 0, 0.8) loses its z and is
        // stretched to (1, 0, 0), so the slide keeps full speed. A direction leading away from the
        // wall stays as it is.
        if (Vector3::Dot(c, collisionNormal) < 0.0f) c = Vector3::ProjectOnPlane(c, collisionNormal).normalized();
    } else {
        turnAnimMult = 1;
        rotation = Quaternion::Euler(ex, ey, 0.0f);
    }

    float speed = 0.0f;
    float strafeSpeed = 0.0f;
    if (input.sprint) {
        speed = SuperFlySprintSpeed;
        transform()->SetRotation(rotation);
        SetCapsuleToHorizontal();
    } else {
        speed = forwardAmount < 0.0f ? SuperFlyBackwardsSpeed : SuperFlySpeed;
        strafeSpeed = SuperFlyStrafeSpeed;
        const Quaternion upright = Quaternion::Euler(0.0f, ey, 0.0f);
        // Outside a sprint the body levels out bit by bit and takes the yaw alone; the pitch limit
        // above has no effect here. With a rate of 5 and a step of 0.02 seconds it covers a tenth
        // of the way.
        transform()->SetRotation(Quaternion::Lerp(transform()->rotation(), upright, dt * FlyRotationLerpMult));
        SetCapsuleToVertical();
    }
    rbody->SetRotation(transform()->rotation());

    // A released stick leaves the body to its drag.
    if (!StickPushed(input.inputMove)) return;
    if (!input.sprint) {
        // forwardAmount carries the sign, and the backward speed is positive, so flying back needs
        // no case of its own.
        rbody->SetVelocity(c * forwardAmount * speed + camRight * strafeAmount * strafeSpeed);
    } else if (nearSurface) {
        // Near a surface the sprint follows the flattened camera direction, not the nose, which
        // may still point down.
        rbody->SetVelocity(c * forwardAmount * speed);
    } else {
        // In the open the sprint goes where the nose points. That works because the rotation was
        // set earlier in this step.
        rbody->SetVelocity(transform()->forward() * forwardAmount * speed);
    }
}

}  // namespace Game::Character::CharacterController
