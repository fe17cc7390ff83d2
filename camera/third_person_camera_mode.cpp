#include "camera/third_person_camera_mode.h"

#include "camera/math.h"
#include "camera/third_person_config.h"

#include <cmath>

using namespace engine;

ENGINE_TYPE(ThirdPersonCameraMode, FollowCameraMode)
ENGINE_TYPE(ThirdPersonCameraModeBIG, ThirdPersonCameraMode)

namespace {

// A frame's move longer than this (a teleport) counts as this for the speed.
constexpr float kMaxFrameMove = 5.0f;
// Below this speed the hero counts as standing: no pitch return.
constexpr float kStandingSpeed = 0.1f;
// Recentring ends when both angles are this close to behind the hero.
constexpr float kRecentredAngle = 0.1f;

}  // namespace

void ThirdPersonCameraMode::Describe(TypeBuilder<ThirdPersonCameraMode>& t) {
    t.Field("AutoResetTimeout", &ThirdPersonCameraMode::AutoResetTimeout);
    t.Field("AutoResetSpeed", &ThirdPersonCameraMode::AutoResetSpeed);
    t.Field("AutoReset", &ThirdPersonCameraMode::AutoReset);
}

Config* ThirdPersonCameraMode::FindConfig() const { return GetComponent<ThirdPersonConfig>(); }

Config* ThirdPersonCameraModeBIG::FindConfig() const { return GetComponent<ThirdPersonConfigBIG>(); }

void ThirdPersonCameraMode::Init() {
    FollowCameraMode::Init();
    targetVelocity = 0.0f;
}

void ThirdPersonCameraMode::OnActivate() {
    FollowCameraMode::OnActivate();
    targetVelocity = 0.0f;
}

void ThirdPersonCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    if (FollowsWithoutLag()) targetPos = targetFilter.GetValue();
}

void ThirdPersonCameraMode::FixedStepUpdate() {
    if (!Target) return;
    targetFilter.AddSample(Target->position());
    ProcessCollision(config->GetFloat("Distance"));
    FollowTarget(targetFilter.GetValue());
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

    UpdateLookPoint();

    const float defaultPitch = config->GetFloat("DefaultYRotation");
    if (!rotationInput && targetVelocity > kStandingSpeed) {
        const float t = Mathf::Clamp01(rotationInputTimeout) *
                        Mathf::Clamp01(targetVelocity * config->GetFloat("AutoYRotation") * dt);
        rotY = Mathf::Lerp(rotY * Mathf::Rad2Pitch, defaultPitch, t) * Mathf::Pitch2Rad;
    }

    activateTimeout -= dt;
    if (activateTimeout > 0.0f) {
        rotY = defaultPitch * Mathf::Pitch2Rad;
        rotX = targetYaw();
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
    if (NoteTurnInput(input)) hasRotated = true;
    TurnView(input);
}

Vector3 ThirdPersonCameraMode::Recentre(Vector3 dir) {
    resetTimeout -= Time::deltaTime();
    if (rotationInputTimeout < kTurningWindow) resetTimeout = AutoResetTimeout;
    if (resetTimeout >= 0.0f || !hasRotated) return dir;
    const float yawGoal = targetYaw();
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
