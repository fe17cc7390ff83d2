// Effects that bounce the camera on a spring: a stomp, the dip of a hard landing and the push
// of an explosion.
#pragma once

#include "camera/camera_effect.h"
#include "camera/pose_offset.h"
#include "camera/spring.h"

namespace Game::Character::CameraEffects {

// Moves the camera along a direction by the spring's distance, faded in and out.
class SpringEffect : public CameraEffect {
public:
    void OnPlay() override;

    static void Describe(engine::TypeBuilder<SpringEffect>& t);

    float Mass = 0.0f;
    float Distance = 0.0f;
    float Strength = 0.0f;
    float Damping = 0.0f;
    Spring spring;

protected:
    // Starts the spring from Distance at rest.
    void SetSpring() { spring.Setup(Mass, Distance, Strength, Damping); }
    // d along direction, weighted by the fades.
    void Displace(engine::Transform& camera, engine::Vector3 direction, float d);

    PoseOffset offset;
};

// The ground's kick: the camera bounces along world up.
class Stomp final : public SpringEffect {
public:
    void OnUpdate() override;
};

// A landing: the camera dips by at most DistanceMax, deeper for harder impacts.
class Fall final : public SpringEffect {
public:
    void Init() override;
    void OnPlay() override;
    void OnUpdate() override;

    static void Describe(engine::TypeBuilder<Fall>& t);

    // Added to the spring's velocity on each of the first ForceFrames frames.
    float Force = 0.0f;
    int ForceFrames = 0;
    // Speed of the landing; 10 and above dips the furthest.
    float ImpactVelocity = 0.0f;
    float frameCounter = 0.0f;
    float DistanceMax = 0.0f;
};

// A blast at `position`: the camera shakes and is pushed along the line to the blast.
class ExplosionCFX final : public SpringEffect {
public:
    void OnPlay() override;
    void OnUpdate() override;

    static void Describe(engine::TypeBuilder<ExplosionCFX>& t);

    engine::Vector3 position;
    float Size = 1.0f;
    float Speed = 10.0f;
    float size = 0.0f;
    engine::Vector3 v0;
    PoseOffset diff;
};

}  // namespace Game::Character::CameraEffects
