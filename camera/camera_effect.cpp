/*
 * Keeps the clock of a camera effect and turns it into fade progress that Faded applies to a
 * value. Init finds the camera, Play restarts the clock, and PostUpdate advances it, works out the
 * fades, loops or stops at the end and then calls OnUpdate. Play must come before PostUpdate, as
 * it limits the fades to the effect's length.
 */
#include "camera/camera_effect.h"

#include "camera/camera_manager.h"
#include "camera/effect_manager.h"
#include "camera/interpolation.h"

using namespace engine;

ENGINE_TYPE(Game::Character::CameraEffects::CameraEffect, engine::Behaviour)

namespace Game::Character::CameraEffects {

void CameraEffect::Describe(TypeBuilder<CameraEffect>& t) {
    t.Field("Loop", &CameraEffect::Loop);
    t.Field("Length", &CameraEffect::Length);
    t.Field("FadeIn", &CameraEffect::FadeIn);
    t.Field("FadeOut", &CameraEffect::FadeOut);
}

void CameraEffect::Start() {
    // Created by the manager: already listed and set up, with or without a camera to move.
    if (initialised) return;
    if (EffectManager* manager = EffectManager::Instance()) manager->Register(this);
    Init();
}

void CameraEffect::Init() {
    initialised = true;
    playing = false;
    const CameraManager* cameras = CameraManager::Instance();
    viewCamera = cameras ? cameras->ViewCamera : Ref<Camera>();
}

void CameraEffect::Play() {
    timeout = 0.0f;
    playing = true;
    FadeIn = Mathf::Clamp(FadeIn, 0.0f, Length);
    FadeOut = Mathf::Clamp(FadeOut, 0.0f, Length);
    OnPlay();
}

void CameraEffect::Stop() {
    playing = false;
    OnStop();
}

void CameraEffect::Delete() {
    if (EffectManager* manager = EffectManager::Instance()) manager->Delete(this);
}

void CameraEffect::PostUpdate() {
    timeout += Time::deltaTime();
    timeoutNormalized = Mathf::Clamp01(timeout / Length);
    fadeState = FadeState::Full;
    if (FadeIn > 0.0f) {
        if (timeout < FadeIn) {
            fadeState = FadeState::FadeIn;
            fadeInNormalized = timeout / FadeIn;
        } else {
            fadeInNormalized = 1.0f;
        }
    }
    if (FadeOut > 0.0f) {
        // Tested after the fade-in, so where the two overlap the fade-out wins. With Length 4 and
        // FadeOut 1, a clock of 3.5 gives (3.5 - 3) / 1 = 0.5.
        if (timeout > Length - FadeOut) {
            fadeState = FadeState::FadeOut;
            fadeOutNormalized = (timeout - (Length - FadeOut)) / FadeOut;
        } else {
            fadeOutNormalized = 0.0f;
        }
    }
    if (timeout > Length) {
        if (Loop) {
            // Play sets the clock to zero, so the time run past the end is not carried into the
            // next round.
            Play();
        } else {
            Stop();
        }
    }
    OnUpdate();
}

float CameraEffect::Faded(float value) const {
    switch (fadeState) {
        case FadeState::FadeIn: return Interpolation::LerpS3(0.0f, value, 1.0f - fadeInNormalized);
        case FadeState::FadeOut: return Interpolation::LerpS2(value, 0.0f, fadeOutNormalized);
        case FadeState::Full: break;
    }
    return value;
}

Transform* CameraEffect::cameraTransform() const {
    // Without a camera this gives null, which callers have to check.
    Camera* camera = viewCamera.Get();
    return camera ? camera->transform() : nullptr;
}

}  // namespace Game::Character::CameraEffects
