#include "camera/camera_mode.h"

#include "camera/camera_manager.h"
#include "camera/math.h"
#include "platform/input.h"

#include <cmath>

using namespace engine;

ENGINE_TYPE(CameraMode, Behaviour)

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
    if (!Target) Target = manager->CameraTarget;
    if (Target) {
        cameraTarget = Target->position();
        targetDistance = Vector3::Distance(cameraTransform()->position(), cameraTarget);
    }
}

void CameraMode::SetCameraConfigMode(const std::string& name) {
    if (config) config->SetCameraMode(name);
}

void CameraMode::GameUpdate() {
    if (engine::Input::GetKeyDown(KeyCode::O)) EnableOrthoCamera(!IsOrthoCamera());
    if (Config* c = config.Get()) {
        c->Transit();
        if (c->IsBool("Orthographic")) EnableOrthoCamera(c->GetBool("Orthographic"));
    }
}

Vector3 CameraMode::GetTargetHeadPos() const {
    float h = DefaultHeadOffset;
    if (InputManager && InputManager->GetInput<bool>(InputType::Crouch, false)) h = CrouchHeadOffset;
    const Vector3 base = Target ? Target->position() : cameraTarget;
    return base + Vector3::up * h;
}

float CameraMode::GetZoomFactor() const {
    const float d = IsOrthoCamera() ? ViewCamera->orthographicSize
                                    : Vector3::Distance(cameraTransform()->position(), cameraTarget);
    return d > 1.0f ? d / (std::log(d) + 1.0f) : d;
}

void CameraMode::EnableOrthoCamera(bool on) {
    if (on == IsOrthoCamera()) return;
    Transform* camera = cameraTransform();
    if (on) {
        ViewCamera->orthographic = true;
        ViewCamera->orthographicSize = 0.5f * Vector3::Distance(camera->position(), cameraTarget);
    } else {
        ViewCamera->orthographic = false;
        camera->SetPosition(cameraTarget - camera->forward() * (2.0f * ViewCamera->orthographicSize));
    }
}

bool CameraMode::IsOrthoCamera() const { return ViewCamera->orthographic; }

void CameraMode::SetCameraForward(Vector3 dir) {
    cameraTransform()->SetRotation(Quaternion::LookRotation(dir, Vector3::up));
}

void CameraMode::LookAt(Vector3 point) { cameraTransform()->LookAt(point, Vector3::up); }

Vector3 CameraMode::GetOffsetPos() const {
    const Vector3 offset = config && config->IsVector3("TargetOffset") ? config->GetVector3("TargetOffset") : Vector3::zero;
    const Transform* camera = cameraTransform();
    return Math::VectorXZ(camera->forward()) * offset.z + Math::VectorXZ(camera->right()) * offset.x +
           Vector3::up * offset.y;
}
