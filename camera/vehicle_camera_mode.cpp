#include "camera/vehicle_camera_mode.h"

#include "camera/car_config.h"

using namespace engine;

ENGINE_TYPE(VehicleCameraMode, ChaseCameraMode)

Config* VehicleCameraMode::FindConfig() const { return GetComponent<CarConfig>(); }

float VehicleCameraMode::PitchGoal() const { return config->GetFloat("DefaultYRotation") * Mathf::Pitch2Rad; }

void VehicleCameraMode::FixedStepUpdate() {
    ChaseCameraMode::FixedStepUpdate();
    // The next step measures from the point this one reached, whether the spring or the dead
    // zone moved it; a point left at the activation would read ever faster as the car drives off.
    lastTargetPos = targetPos;
}

void VehicleCameraMode::PhysicsStepExtras() {
    UpdateTargetDummy();
    const float dt = Time::deltaTime();
    if (dt > 0.0f) MeasureVelocity(Target->position(), dt);
}

void VehicleCameraMode::SpringStep(Vector3) {
    targetPos = Vector3::SmoothDamp(lastTargetPos, Target->position(), springVelocity, config->GetFloat("Spring"),
                                    Mathf::Infinity, Time::deltaTime());
}
