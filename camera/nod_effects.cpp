/*
 * Pins the camera to the position stored by OnPlay and lays a sine swing on its rotation through
 * PoseOffset. Yes and No differ only in the axis and space they pass to the shared update.
 */
#include "camera/nod_effects.h"

#include "camera/interpolation.h"

using namespace engine;

ENGINE_TYPE(Game::Character::CameraEffects::NodEffect, Game::Character::CameraEffects::CameraEffect)
ENGINE_TYPE(Game::Character::CameraEffects::Yes, Game::Character::CameraEffects::NodEffect)
ENGINE_TYPE(Game::Character::CameraEffects::No, Game::Character::CameraEffects::NodEffect)

namespace Game::Character::CameraEffects {

void NodEffect::Describe(TypeBuilder<NodEffect>& t) {
    t.Field("Angle", &NodEffect::Angle);
    t.Field("Speed", &NodEffect::Speed);
}

void NodEffect::OnPlay() {
    // Drops the offset remembered from an earlier play, so Turn cannot subtract it from the new
    // pose.
    diff.Clear();
    const Transform* camera = cameraTransform();
    origPos = camera ? camera->position() : Vector3::zero;
}

void NodEffect::OnUpdate() {
    Transform* camera = cameraTransform();
    if (!camera) return;
    size = Faded(Angle);
    // The camera's position must be read before SetPosition overwrites it: it is the end point of
    // the fade-out blend.
    currPos = fadeState == FadeState::FadeOut ? Interpolation::LerpS2(origPos, camera->position(), fadeOutNormalized)
                                              : origPos;
    camera->SetPosition(currPos);
    diff.Turn(*camera, axis * (Mathf::Sin(timeout * Speed) * size), space);
}

}  // namespace Game::Character::CameraEffects
