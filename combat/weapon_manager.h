// The scene's shared shot effects: the trace of each shot kind, drawn from a gun's muzzle.
#pragma once

#include "combat/weapon_enums.h"
#include "core/scene_singleton.h"
#include "platform/engine.h"

namespace Game::Weapons {

class TraceSFX;

class WeaponManager : public engine::Behaviour {
public:
    static constexpr float TracerDestroyTime = 1.0f;

    engine::Ref<TraceSFX> GunTraceSfx;
    engine::Ref<TraceSFX> LaserTraceSfx;
    engine::Ref<TraceSFX> AlternativeLaserTraceSfx;

    // None before one woke.
    static WeaponManager* Instance() { return instance.Get(); }

    void Awake() override { instance.Register(this); }
    void OnDestroy() override { instance.Clear(this); }

    TraceSFX* GetTraceSFX(ShotSFXType type) const;
    void StartTraceSfx(engine::Transform* parent, ShotSFXType type, engine::Vector3 shootDirection, float traceLength);

    static void Describe(engine::TypeBuilder<WeaponManager>& t);

private:
    static inline SceneSingleton<WeaponManager> instance{"WeaponManager"};
};

}  // namespace Game::Weapons
