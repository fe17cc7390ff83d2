// The underwater look: while the camera is below the water surface the hero's sensor last
// reported, thick fog in the water colour and a plain background of that colour.
//
// The effect does not know where water is; the sensor reports the surface height each physics
// step while the hero is in or above water. Once the camera is above it the height is forgotten,
// so the look comes back only after a new report.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace Game::GlobalComponent {

class UnderwaterEffect : public engine::Behaviour {
public:
    static constexpr float NoWater = -1000.0f;
    // How far the surface must be above the camera for the look to come on.
    static constexpr float SurfaceMargin = 0.1f;

    // The last effect to wake, else the first one in the scene (then registered).
    static UnderwaterEffect* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    // The height of the water surface the hero is in or above.
    void SetDepth(float d) { depth = d; }
    bool EffectEnabled() const { return effectEnabled; }

    static void Describe(engine::TypeBuilder<UnderwaterEffect>& t);

    engine::Color FogColor{0.1f, 0.3f, 0.35f, 1};
    // Kept for the scene files; the look uses no density.
    float FogDensity = 0;
    // The fog's end distance under water; it starts at a quarter of it.
    float FogStartDistance = 20;

private:
    void TurnOn();
    void TurnOff();
    void TakeGameCamera();

    static inline SceneSingleton<UnderwaterEffect> instance{"UnderwaterEffect", SingletonWins::Last};
    // The scene's fog colour when the effect woke.
    engine::Color noramalColor;
    engine::Ref<engine::Camera> gameCamera;
    float depth = NoWater;
    bool effectEnabled = false;
};

}  // namespace Game::GlobalComponent
