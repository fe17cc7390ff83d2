// Rotation shakes: the camera's angles wander by smooth noise, faded in and out.
#pragma once

#include "camera/camera_effect.h"
#include "camera/pose_offset.h"

namespace Game::Character::CameraEffects {

// Turns the camera by SmoothRandom noise of `Size` degrees at `Speed`.
class ShakeEffect : public CameraEffect {
public:
    void OnPlay() override { diff.Clear(); }
    void OnUpdate() override;

    static void Describe(engine::TypeBuilder<ShakeEffect>& t);

    float Size = 1.0f;
    float Speed = 10.0f;
    float size = 0.0f;
    PoseOffset diff;
};

class Earthquake final : public ShakeEffect {};

// The camera's tremor while the hero sprints.
class SprintShake final : public ShakeEffect {};

}  // namespace Game::Character::CameraEffects
