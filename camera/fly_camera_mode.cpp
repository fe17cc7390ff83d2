#include "camera/fly_camera_mode.h"

#include "camera/fly_config.h"

using namespace engine;

ENGINE_TYPE(FlyCameraMode, ChaseCameraMode)

Config* FlyCameraMode::FindConfig() const { return GetComponent<FlyConfig>(); }

void FlyCameraMode::Init() {
    ChaseCameraMode::Init();
    // Built-in values, the file over them and "Default": what an earlier flight or a camera
    // volume changed does not carry into this one.
    if (auto* fly = static_cast<FlyConfig*>(config.Get())) fly->Reload();
}

void FlyCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    if (!Target) return;
    if (FollowsWithoutLag()) targetPos = Target->position();
    const float dt = Time::deltaTime();
    if (dt > 0.0f) MeasureVelocity(targetPos, dt);
}

float FlyCameraMode::PitchGoal() const {
    return Quaternion::LookRotation(FilteredVelocity()).eulerAngles().x * Mathf::Pitch2Rad;
}
