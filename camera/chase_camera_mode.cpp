#include "camera/chase_camera_mode.h"

#include "camera/math.h"
#include "input/controls.h"

using namespace engine;

ENGINE_TYPE(ChaseCameraMode, FollowCameraMode)

namespace {

// "WhenRotateSpeed" is in kilometres per hour of units taken as metres.
constexpr float kKmhPerUnitPerSecond = 3.6f;
// The turn keeps following the travel until the speed falls below this share of "WhenRotateSpeed".
constexpr float kStopFollowingShare = 0.1f;

}  // namespace

void ChaseCameraMode::Init() {
    FollowCameraMode::Init();
    targetVelocity = Vector3::zero;
    velocityFilter.Reset(Vector3::zero);
    velocityFilter.AddSample(Vector3::zero);
}

void ChaseCameraMode::OnActivate() {
    FollowCameraMode::OnActivate();
    targetVelocity = Vector3::zero;
}

void ChaseCameraMode::FixedStepUpdate() {
    if (!Target) return;
    targetFilter.AddSample(Target->position());
    ProcessCollision(config->GetFloat("Distance") + rollbackDistance);
    PhysicsStepExtras();
    FollowTarget(targetFilter.GetValue());
}

void ChaseCameraMode::MeasureVelocity(Vector3 point, float dt) {
    targetVelocity = (point - lastTargetPos) / dt;
    velocityFilter.AddSample(targetVelocity);
}

void ChaseCameraMode::PostUpdate() {
    if (!Target) return;
    const float dt = Time::deltaTime();
    // Only the Reset input comes through the input manager; the stick is read directly, so the
    // camera still follows and turns in a scene without one.
    if (InputManager && InputManager->GetInput<bool>(InputType::Reset, false)) activateTimeout = kResetHold;
    ViewCamera->fieldOfView = config->GetFloat("FOV");

    const Vector2 stick(Controls::GetAxis("Horizontal_R"), Controls::GetAxis("Vertical_R"));
    if (NoteTurnInput(stick)) autoRotSpeed = config->GetFloat("AutoTurnMinSpeed");
    TurnView(stick);

    UpdateLookPoint();

    activateTimeout -= dt;
    if (activateTimeout > 0.0f) {
        rotY = PitchGoal();
        rotX = targetYaw();
    }
    UpdateAutoReset(dt);
    Vector3 dir;
    Math::ToCartesian(rotX, rotY, dir);
    SetCameraForward(dir);
    const float distance = config->GetFloat("Distance");
    rollbackDistance = distance * Mathf::Clamp01(config->GetFloat("SpeedRollback") * FilteredVelocity().magnitude());
    Transform* camera = cameraTransform();
    camera->SetPosition(cameraTarget - camera->forward() * targetDistance);
    AfterPlacing();
}

void ChaseCameraMode::UpdateAutoReset(float dt) {
    if (!config->GetBool("AutoReset")) return;
    resetTimeout -= dt;
    if (rotationInputTimeout < kTurningWindow) resetTimeout = config->GetFloat("AutoResetTimeout");
    if (resetTimeout > 0.0f) {
        autoCameraVelocityTurn = false;
        return;
    }
    resetTimeout = 0.0f;

    const float kmh = targetVelocity.magnitude() * kKmhPerUnitPerSecond;
    const float startSpeed = config->GetFloat("WhenRotateSpeed");
    const float stopSpeed = kStopFollowingShare * startSpeed;
    const float minRate = config->GetFloat("AutoTurnMinSpeed");
    float yawGoal = rotX;
    if (kmh > startSpeed || (autoCameraVelocityTurn && kmh > stopSpeed)) {
        yawGoal = Mathf::Atan2(targetVelocity.x, targetVelocity.z);
        autoCameraVelocityTurn = true;
    } else {
        autoRotSpeed = minRate;  // only the pitch returns
    }
    if (autoCameraVelocityTurn && kmh < stopSpeed) autoCameraVelocityTurn = false;

    Vector3 goal, current;
    Math::ToCartesian(yawGoal, PitchGoal(), goal);
    Math::ToCartesian(rotX, rotY, current);
    const Quaternion turn = Quaternion::FromToRotation(current, goal);
    const float left = Quaternion::Angle(Quaternion::identity, turn);
    // The rate never falls while a turn goes on and grows by at most the acceleration a frame.
    const float low = autoRotSpeed;
    const float high = Mathf::Min(autoRotSpeed * config->GetFloat("AutoTurnAcceleration"),
                                  config->GetFloat("AutoTurnMaxSpeed"));
    autoRotSpeed = left < low ? low : (left > high ? high : left);
    const Quaternion step = Quaternion::RotateTowards(Quaternion::identity, turn, autoRotSpeed * dt);
    // A step of no rotation (nothing left, or no rate yet) starts the rate from the minimum. The
    // step's angle is taken as computed: read back from the rotation, an angle below about 0.16
    // degrees is 0, and at the minimum rate a whole step is that small from 60 frames a second
    // on, so the turn would never speed up.
    if (Mathf::Min(left, autoRotSpeed * dt) < Mathf::Epsilon) autoRotSpeed = minRate;
    Math::ToSpherical(step * current, rotX, rotY);
}
