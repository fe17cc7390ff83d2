/*
 * Switches fog and camera background between the scene's look and the underwater look. Update
 * compares the reported surface height with the camera's height each frame and calls TurnOn or
 * TurnOff; effectEnabled makes both act only on a change.
 */
#include "camera/underwater_effect.h"

#include "camera/camera_manager.h"
#include "core/quality_manager.h"

using namespace engine;

namespace Game::GlobalComponent {

UnderwaterEffect* UnderwaterEffect::Instance() { return instance.GetOrFind(); }

void UnderwaterEffect::Awake() {
    instance.Register(this);
    // Taken on waking, before TurnOn can overwrite it; TurnOff puts this colour back.
    noramalColor = RenderSettings::fogColor();
}

void UnderwaterEffect::OnDestroy() { instance.Clear(this); }

void UnderwaterEffect::Start() { TakeGameCamera(); }

void UnderwaterEffect::TakeGameCamera() {
    if (CameraManager* cameras = CameraManager::Instance()) gameCamera = cameras->ViewCamera;
}

void UnderwaterEffect::Update() {
    Camera* camera = gameCamera.Get();
    if (!camera) return;
    // With the surface at 5, a camera at 4.8 turns the look on, as 5 is at least 4.9. At 4.95 it
    // turns off.
    if (depth >= camera->transform()->position().y + SurfaceMargin) {
        TurnOn();
    } else {
        TurnOff();
        depth = NoWater;
    }
}

void UnderwaterEffect::TurnOn() {
    // Update calls this every frame under water, so a changed FogColor or FogStartDistance shows
    // only after the next surfacing and diving.
    if (effectEnabled) return;
    if (!gameCamera) TakeGameCamera();
    // The quality settings may have the fog off; under water it is the look itself.
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    // With the default distance of 20 the fog begins at 5 and is full at 20.
    RenderSettings::SetFogEndDistance(FogStartDistance);
    RenderSettings::SetFogStartDistance(FogStartDistance * 0.25f);
    RenderSettings::SetFogColor(FogColor);
    if (Camera* camera = gameCamera.Get()) {
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = FogColor;
    }
    effectEnabled = true;
}

void UnderwaterEffect::TurnOff() {
    if (!effectEnabled) return;
    RenderSettings::SetFogColor(noramalColor);
    QualityManager::ChangeFog(false);
    if (Camera* camera = gameCamera.Get()) camera->clearFlags = CameraClearFlags::Skybox;
    effectEnabled = false;
}

void UnderwaterEffect::Describe(TypeBuilder<UnderwaterEffect>& t) {
    t.Field("FogColor", &UnderwaterEffect::FogColor);
    t.Field("FogDensity", &UnderwaterEffect::FogDensity);
    t.Field("FogStartDistance", &UnderwaterEffect::FogStartDistance);
}

}  // namespace Game::GlobalComponent

ENGINE_TYPE(Game::GlobalComponent::UnderwaterEffect, engine::Behaviour)
