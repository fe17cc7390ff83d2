/*
 * Supplies the common part of a camera mode: setup, per-frame upkeep, and helpers for aiming,
 * distance and projection. Init has to come first, since it takes the view camera from the manager
 * and the helpers use it untested. They share cameraTarget, the point looked at, and
 * targetDistance, the camera's distance from it. GameUpdate applies the keys first and the
 * configuration after them.
 */
#include "camera/camera_mode.h"

#include "camera/camera_manager.h"
#include "camera/interpolation.h"
#include "camera/math.h"
#include "camera/profiler.h"
#include "platform/gui.h"
#include "platform/input.h"

#include <cmath>

using namespace engine;

ENGINE_TYPE(CameraMode, Behaviour)

namespace {

// Opens and closes the configuration's live window.
constexpr KeyCode kLiveGUIKey = KeyCode::F2;

}  // namespace

void CameraMode::Describe(TypeBuilder<CameraMode>& t) {
    t.Field("Target", &CameraMode::Target);
    t.Field("ShowTargetDummy", &CameraMode::ShowTargetDummy);
    t.Field("EnableLiveGUI", &CameraMode::EnableLiveGUI);
    t.Field("DefaultConfiguration", &CameraMode::DefaultConfiguration);
}

void CameraMode::Init() {
    CameraManager* manager = CameraManager::Instance();
    ViewCamera = manager->ViewCamera;
    InputManager = ::InputManager::Instance();
    // The manager's target is only a fallback for a mode that has none yet.
    if (!Target) Target = manager->CameraTarget;
    if (Target) {
        cameraTarget = Target->position();
        // Starts from the distance the camera has now, before the mode has moved it.
        targetDistance = Vector3::Distance(cameraTransform()->position(), cameraTarget);
    }
    collision = CameraCollision::Instance();
}

void CameraMode::SetCameraConfigMode(const std::string& name) {
    if (config) config->SetCameraMode(name);
}

void CameraMode::GameUpdate() {
    if (engine::Input::GetKeyDown(KeyCode::O)) EnableOrthoCamera(!IsOrthoCamera());
    if (engine::Input::GetKeyDown(kLiveGUIKey)) EnableLiveGUI = !EnableLiveGUI;
    UpdateTargetDummy();
    if (Config* c = config.Get()) {
        c->EnableLiveGUI(EnableLiveGUI);
        c->Transit();
        // This runs after the key above, so a configuration that defines the parameter undoes the
        // key's toggle in the same frame.
        if (c->IsBool("Orthographic")) EnableOrthoCamera(c->GetBool("Orthographic"));
    }
}

Vector3 CameraMode::GetTargetHeadPos() const {
    float h = collision ? collision->GetHeadOffset() : DefaultHeadOffset;
    // Crouching overrides the offset whether it came from the collision or from the default.
    if (InputManager && InputManager->GetInput<bool>(InputType::Crouch, false)) h = CrouchHeadOffset;
    // Without a target object, the last known target point serves as the base.
    const Vector3 base = Target ? Target->position() : cameraTarget;
    return base + Vector3::up * h;
}

float CameraMode::GetZoomFactor() const {
    const float d = IsOrthoCamera() ? ViewCamera->orthographicSize
                                    : Vector3::Distance(cameraTransform()->position(), cameraTarget);
    // Damps the factor at long range: 10 gives about 3.03, and 1 gives 1, so the two branches
    // meet. Shorter distances are returned as they are, because the divisor falls to zero near
    // 0.37.
    return d > 1.0f ? d / (std::log(d) + 1.0f) : d;
}

void CameraMode::EnableOrthoCamera(bool on) {
    // GameUpdate can call this every frame, so an unchanged state must not recompute the size or
    // move the camera.
    if (on == IsOrthoCamera()) return;
    Transform* camera = cameraTransform();
    if (on) {
        ViewCamera->orthographic = true;
        // Half the distance becomes the size, and the way back doubles it: 10 gives 5 and returns
        // to 10. A size changed to 3 meanwhile puts the camera 6 from the target.
        ViewCamera->orthographicSize = 0.5f * Vector3::Distance(camera->position(), cameraTarget);
    } else {
        ViewCamera->orthographic = false;
        camera->SetPosition(cameraTarget - camera->forward() * (2.0f * ViewCamera->orthographicSize));
    }
}

bool CameraMode::IsOrthoCamera() const { return ViewCamera->orthographic; }

void CameraMode::EnableCollision(bool on) {
    if (collision) collision->Enable(on);
}

void CameraMode::SetCameraForward(Vector3 dir) {
    cameraTransform()->SetRotation(Quaternion::LookRotation(dir, Vector3::up));
}

void CameraMode::LookAt(Vector3 point) { cameraTransform()->LookAt(point, Vector3::up); }

Vector3 CameraMode::GetOffsetPos() const {
    // A configuration without this vector, or no configuration, means no offset.
    const Vector3 offset = config && config->IsVector3("TargetOffset") ? config->GetVector3("TargetOffset") : Vector3::zero;
    const Transform* camera = cameraTransform();
    // x and z follow the camera's right and forward directions, while y goes along world up
    // whatever the pitch.
    return Math::VectorXZ(camera->forward()) * offset.z + Math::VectorXZ(camera->right()) * offset.x +
           Vector3::up * offset.y;
}

void CameraMode::SmoothCollisionDistance(float freeDistance) {
    // Needs a collision object. A distance of 5 with only 2 free closes in at the clip speed; one
    // shorter than the free distance grows at the return speed.
    const float speed = targetDistance > freeDistance ? collision->GetClipSpeed() : collision->GetReturnSpeed();
    targetDistance = Interpolation::Lerp(targetDistance, freeDistance, speed);
}

void CameraMode::CreateTargetDummy() {
    GameObject* dummy = CreatePrimitive(PrimitiveType::Sphere);
    dummy->SetName("TargetDummy");
    dummy->transform()->SetParent(transform(), false);
    Material* material = Material::Create(Shader::Find("Diffuse"));
    material->SetColor(Color(1, 0, 1, 1));  // magenta
    dummy->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    dummy->transform()->SetPosition(cameraTarget);
    dummy->SetActive(ShowTargetDummy);
    targetDummy = dummy;
}

void CameraMode::UpdateTargetDummy() {
    GameObject* dummy = targetDummy.Get();
    if (!dummy) return;
    dummy->SetActive(ShowTargetDummy);
    constexpr float kFullSizeDistance = 70.0f;
    const float distance = Vector3::Distance(cameraTransform()->position(), cameraTarget);
    // The scale grows with distance so the marker looks about equally large in perspective: 0.5 at
    // 35 units, and 1 from 70 onwards.
    dummy->transform()->SetLocalScale(Vector3::one * (Mathf::Min(distance, kFullSizeDistance) / kFullSizeDistance));
    dummy->transform()->SetPosition(cameraTarget);
}

void CameraMode::OnGUI() {
    const std::vector<std::string> lines = Profiler::GetResults();
    const float x = static_cast<float>(Screen::width() - 300);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines are stacked 20 pixels apart from 10 down, so the third one is at 50.
        GUI::Label(Rect(x, 10.0f + 20.0f * static_cast<float>(i), 500, 30), lines[i]);
    }
}
