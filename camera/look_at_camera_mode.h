// A camera that stays where it is and turns to look at points: a scripted look-at turns it to a
// point over a time and then reports that it has finished; with a target and no scripted look-at
// it keeps aiming one unit above the target.
#pragma once

#include "camera/camera_mode.h"
#include "platform/engine.h"

#include <functional>

class LookAtCameraMode : public CameraMode {
public:
    using OnLookAtFinished = engine::Event<>;

    // No scene fields beyond the base's.
    static void Describe(engine::TypeBuilder<LookAtCameraMode>&) {}
    ::Type Type() const override { return ::Type::LookAt; }
    void Init() override;
    void OnActivate() override;
    void FixedStepUpdate() override;
    void PostUpdate() override;

    // Turns to `point` over `timeout` seconds from the camera's place.
    void LookAt(engine::Vector3 point, float timeout);
    void LookAt(engine::Vector3 from, engine::Vector3 point, float timeout);
    void LookFrom(engine::Vector3 from, float timeout);
    engine::EventToken RegisterFinishCallback(std::function<void()> cb) { return finishedCallback.Subscribe(std::move(cb)); }
    void UnregisterFinishCallback(engine::EventToken cb) { finishedCallback.Unsubscribe(cb); }

    // A scripted look-at is under way.
    bool IsLookingAt() const { return scripted && targetTimeout >= 0; }
    engine::Vector3 CameraTarget() const { return cameraTarget; }

    engine::Vector3 newTarget;
    engine::Vector3 oldTarget;
    engine::Quaternion oldRot = engine::Quaternion::identity;
    engine::Quaternion newRot = engine::Quaternion::identity;
    float targetTimeoutMax = 1;
    // Below 0 while idle.
    float targetTimeout = -1;

private:
    void Aim(engine::Vector3 from, engine::Vector3 point, float timeout);

    OnLookAtFinished finishedCallback;
    // The running look-at was asked for, not the mode's own aim at its target.
    bool scripted = false;
};
