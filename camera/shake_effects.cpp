/*
 * Each frame scales smooth noise by the faded Size and hands it to diff, which turns the camera by
 * it. OnPlay clears diff first, so a replay starts without the last turn.
 */
#include "camera/shake_effects.h"

#include "camera/smooth_random.h"

using namespace engine;

ENGINE_TYPE(Game::Character::CameraEffects::ShakeEffect, Game::Character::CameraEffects::CameraEffect)
ENGINE_TYPE(Game::Character::CameraEffects::Earthquake, Game::Character::CameraEffects::ShakeEffect)
ENGINE_TYPE(Game::Character::CameraEffects::SprintShake, Game::Character::CameraEffects::ShakeEffect)

namespace Game::Character::CameraEffects {

void ShakeEffect::Describe(TypeBuilder<ShakeEffect>& t) {
    t.Field("Size", &ShakeEffect::Size);
    t.Field("Speed", &ShakeEffect::Speed);
}

void ShakeEffect::OnUpdate() {
    Transform* camera = cameraTransform();
    if (!camera) return;
    size = Faded(Size);
    diff.Turn(*camera, SmoothRandom::GetVector3(Speed) * size);
}

}  // namespace Game::Character::CameraEffects
