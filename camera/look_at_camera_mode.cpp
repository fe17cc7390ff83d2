/*
 * Drives the camera's aim through one shared timer. Aim records the start and goal and starts the
 * countdown; PostUpdate counts it down each frame, adjusts the view and raises the finish event.
 * FixedStepUpdate and the public look-at calls both go through Aim, and the scripted flag tells
 * them apart, so following a target raises no event.
 */
#include "camera/look_at_camera_mode.h"

#include "camera/interpolation.h"
#include "camera/look_at_config.h"
#include "platform/physics.h"

#include <algorithm>
#include <limits>

using namespace engine;

ENGINE_TYPE(LookAtCameraMode, CameraMode)

namespace {

// Where the camera looks when its forward ray hits nothing.
constexpr float kFreeLookDistance = 100;
// The target-following aim is renewed every physics step with this short turn.
constexpr float kFollowTimeout = 0.1f;

}  // namespace

void LookAtCameraMode::Init() {
    CameraMode::Init();
    // The base class is named because this class's own LookAt overloads hide the one-argument
    // version.
    CameraMode::LookAt(cameraTarget);
    config = GetComponent<LookAtConfig>();
    targetTimeoutMax = 1;
    targetTimeout = -1;
    scripted = false;
}

void LookAtCameraMode::OnActivate() {
    const Transform* camera = cameraTransform();
    RaycastHit hit;
    cameraTarget = Physics::Raycast(camera->position(), camera->forward(), hit)
                       ? hit.point
                       : camera->position() + camera->forward() * kFreeLookDistance;
    targetDistance = Vector3::Distance(camera->position(), cameraTarget);
}

void LookAtCameraMode::FixedStepUpdate() {
    // A scripted look-at runs to its end: re-aiming now would cut it short and lose its report.
    if (!Target || IsLookingAt()) return;
    Aim(cameraTransform()->position(), Target->position() + Vector3::up, kFollowTimeout);
}

void LookAtCameraMode::LookAt(Vector3 point, float timeout) { LookAt(cameraTransform()->position(), point, timeout); }

void LookAtCameraMode::LookAt(Vector3 from, Vector3 point, float timeout) {
    Aim(from, point, timeout);
    // Set after Aim, which clears the flag.
    scripted = true;
}

void LookAtCameraMode::LookFrom(Vector3 from, float timeout) { LookAt(from, cameraTarget, timeout); }

// `from` only fixes the direction of newRot; the camera is not moved. Calling this during a
// scripted look-at replaces it, and the replaced one raises no event of its own.
void LookAtCameraMode::Aim(Vector3 from, Vector3 point, float timeout) {
    oldTarget = cameraTarget;
    newTarget = point;
    oldRot = cameraTransform()->rotation();
    newRot = Quaternion::LookRotation(point - from);
    // A negative timeout would read as idle and never report; as 0 it ends in the first PostUpdate
    // with time elapsed.
    targetTimeoutMax = targetTimeout = std::max(timeout, 0.0f);
    scripted = false;
}

void LookAtCameraMode::PostUpdate() {
    ViewCamera->fieldOfView = config->GetFloat("FOV");
    if (targetTimeout < 0) return;
    const float dt = Time::deltaTime();
    targetTimeout -= dt;
    // With a zero duration the division is skipped and t is 1. Otherwise a timeout of 2 with 1.5
    // left gives t = 0.25.
    const float t = targetTimeoutMax < std::numeric_limits<float>::min() ? 1.0f : 1.0f - targetTimeout / targetTimeoutMax;
    if (config->GetBool("InterpolateTarget")) {
        cameraTarget = Vector3::Lerp(oldTarget, newTarget, 2 * dt);
        CameraMode::LookAt(cameraTarget);
    } else {
        const Quaternion goal = Quaternion::Slerp(oldRot, newRot, Interpolation::LerpS(0.0f, 1.0f, t));
        cameraTransform()->SetRotation(Quaternion::Slerp(cameraTransform()->rotation(), goal, dt));
    }
    if (targetTimeout < 0 && scripted) {
        // Cleared before the event, so a subscriber that starts another look-at from its callback
        // keeps its new flag.
        scripted = false;
        finishedCallback.Raise();
    }
}
