/*
 * Steps a spring once a frame and moves the camera by its distance along a direction each effect
 * chooses: up for Stomp, down for Fall, toward the blast for ExplosionCFX. OnPlay reloads the
 * spring from the fields and clears the offset, so it must run before the updates. The spring is
 * stepped even when there is no camera to move.
 */
#include "camera/spring_effects.h"

#include "camera/smooth_random.h"

using namespace engine;

ENGINE_TYPE(Game::Character::CameraEffects::SpringEffect, Game::Character::CameraEffects::CameraEffect)
ENGINE_TYPE(Game::Character::CameraEffects::Stomp, Game::Character::CameraEffects::SpringEffect)
ENGINE_TYPE(Game::Character::CameraEffects::Fall, Game::Character::CameraEffects::SpringEffect)
ENGINE_TYPE(Game::Character::CameraEffects::ExplosionCFX, Game::Character::CameraEffects::SpringEffect)

namespace Game::Character::CameraEffects {

void SpringEffect::Describe(TypeBuilder<SpringEffect>& t) {
    t.Field("Mass", &SpringEffect::Mass);
    t.Field("Distance", &SpringEffect::Distance);
    t.Field("Strength", &SpringEffect::Strength);
    t.Field("Damping", &SpringEffect::Damping);
}

void SpringEffect::OnPlay() {
    SetSpring();
    offset.Clear();
}

void SpringEffect::Displace(Transform& camera, Vector3 direction, float d) {
    // The fades weigh the displacement itself (0 to 1), so it runs on without a jump into the
    // full part and out of it.
    offset.Move(camera, direction * (d * Faded(1.0f)));
}

void Stomp::OnUpdate() {
    const float d = spring.Calculate(Time::deltaTime());
    if (Transform* camera = cameraTransform()) Displace(*camera, Vector3::up, d);
}

void Fall::Describe(TypeBuilder<Fall>& t) {
    t.Field("Force", &Fall::Force);
    t.Field("ForceFrames", &Fall::ForceFrames);
    t.Field("ImpactVelocity", &Fall::ImpactVelocity);
}

void Fall::Init() {
    SpringEffect::Init();
    SetSpring();
}

void Fall::OnPlay() {
    SpringEffect::OnPlay();
    frameCounter = static_cast<float>(ForceFrames);
}

void Fall::OnUpdate() {
    if (frameCounter > 0.0f) {
        // Added before the step, so it acts in this frame, and not scaled by the frame time: 3
        // frames of force 2 add 6 to the velocity at any frame rate.
        spring.AddForce(Force);
        frameCounter -= 1.0f;
    }
    const float d = spring.Calculate(Time::deltaTime());
    // An impact of 5 allows a dip of 1, 10 or more allows 2, and 0 allows none.
    DistanceMax = 2.0f * Mathf::Clamp01(ImpactVelocity / 10.0f);
    if (Transform* camera = cameraTransform()) Displace(*camera, -Vector3::up, Mathf::Min(d, DistanceMax));
}

void ExplosionCFX::Describe(TypeBuilder<ExplosionCFX>& t) {
    t.Field("position", &ExplosionCFX::position);
    t.Field("Size", &ExplosionCFX::Size);
    t.Field("Speed", &ExplosionCFX::Speed);
}

void ExplosionCFX::OnPlay() {
    SpringEffect::OnPlay();
    diff.Clear();
    const Transform* camera = cameraTransform();
    // Fixed at the start, so the push keeps its line while the camera moves; without a camera it
    // is zero.
    v0 = camera ? (position - camera->position()).normalized() : Vector3::zero;
}

void ExplosionCFX::OnUpdate() {
    const float d = spring.Calculate(Time::deltaTime());
    Transform* camera = cameraTransform();
    if (!camera) return;
    size = Faded(Size);
    diff.Turn(*camera, SmoothRandom::GetVector3(Speed) * size);
    Displace(*camera, v0, d);
}

}  // namespace Game::Character::CameraEffects
