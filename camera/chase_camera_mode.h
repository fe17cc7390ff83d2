// The chase cameras for fast movement: the follow of the hero's camera, but the player turns the
// view with the right on-screen stick, the camera pulls back with speed, and after a pause in the
// stick it turns by itself, at an accelerating rate, toward the direction of travel once the
// target is fast enough (and back to the mode's pitch goal). The concrete modes say where the
// velocity is measured and what the pitch goal is.
#pragma once

#include "camera/follow_camera_mode.h"

class ChaseCameraMode : public FollowCameraMode {
public:
    void Init() override;
    void OnActivate() override;
    // Averages the target position, runs the collision at the distance plus the pull-back, and
    // moves the target point.
    void FixedStepUpdate() override;
    // Turns and places the camera.
    void PostUpdate() override;

    // Units per second; the last measurement.
    engine::Vector3 targetVelocity;
    float rollbackDistance = 0.0f;
    bool autoCameraVelocityTurn = false;
    // Degrees per second.
    float autoRotSpeed = 0.0f;

protected:
    // The pitch the view is held at after an activation and returns to, in view radians.
    virtual float PitchGoal() const = 0;
    // Between the collision and the target point's step of a physics step.
    virtual void PhysicsStepExtras() {}
    // After the camera is placed.
    virtual void AfterPlacing() {}

    // Measures the velocity from `lastTargetPos` to `point` over dt and averages it.
    void MeasureVelocity(engine::Vector3 point, float dt);
    engine::Vector3 FilteredVelocity() const { return velocityFilter.GetValue(); }

private:
    // The automatic turn toward the travel direction and the pitch goal.
    void UpdateAutoReset(float dt);

    PositionFilter velocityFilter{kFilterSamples, 1.0f};
};
