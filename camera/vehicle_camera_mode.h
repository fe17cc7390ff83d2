// The camera of the vehicle the hero drives: the chase camera measuring the vehicle's velocity
// each physics step from the target point of the step before, held at and returning to the
// configured pitch. Without a dead zone the target point eases from its last value toward the
// vehicle itself, not its averaged position.
#pragma once

#include "camera/chase_camera_mode.h"

class VehicleCameraMode : public ChaseCameraMode {
public:
    ::Type Type() const override { return ::Type::ThirdPersonVehicle; }
    void FixedStepUpdate() override;

protected:
    Config* FindConfig() const override;
    float PitchGoal() const override;
    void PhysicsStepExtras() override;
    void SpringStep(engine::Vector3 filtered) override;
};
