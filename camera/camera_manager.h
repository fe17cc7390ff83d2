// The game camera: one registered mode runs at a time, and a switch glides the camera from
// where it was to where the new mode puts it. Per frame the input layer is refreshed before the
// mode's step; after all frame work the mode places the camera and the switch blend applies.
#pragma once

#include "camera/camera_mode.h"
#include "camera/camera_mode_type.h"
#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <array>
#include <string>

// The blended pose of a mode switch.
struct CameraTransform {
    CameraTransform() = default;
    explicit CameraTransform(const engine::Camera& camera);

    // One frame of the blend toward the pose the camera holds now; true while it runs.
    // A pose that is not finite ends the blend at the camera's pose.
    bool Interpolate(engine::Camera& camera, float speed, float timeMax);

    engine::Vector3 pos;
    engine::Quaternion rot = engine::Quaternion::identity;
    float fov = 0.0f;
    engine::Vector3 posVel;
    engine::Vector3 rotVel;
    float fovVel = 0.0f;
    float timeout = 0.0f;
    float speedRatio = 1.0f;
};

class CameraManager : public engine::Behaviour {
public:
    static inline engine::Vector3 PointBounds{0.1f, 0.1f, 0.1f};

    static CameraManager* Instance();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    // Throws std::logic_error for a second mode of one kind.
    void RegisterMode(CameraMode* mode);
    CameraMode* SetMode(CameraMode* mode, bool fast = false);
    CameraMode* SetMode(::Type type, bool fast = false);
    // Throws std::out_of_range when no mode of that kind is registered.
    CameraMode* GetCameraModeByType(::Type type) const;
    // Null when no mode of that kind is registered.
    CameraMode* FindCameraModeByType(::Type type) const { return cameraModes[static_cast<std::size_t>(type)].Get(); }
    CameraMode* GetCurrentCameraMode() const { return currMode.Get(); }
    void ResetCameraMode();
    void SetCameraTarget(engine::Transform* target);
    void SetCameraStatus(bool on);
    void SetDefaultConfiguration(::Type type, const std::string& name);
    engine::EventToken RegisterTransitionCallback(std::function<void()> cb) { return finishedCallbak.Subscribe(std::move(cb)); }
    void UnregisterTransitionCallback(engine::EventToken cb) { finishedCallbak.Unsubscribe(cb); }
    float TransitionSpeed() const { return FastTranslation ? FastTransitionSpeed : NormalTransitionSpeed; }
    float TransitionTimeMax() const { return FastTranslation ? FastTransitionTimeMax : NormalTransitionTimeMax; }
    bool IsInCameraFrustrum(engine::Vector3 point) const;
    void SetCameraOptimization(bool on) { fixedUpdateOptimization = on; }
    bool transitioning() const { return transition; }

    static void Describe(engine::TypeBuilder<CameraManager>& t);

    engine::Ref<engine::Camera> ViewCamera;
    float NormalTransitionSpeed = 0.5f;
    float NormalTransitionTimeMax = 1.0f;
    float FastTransitionSpeed = 0.2f;
    float FastTransitionTimeMax = 0.5f;
    bool FastTranslation = false;
    engine::Ref<CameraMode> ActivateModeOnStart;
    engine::Ref<engine::Transform> CameraTarget;

private:
    static inline SceneSingleton<CameraManager> instance{"CameraManager", SingletonWins::Last};
    std::array<engine::Ref<CameraMode>, kCameraModeTypeCount> cameraModes;
    bool transition = false;
    engine::Ref<CameraMode> currMode;
    CameraTransform oldModeTransform;
    engine::Event<> finishedCallbak;
    bool fixedUpdateOptimization = false;
};
