/*
 * Steers the camera through two angles, rotX and rotY: PostUpdate changes them, converts them to a
 * forward vector and sets the camera's direction from it. The angles are read back from the
 * camera's own forward before a turn is added, so an earlier change of view carries over. Tuning
 * values come from the config component that Init looks up, so Init must run before activation and
 * updates. The dead mode circles cameraTarget, the debug mode flies freely, the first-person mode
 * sits at the target's eye, and the empty mode only aims in Init.
 */
#include "camera/simple_camera_modes.h"

#include "camera/debug.h"
#include "camera/math.h"
#include "camera/simple_mode_configs.h"
#include "input/cursor_locking.h"
#include "platform/input.h"

using namespace engine;

ENGINE_TYPE(DeadCameraMode, CameraMode)
ENGINE_TYPE(DebugCameraMode, CameraMode)
ENGINE_TYPE(EmptyCameraMode, CameraMode)
ENGINE_TYPE(FPSCameraMode, CameraMode)

// ---- Dead ----

void DeadCameraMode::Init() {
    CameraMode::Init();
    LookAt(cameraTarget);
    config = GetComponent<DeadConfig>();
}

void DeadCameraMode::OnActivate() {
    targetDistance = Vector3::Distance(cameraTransform()->position(), cameraTarget);
}

void DeadCameraMode::PostUpdate() {
    ViewCamera->fieldOfView = config->GetFloat("FOV");
    Math::ToSpherical(cameraTransform()->forward(), rotX, rotY);
    // In radians: at the default speed of 0.5 a full circle takes 2 pi / 0.5, about 12.6 seconds.
    angle = config->GetFloat("RotationSpeed") * Time::deltaTime();
    rotX += angle;
    rotY = config->GetFloat("Angle") * Mathf::Pitch2Rad;
    // Without collision the circle keeps the distance it started with.
    if (collision && config->GetBool("Collision")) {
        float collisionTarget = 1.0f, freeDistance = 0.0f;
        collision->ProcessCollision(cameraTarget, GetTargetHeadPos(), cameraTransform()->forward(),
                                    config->GetFloat("Distance"), collisionTarget, freeDistance);
        SmoothCollisionDistance(freeDistance);
    }
    Vector3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    SetCameraForward(forward);
    if (Target) cameraTarget = Target->position() + GetOffsetPos();
    cameraTransform()->SetPosition(cameraTarget - cameraTransform()->forward() * targetDistance);
}

// ---- Debug ----

void DebugCameraMode::Init() {
    CameraMode::Init();
    LookAt(cameraTarget);
    config = GetComponent<DebugConfig>();
}

void DebugCameraMode::OnActivate() {
    if (Target) cameraTarget = Target->position();
    // A zero turn leaves the view alone but loads rotX and rotY from it; without this, PostUpdate
    // would aim by stale angles while the cursor is not locked.
    RotateCamera(0, 0);
}

void DebugCameraMode::RotateCamera(float dx, float dy) {
    Math::ToSpherical(cameraTransform()->forward(), rotX, rotY);
    rotY += config->GetFloat("RotationSpeedY") * dy * 0.01f;
    rotX += config->GetFloat("RotationSpeedX") * dx * 0.01f;
}

void DebugCameraMode::MoveCamera() {
    const Transform* camera = cameraTransform();
    Vector3 direction;
    if (engine::Input::GetKey(KeyCode::W)) direction += camera->forward();
    if (engine::Input::GetKey(KeyCode::S)) direction -= camera->forward();
    if (engine::Input::GetKey(KeyCode::A)) direction -= camera->right();
    if (engine::Input::GetKey(KeyCode::D)) direction += camera->right();
    // Two keys at once move the camera no faster than one. At the default MoveSpeed of 0.5 that is
    // 0.5 * 10 = 5 units a second.
    direction = direction.normalized();
    cameraTransform()->SetPosition(camera->position() + direction * (config->GetFloat("MoveSpeed") * Time::deltaTime() * 10.0f));
}

void DebugCameraMode::PostUpdate() {
    ViewCamera->fieldOfView = config->GetFloat("FOV");
    if (CursorLocking::IsLocked) RotateCamera(engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y"));
    MoveCamera();
    Vector3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    SetCameraForward(forward);
}

// ---- Empty ----

void EmptyCameraMode::Init() {
    CameraMode::Init();
    LookAt(cameraTarget);
    config = GetComponent<EmptyConfig>();
}

// ---- First person ----

Vector3 FPSCameraMode::GetEyePos() const {
    const Vector3 position = Target->position();
    return config && config->IsVector3("TargetOffset") ? position + config->GetVector3("TargetOffset") : position;
}

// Places the camera at the eye before aiming it, since the aim depends on where it stands, then
// reloads the angles from the new view and limits the pitch.
void FPSCameraMode::FaceTarget() {
    cameraTarget = Target->position();
    cameraTransform()->SetPosition(GetEyePos());
    LookAt(GetEyePos() + Target->forward());
    RotateCamera(0, 0);
}

void FPSCameraMode::Init() {
    CameraMode::Init();
    config = GetComponent<FPSConfig>();
    if (!Target) return;
    cameraTarget = Target->position();
    cameraTransform()->SetPosition(GetEyePos());
    if (config->IsFloat("RotationSpeedY")) RotateCamera(0, 0);
}

void FPSCameraMode::SetCameraTarget(Transform* target) {
    if (targetHide && Target && Target.Get() != target) {
        // ShowTarget acts on the current Target, so it must run before the new one is stored.
        // Clearing targetHide lets PostUpdate hide the new target in its turn.
        ShowTarget(true);
        targetHide = false;
    }
    Target = target;
    // Before the first Init the mode has no camera yet; Init places it.
    if (Target && ViewCamera && config) FaceTarget();
}

void FPSCameraMode::OnActivate() {
    if (!Target) return;
    FaceTarget();
    // For this first second PostUpdate keeps the view along the target's forward, and it applies
    // "HideTarget" only after the time has run out.
    activateTimeout = 1.0f;
    targetHide = false;
}

void FPSCameraMode::OnDeactivate() { ShowTarget(true); }

void FPSCameraMode::ShowTarget(bool show) {
    if (Target) ::Debug::SetVisible(Target->gameObject(), show, true);
}

void FPSCameraMode::Reset() { activateTimeout = 0.1f; }

void FPSCameraMode::RotateCamera(float dx, float dy) {
    Math::ToSpherical(cameraTransform()->forward(), rotX, rotY);
    rotY += config->GetFloat("RotationSpeedY") * dy * 0.01f;
    rotX += config->GetFloat("RotationSpeedX") * dx * 0.01f;
    const float pitch = rotY * Mathf::Rad2Pitch;
    // The limits are given as pitch while rotY is in radians, hence the conversion both ways: with
    // the default maximum of 80, a pitch of 95 comes back as 80.
    if (pitch > config->GetFloat("RotationYMax")) rotY = config->GetFloat("RotationYMax") * Mathf::Pitch2Rad;
    if (pitch < config->GetFloat("RotationYMin")) rotY = config->GetFloat("RotationYMin") * Mathf::Pitch2Rad;
}

void FPSCameraMode::PostUpdate() {
    if (disableInput || !InputManager || !Target) return;
    if (activateTimeout < 0.0f) {
        const bool hide = config->GetBool("HideTarget");
        // Visibility is touched only when the setting differs from the current state, not every
        // frame.
        if (hide != targetHide) {
            targetHide = hide;
            ShowTarget(!hide);
        }
    }
    ViewCamera->fieldOfView = config->GetFloat("FOV");
    const ::Input& rotate = InputManager->GetInput(InputType::Rotate);
    if (rotate.Valid) {
        const Vector2 delta = InputManager->GetInput<Vector2>(InputType::Rotate, Vector2::zero);
        RotateCamera(delta.x, delta.y);
    }
    Vector3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    SetCameraForward(forward);
    cameraTransform()->SetPosition(GetEyePos());
    activateTimeout -= Time::deltaTime();
    if (activateTimeout > 0.0f) LookAt(GetEyePos() + Target->forward());
}
