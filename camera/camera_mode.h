// The base of every camera mode. The camera manager runs one mode at a time: on activation
// SetCameraTarget, Init, OnActivate and Reset; each frame GameUpdate; each physics step
// FixedStepUpdate; after all frame work PostUpdate, which places the camera.
#pragma once

#include "camera/camera_collision.h"
#include "camera/camera_mode_type.h"
#include "camera/config.h"
#include "input/input_manager.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <string>

class CameraMode : public engine::Behaviour {
public:
    // Head height above the target when the scene has no camera collision to tell it.
    static constexpr float DefaultHeadOffset = 1.6f;
    static constexpr float CrouchHeadOffset = 1.2f;

    virtual ::Type Type() const = 0;
    virtual void Init();
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void SetCameraTarget(engine::Transform* target) { Target = target; }
    virtual void SetCameraConfigMode(const std::string& name);
    virtual void Reset() {}
    // The base step: the O key toggles the projection, F2 the configuration's live window, the
    // configuration blends, and the projection follows the configuration's "Orthographic".
    virtual void GameUpdate();
    virtual void FixedStepUpdate() {}
    virtual void PostUpdate() {}

    Config* Configuration() const { return config.Get(); }

    // The target raised by the collision's "HeadOffset" (1.2 while crouching).
    engine::Vector3 GetTargetHeadPos() const;
    // d / (ln d + 1) above 1, where d is the orthographic size or the distance to the target.
    float GetZoomFactor() const;
    void EnableOrthoCamera(bool on);
    bool IsOrthoCamera() const;
    void EnableCollision(bool on);
    // A magenta sphere "TargetDummy" under the mode's object marking `cameraTarget`, shown while
    // `ShowTargetDummy` is set.
    void CreateTargetDummy();
    // Shows or hides the dummy, sizes it by the camera's distance and moves it to the target.
    void UpdateTargetDummy();
    engine::GameObject* TargetDummy() const { return targetDummy.Get(); }

    // The profiler's readings, one label per line at the top right of the screen.
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<CameraMode>& t);

    engine::Ref<engine::Transform> Target;
    bool ShowTargetDummy = false;
    bool EnableLiveGUI = false;
    std::string DefaultConfiguration = "Default";
    engine::Ref<::InputManager> InputManager;
    engine::Ref<engine::Camera> ViewCamera;

protected:
    engine::Transform* cameraTransform() const { return ViewCamera->transform(); }
    // Points the camera along dir with world up.
    void SetCameraForward(engine::Vector3 dir);
    void LookAt(engine::Vector3 point);
    // The configuration's "TargetOffset" turned with the camera about the vertical axis.
    engine::Vector3 GetOffsetPos() const;
    // Eases `targetDistance` toward the free distance the collision gave: by the clip speed when
    // pulling in, by the return speed when going back out, as per-frame factors.
    void SmoothCollisionDistance(float freeDistance);

    engine::Ref<CameraCollision> collision;
    engine::Ref<Config> config;
    engine::Vector3 cameraTarget;
    float targetDistance = 0.0f;
    bool disableInput = false;
    engine::Ref<engine::GameObject> targetDummy;
};
