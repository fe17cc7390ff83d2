#include "camera/third_person_camera_mode.h"

#include "camera/math.h"
#include "camera/third_person_config.h"

#include <cmath>

using namespace engine;

ENGINE_TYPE(ThirdPersonCameraMode, CameraMode)
ENGINE_TYPE(ThirdPersonCameraModeBIG, ThirdPersonCameraMode)

namespace {

// A frame's move longer than this (a teleport) counts as this for the speed.
constexpr float kMaxFrameMove = 5.0f;
// Below this speed the hero counts as standing: no pitch return.
constexpr float kStandingSpeed = 0.1f;
// Turning input within this long keeps the recentring countdown full.
constexpr float kTurningWindow = 0.1f;
// Recentring ends when both angles are this close to behind the hero.
constexpr float kRecentredAngle = 0.1f;
constexpr float kActivateHold = 1.0f;
constexpr float kResetHold = 0.1f;

}  // namespace

void ThirdPersonCameraMode::Describe(TypeBuilder<ThirdPersonCameraMode>& t) {
    t.Field("AutoResetTimeout", &ThirdPersonCameraMode::AutoResetTimeout);
    t.Field("AutoResetSpeed", &ThirdPersonCameraMode::AutoResetSpeed);
    t.Field("AutoReset", &ThirdPersonCameraMode::AutoReset);
    t.Field("LerpFromLastPos", &ThirdPersonCameraMode::LerpFromLastPos);
}

Config* ThirdPersonCameraMode::FindConfig() const { return GetComponent<ThirdPersonConfig>(); }

Config* ThirdPersonCameraModeBIG::FindConfig() const { return GetComponent<ThirdPersonConfigBIG>(); }

void ThirdPersonCameraMode::Init() {
    CameraMode::Init();
    if (Target && LerpFromLastPos) targetPos = Target->position();
    LookAt(cameraTarget);
    config = FindConfig();
    if (Target) {
        lastTargetPos = Target->position();
        // The sample after the reset makes the filter's value the hero position at once; a
        // frame without a physics step would otherwise follow the filter's empty value.
        targetFilter.Reset(lastTargetPos);
        targetFilter.AddSample(lastTargetPos);
    }
    targetVelocity = 0.0f;
    resetTimeout = 0.0f;
}

void ThirdPersonCameraMode::OnActivate() {
    config->SetCameraMode(DefaultConfiguration);
    targetVelocity = 0.0f;
    activateTimeout = kActivateHold;
}

void ThirdPersonCameraMode::Reset() { activateTimeout = kActivateHold; }

void ThirdPersonCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    if (config->GetFloat("Spring") <= 0.0f && config->GetVector2("DeadZone").sqrMagnitude() <= Mathf::Epsilon) {
        targetPos = targetFilter.GetValue();
    }
}

void ThirdPersonCameraMode::FixedStepUpdate() {
    if (!Target) return;
    targetFilter.AddSample(Target->position());
    ProcessCollision();
    FollowTarget(targetFilter.GetValue());
}

void ThirdPersonCameraMode::ProcessCollision() {
    const float wanted = config->GetFloat("Distance");
    if (!collision) {
        // No camera collision in the scene: the way from the head to the look point and the
        // wanted distance are both free, so the answers need no smoothing.
        collisionTargetDist = 1.0f;
        collisionDistance = wanted;
        currCollisionTargetDist = collisionTargetDist;
        targetDistance = collisionDistance;
        return;
    }
    collision->ProcessCollision(targetPos + GetOffsetPos(), GetTargetHeadPos(), cameraTransform()->forward(), wanted,
                                collisionTargetDist, collisionDistance);
    // A camera pulled in close looks nearer the head. A wanted distance of 0 sets no limit.
    if (wanted > 0.0f) collisionTargetDist = Mathf::Min(collisionTargetDist, collisionDistance / wanted);
    SmoothCollisionDistance(collisionDistance);
    const float smoothTime = currCollisionTargetDist > collisionTargetDist ? collision->GetTargetClipSpeed()
                                                                           : collision->GetReturnTargetSpeed();
    currCollisionTargetDist = Math::SmoothDamp(currCollisionTargetDist, collisionTargetDist, collisionTargetVelocity,
                                               smoothTime, Mathf::Infinity, Time::deltaTime());
}

void ThirdPersonCameraMode::FollowTarget(Vector3 filtered) {
    const Vector2 deadZone = config->GetVector2("DeadZone");
    const float spring = config->GetFloat("Spring");
    const float dt = Time::deltaTime();
    if (deadZone.sqrMagnitude() <= Mathf::Epsilon) {
        targetPos = Vector3::SmoothDamp(targetPos, filtered, springVelocity, spring, Mathf::Infinity, dt);
        return;
    }
    // Inside the ellipse the hero moves freely; outside it drags the target point onto the edge.
    const Vector3 delta = filtered - targetPos;
    const float dist = delta.magnitude();
    if (dist <= deadZone.x && dist <= deadZone.y) return;
    const Vector3 dir = delta / dist;
    const Vector3 local = cameraTransform()->InverseTransformDirection(dir);
    const float a = Mathf::Atan2(local.x, local.z);
    const float r = Vector3(Mathf::Sin(a) * deadZone.x, 0.0f, Mathf::Cos(a) * deadZone.y).magnitude();
    if (dist <= r) return;
    const Vector3 goal = targetPos + dir * (dist - r);
    targetPos = Vector3::SmoothDamp(targetPos, goal, springVelocity, spring, Mathf::Infinity, dt);
}

void ThirdPersonCameraMode::PostUpdate() {
    if (disableInput || !InputManager || !Target) return;
    const float dt = Time::deltaTime();
    if (InputManager->GetInput<bool>(InputType::Reset, false)) activateTimeout = kResetHold;
    ViewCamera->fieldOfView = config->GetFloat("FOV");
    if (InputManager->GetInput(InputType::Rotate).Valid) {
        Rotate(InputManager->GetInput<Vector2>(InputType::Rotate, Vector2::zero));
    }

    // Sideways runs swing the camera after the hero, by speed, but not just after a manual turn.
    const float moved = Mathf::Min(Vector3::Distance(targetPos, lastTargetPos), kMaxFrameMove);
    targetVelocity = dt > Mathf::Epsilon ? moved / dt : 0.0f;
    if (InputManager->GetInput(InputType::Move).Valid) {
        const Vector2 move = InputManager->GetInput<Vector2>(InputType::Move, Vector2::zero).normalized();
        rotX += Mathf::Clamp01(rotationInputTimeout) * 0.2f * targetVelocity * config->GetFloat("FollowCoef") *
                Mathf::Sin(Mathf::Atan2(move.x, move.y)) * dt;
    }

    cameraTarget = Vector3::Lerp(targetPos + GetOffsetPos(), GetTargetHeadPos(), 1.0f - currCollisionTargetDist);

    const float defaultPitch = config->GetFloat("DefaultYRotation");
    if (!rotationInput && targetVelocity > kStandingSpeed) {
        const float t = Mathf::Clamp01(rotationInputTimeout) *
                        Mathf::Clamp01(targetVelocity * config->GetFloat("AutoYRotation") * dt);
        rotY = Mathf::Lerp(rotY * Mathf::Rad2Pitch, defaultPitch, t) * Mathf::Pitch2Rad;
    }

    activateTimeout -= dt;
    if (activateTimeout > 0.0f) {
        rotY = defaultPitch * Mathf::Pitch2Rad;
        rotX = heroYaw();
    }
    Vector3 dir;
    Math::ToCartesian(rotX, rotY, dir);
    if (AutoReset) dir = Recentre(dir);
    SetCameraForward(dir);
    Transform* camera = cameraTransform();
    camera->SetPosition(cameraTarget - camera->forward() * targetDistance);
    lastTargetPos = targetPos;
}

void ThirdPersonCameraMode::Rotate(Vector2 input) {
    rotationInput = input.sqrMagnitude() > Mathf::Epsilon;
    rotationInputTimeout += Time::deltaTime();
    if (rotationInput) {
        hasRotated = true;
        rotationInputTimeout = 0.0f;
    }
    // Re-read from the camera: it carries last frame's recentring turn.
    Math::ToSpherical(cameraTransform()->forward(), rotX, rotY);
    rotY += config->GetFloat("RotationSpeedY") * input.y;
    rotX += config->GetFloat("RotationSpeedX") * input.x;
    const float pitch = rotY * Mathf::Rad2Pitch;
    if (pitch > config->GetFloat("RotationYMax")) rotY = config->GetFloat("RotationYMax") * Mathf::Pitch2Rad;
    if (pitch < config->GetFloat("RotationYMin")) rotY = config->GetFloat("RotationYMin") * Mathf::Pitch2Rad;
}

Vector3 ThirdPersonCameraMode::Recentre(Vector3 dir) {
    resetTimeout -= Time::deltaTime();
    if (rotationInputTimeout < kTurningWindow) resetTimeout = AutoResetTimeout;
    if (resetTimeout >= 0.0f || !hasRotated) return dir;
    const float yawGoal = heroYaw();
    const float pitchGoal = config->GetFloat("DefaultYRotation") * Mathf::Pitch2Rad;
    // The yaw difference is wrapped: behind a hero facing about -z the two yaws sit near +pi
    // and -pi, a whole turn apart while the view is already centred.
    if (Mathf::Abs(Mathf::WrapRadians(yawGoal - rotX)) < kRecentredAngle &&
        Mathf::Abs(pitchGoal - rotY) < kRecentredAngle) {
        hasRotated = false;  // this frame still turns
    }
    Vector3 goalDir;
    Math::ToCartesian(yawGoal, pitchGoal, goalDir);
    const Quaternion turn = Quaternion::FromToRotation(dir, goalDir);
    return Quaternion::Slerp(Quaternion::identity, turn, Time::deltaTime() * AutoResetSpeed * 10.0f) * dir;
}

float ThirdPersonCameraMode::heroYaw() const {
    const Vector3 forward = Target->forward();
    return Mathf::Atan2(forward.x, forward.z);
}
