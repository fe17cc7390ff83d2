/*
 * Keeps one camera mode active and carries the view smoothly across a switch. Awake gathers and
 * deactivates the modes near the manager, then SetMode wakes the starting one; each later switch
 * snapshots the camera and raises the transition flag. LateUpdate depends on its order: the mode
 * places the camera, the blend takes that pose as its target and overwrites it, and the effects
 * are laid on the result.
 */
#include "camera/camera_manager.h"

#include "camera/effect_manager.h"
#include "camera/math.h"
#include "input/input_manager.h"

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace engine;

ENGINE_TYPE(CameraManager, Behaviour)

namespace {

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

}  // namespace

// ---- The switch blend ----

CameraTransform::CameraTransform(const Camera& camera)
    : pos(camera.transform()->position()), rot(camera.transform()->rotation()), fov(camera.fieldOfView) {}

bool CameraTransform::Interpolate(Camera& camera, float speed, float timeMax) {
    Transform* t = camera.transform();
    const float dt = Time::deltaTime();
    // The camera's present pose is the target and must be read before it is overwritten below. The
    // blend's own pose lives in pos, rot and fov from frame to frame.
    const Vector3 targetPos = t->position();
    const Quaternion targetRot = t->rotation();
    const float targetFov = camera.fieldOfView;

    // speed acts as a smoothing time, so smaller is quicker, and it shrinks as the blend ages.
    // With speed 0.5 and timeMax 1, after 0.25 seconds the ratio is 0.75 and the smoothing time
    // 0.375.
    const float smooth = speedRatio * speed;
    pos = Vector3::SmoothDamp(pos, targetPos, posVel, smooth, kNoSpeedLimit, dt);
    const Vector3 from = rot.eulerAngles();
    const Vector3 to = targetRot.eulerAngles();
    // Each angle is damped the short way round, so 350 to 10 degrees passes through 0 instead of
    // turning back through 180.
    const float x = Mathf::SmoothDampAngle(from.x, to.x, rotVel.x, smooth, kNoSpeedLimit, dt);
    const float y = Mathf::SmoothDampAngle(from.y, to.y, rotVel.y, smooth, kNoSpeedLimit, dt);
    const float z = Mathf::SmoothDampAngle(from.z, to.z, rotVel.z, smooth, kNoSpeedLimit, dt);
    if (!std::isnan(x) && !std::isnan(y) && !std::isnan(z)) rot = Quaternion::Euler(x, y, z);
    Math::CorrectRotationUp(rot);
    // The field of view has its own fixed smoothing time and ignores speed and timeMax.
    fov = Mathf::SmoothDamp(fov, targetFov, fovVel, 0.05f, kNoSpeedLimit, dt);

    // A pose that went NaN or infinite would stay so for good; the camera keeps the mode's pose.
    if (!Finite(pos) || !Finite(rot) || !std::isfinite(fov) || !Finite(posVel) || !std::isfinite(fovVel)) return false;

    // Position, rotation and field of view must all have arrived. The position limit is squared,
    // so it allows about 0.03 units.
    const bool reached = (targetPos - pos).sqrMagnitude() < 0.001f && Quaternion::Angle(targetRot, rot) < 0.001f &&
                         std::fabs(fov - targetFov) < 0.001f;
    timeout += dt;
    // Running past timeMax does not end the blend; it brings the smoothing time to zero from the
    // next frame, and arrival ends it.
    speedRatio = 1.0f - Mathf::Clamp01(timeout / timeMax);
    t->SetPositionAndRotation(pos, rot);
    camera.fieldOfView = fov;
    return !reached;
}

// ---- The manager ----

void CameraManager::Describe(TypeBuilder<CameraManager>& t) {
    t.Field("NormalTransitionSpeed", &CameraManager::NormalTransitionSpeed);
    t.Field("NormalTransitionTimeMax", &CameraManager::NormalTransitionTimeMax);
    t.Field("FastTransitionSpeed", &CameraManager::FastTransitionSpeed);
    t.Field("FastTransitionTimeMax", &CameraManager::FastTransitionTimeMax);
    t.Field("ActivateModeOnStart", &CameraManager::ActivateModeOnStart);
    t.Field("CameraTarget", &CameraManager::CameraTarget);
}

CameraManager* CameraManager::Instance() { return instance.GetOrFind(); }

void CameraManager::Awake() {
    // SetMode below hands this target to the starting mode, so it has to exist by then.
    if (!CameraTarget) {
        engine::Debug::LogWarning("Empty CameraTarget! Creating dummy one...", this);
        CameraTarget = GameObject::Create("DummyTarget")->transform();
    }
    instance.Register(this);
    cameraModes = {};
    currMode = nullptr;
    if (!ViewCamera) ViewCamera = GetComponent<Camera>();
    if (!ViewCamera) ViewCamera = Camera::main();

    std::vector<CameraMode*> found;
    // Only the manager's siblings are searched, or the scene's root objects when it has no parent;
    // a mode nested deeper is not found.
    if (Transform* parent = transform()->parent()) {
        for (int i = 0; i < parent->childCount(); ++i) {
            if (auto* mode = parent->GetChild(i)->gameObject()->GetComponent<CameraMode>()) found.push_back(mode);
        }
    } else {
        for (GameObject* root : gameObject()->scene()->GetRootGameObjects()) {
            if (auto* mode = root->GetComponent<CameraMode>()) found.push_back(mode);
        }
    }
    // Registration deactivates each mode's object, so all of it has to precede SetMode, which
    // activates the starting one.
    for (CameraMode* mode : found) RegisterMode(mode);
    SetMode(ActivateModeOnStart.Get(), false);
}

void CameraManager::RegisterMode(CameraMode* mode) {
    Ref<CameraMode>& slot = cameraModes[static_cast<std::size_t>(mode->Type())];
    // Registering the same mode again is allowed; only a different one of the same kind throws.
    if (slot && slot.Get() != mode) {
        throw std::logic_error(std::string("Camera Manager already contains a mode for '") + ToString(mode->Type()) +
                               "' mode type.");
    }
    slot = mode;
    mode->gameObject()->SetActive(false);
}

CameraMode* CameraManager::GetCameraModeByType(::Type type) const {
    CameraMode* mode = cameraModes[static_cast<std::size_t>(type)].Get();
    if (!mode) {
        throw std::out_of_range(std::string("Camera Manager not contains moode for '") + ToString(type) + "' mode type.");
    }
    return mode;
}

CameraMode* CameraManager::SetMode(::Type type, bool fast) { return SetMode(GetCameraModeByType(type), fast); }

CameraMode* CameraManager::SetMode(CameraMode* mode, bool fast) {
    // Asking for the current mode changes nothing, not even the transition speed.
    if (mode == currMode.Get()) return mode;
    FastTranslation = fast;
    if (CameraMode* old = currMode.Get()) {
        old->OnDeactivate();
        old->gameObject()->SetActive(false);
        // A fresh snapshot has no velocity and a zero clock. A switch in the middle of a blend
        // therefore starts again from wherever the camera is.
        oldModeTransform = CameraTransform(*ViewCamera);
        transition = true;
    }
    // Set before the calls below, so code they run already sees the new mode as the current one.
    // The first mode has no predecessor and appears without a blend.
    currMode = mode;
    if (!mode) return nullptr;
    // The target goes in before Init, which measures the starting distance to it.
    mode->SetCameraTarget(CameraTarget.Get());
    mode->Init();
    mode->gameObject()->SetActive(true);
    mode->OnActivate();
    mode->Reset();
    return mode;
}

void CameraManager::ResetCameraMode() { SetMode(ActivateModeOnStart.Get(), false); }

void CameraManager::SetCameraTarget(Transform* target) {
    // Kept here as well as in the mode, because SetMode gives it to each mode activated later.
    CameraTarget = target;
    if (CameraMode* mode = currMode.Get()) mode->SetCameraTarget(target);
}

void CameraManager::SetCameraStatus(bool on) {
    if (ViewCamera) ViewCamera->gameObject()->SetActive(on);
}

void CameraManager::SetDefaultConfiguration(::Type type, const std::string& name) {
    GetCameraModeByType(type)->DefaultConfiguration = name;
}

bool CameraManager::IsInCameraFrustrum(Vector3 point) const {
    Plane planes[6];
    ViewCamera->CalculateFrustumPlanes(planes);
    // The frustum test takes a box, so the point is widened to one of PointBounds.
    return TestPlanesAABB(planes, Bounds(point, PointBounds));
}

void CameraManager::Update() {
    CameraMode* mode = currMode.Get();
    if (!mode) return;
    // With the optimisation on, the fixed step runs once per rendered frame here and FixedUpdate
    // skips it, so it is not run in both places.
    if (fixedUpdateOptimization) mode->FixedStepUpdate();
    ::InputManager::Instance()->GameUpdate();
    mode->GameUpdate();
}

void CameraManager::LateUpdate() {
    CameraMode* mode = currMode.Get();
    if (!mode) return;
    // A zero delta, as when time is stopped, skips the mode's placement, but the blend and the
    // effects are still called.
    if (Time::deltaTime() > 0.0f) mode->PostUpdate();
    if (transition) {
        transition = oldModeTransform.Interpolate(*ViewCamera, TransitionSpeed(), TransitionTimeMax());
        // Raised once, in the frame the blend ends, whether it arrived or was abandoned for a pose
        // that is not finite.
        if (!transition) finishedCallbak.Raise();
    }
    // The effects displace the camera where the mode and the blend have put it.
    if (auto* effects = Game::Character::CameraEffects::EffectManager::Instance()) effects->PostUpdate();
}

void CameraManager::FixedUpdate() {
    CameraMode* mode = currMode.Get();
    if (mode && !fixedUpdateOptimization) mode->FixedStepUpdate();
}
