// A nod and a head-shake: the camera holds where it was played and swings one angle.
#pragma once

#include "camera/camera_effect.h"
#include "camera/pose_offset.h"

namespace Game::Character::CameraEffects {

// Swings one Euler angle by sin(timeout * Speed) * Angle degrees; while fading out the camera
// is let go back to where the camera mode puts it.
class NodEffect : public CameraEffect {
public:
    void OnPlay() override;
    void OnUpdate() override;

    static void Describe(engine::TypeBuilder<NodEffect>& t);

    float Angle = 1.0f;
    float Speed = 10.0f;
    float size = 0.0f;
    engine::Vector3 origPos;
    engine::Vector3 currPos;
    PoseOffset diff;

protected:
    NodEffect(engine::Vector3 axis, engine::Space space) : axis(axis), space(space) {}

private:
    engine::Vector3 axis;
    engine::Space space;
};

// About the camera's x axis, on the world rotation.
class Yes final : public NodEffect {
public:
    Yes() : NodEffect(engine::Vector3::right, engine::Space::World) {}
};

// About the y axis, on the local rotation.
class No final : public NodEffect {
public:
    No() : NodEffect(engine::Vector3::up, engine::Space::Self) {}
};

}  // namespace Game::Character::CameraEffects
