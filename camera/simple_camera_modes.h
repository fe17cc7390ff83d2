// The dead (circling the fallen hero), debug (free flight by keys and mouse), empty (the camera
// stays put) and first-person camera modes.
#pragma once

#include "camera/camera_mode.h"

class DeadCameraMode : public CameraMode {
public:
    // No scene fields beyond the base's.
    static void Describe(engine::TypeBuilder<DeadCameraMode>&) {}
    ::Type Type() const override { return ::Type::Dead; }
    void Init() override;
    void OnActivate() override;
    void PostUpdate() override;

    float rotX = 0.0f;
    float rotY = 0.0f;
    float angle = 0.0f;
};

class DebugCameraMode : public CameraMode {
public:
    // No scene fields beyond the base's.
    static void Describe(engine::TypeBuilder<DebugCameraMode>&) {}
    ::Type Type() const override { return ::Type::Debug; }
    void Init() override;
    void OnActivate() override;
    void PostUpdate() override;
    void RotateCamera(float dx, float dy);
    void MoveCamera();

    float rotX = 0.0f;
    float rotY = 0.0f;
};

class EmptyCameraMode : public CameraMode {
public:
    // No scene fields beyond the base's.
    static void Describe(engine::TypeBuilder<EmptyCameraMode>&) {}
    ::Type Type() const override { return ::Type::None; }
    void Init() override;
};

class FPSCameraMode : public CameraMode {
public:
    // No scene fields beyond the base's.
    static void Describe(engine::TypeBuilder<FPSCameraMode>&) {}
    ::Type Type() const override { return ::Type::FPS; }
    void Init() override;
    void OnActivate() override;
    // Shows the target again.
    void OnDeactivate() override;
    // A target hidden by "HideTarget" is shown again before the camera moves on to the next.
    void SetCameraTarget(engine::Transform* target) override;
    void Reset() override;
    void PostUpdate() override;
    void RotateCamera(float dx, float dy);
    // Every mesh renderer under the target, inactive ones included.
    void ShowTarget(bool show);

    float rotX = 0.0f;
    float rotY = 0.0f;
    bool targetHide = false;
    float activateTimeout = 0.0f;

private:
    engine::Vector3 GetEyePos() const;
    void FaceTarget();
};
