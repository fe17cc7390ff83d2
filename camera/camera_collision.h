// Keeps walls and props from hiding the camera's target. Each frame the active camera mode asks
// how much of the way from the target's head to the look point is free and, from the resulting
// point, how far back along the view line the camera may stand; the mode smooths both answers
// with the speeds read here. Close to a wall the near clip plane is pulled in.
#pragma once

#include "camera/config.h"
#include "camera/target_collision.h"
#include "camera/view_collision.h"
#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <memory>
#include <string>
#include <string_view>

class CameraCollision : public engine::Behaviour {
public:
    static constexpr float DistanceToSwitchNearClipPlanes = 2.0f;
    static constexpr float LowDistanceNearClipPlanes = 0.07f;

    // The collision that woke last; before any has woken, the scene's.
    static CameraCollision* Instance();

    static void Describe(engine::TypeBuilder<CameraCollision>&) {}

    // Takes the manager's camera and the CollisionConfig beside it.
    void Awake() override;
    // Applies the configured near clip plane.
    void Start() override;
    // The configuration's blend step: no camera mode owns this configuration to run it.
    void Update() override;

    void Enable(bool status) { Enabled = status; }
    // collisionTarget: the free share of the way from targetHead to cameraTarget;
    // collisionDistance: the allowed camera distance from the point that share gives.
    void ProcessCollision(engine::Vector3 cameraTarget, engine::Vector3 targetHead, engine::Vector3 dir, float distance,
                          float& collisionTarget, float& collisionDistance);
    void SetCollisionConfig(const std::string& modeName);
    // "Simple", "Spherical" or "Volumetric"; none for any other name.
    ViewCollision* GetCollisionAlgorithm(std::string_view name) const;
    ViewCollision::CollisionClass GetCollisionClass(const engine::Collider* collider) const;

    float GetClipSpeed() const { return config->GetFloat("ClipSpeed"); }
    float GetReturnSpeed() const { return config->GetFloat("ReturnSpeed"); }
    float GetTargetClipSpeed() const { return config->GetFloat("TargetClipSpeed"); }
    float GetReturnTargetSpeed() const { return config->GetFloat("ReturnTargetSpeed"); }
    float GetHeadOffset() const { return config->GetFloat("HeadOffset"); }
    float GetRaycastTolerance() const { return config->GetFloat("RaycastTolerance"); }

    engine::Ref<engine::Camera> viewCamera;
    engine::Ref<Config> config;
    bool Enabled = true;

private:
    void UpdateNearClipPlane(float collisionDistance);

    static inline SceneSingleton<CameraCollision> instance{"CameraCollision", SingletonWins::Last};

    std::unique_ptr<TargetCollision> targetCollision;
    std::unique_ptr<SimpleCollision> simpleCollision;
    std::unique_ptr<VolumetricCollision> volumetricCollision;
    std::unique_ptr<SphericalCollision> sphericalCollision;
    float standartNeapClipPlane = 0.0f;
    float cameraNearClipPlanes = 0.0f;
};
