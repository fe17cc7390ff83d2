// How much of the way from the target's head down to the look point is free: the camera then
// looks at a point raised toward the head when the look point itself is buried.
#pragma once

#include "camera/config.h"
#include "camera/view_collision.h"
#include "platform/physics.h"

#include <array>

class TargetCollision {
public:
    static constexpr const char* Targetsphereradius = "TargetSphereRadius";

    explicit TargetCollision(Config& config) : config(&config) {}

    // The free share (0..1) of the way from targetHead to cameraTarget, keeping
    // "TargetSphereRadius" clear of the first solid hit; 1 when nothing solid is in the way.
    float CalculateTarget(engine::Vector3 targetHead, engine::Vector3 cameraTarget);

private:
    static constexpr int kMaxHits = 10;

    engine::Ref<Config> config;
    std::array<engine::RaycastHit, kMaxHits> currentHits{};
};
