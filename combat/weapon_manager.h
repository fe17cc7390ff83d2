// The scene's shared gun effects: one muzzle flash light that every shot borrows for a moment,
// and the shot and trace effect of each shot kind.
//
// The flash light is parented to the muzzle that fired and goes back to the manager when the
// flash ends, so a gun that is pooled or hidden never takes it along.
#pragma once

#include "combat/weapon_enums.h"
#include "core/scene_singleton.h"
#include "platform/engine.h"

namespace engine {
class Light;
}

namespace Game::Character::CharacterController {
class GunSFX;
}

namespace Game::Weapons {

class TraceSFX;

class WeaponManager : public engine::Behaviour {
public:
    using GunSFX = Character::CharacterController::GunSFX;

    static constexpr float TracerDestroyTime = 1.0f;

    engine::Ref<engine::Light> FlashLight;
    engine::Ref<GunSFX> GunShotSfx;
    engine::Ref<GunSFX> LaserShotSfx;
    engine::Ref<GunSFX> AlternativeLaserShotSfx;
    engine::Ref<TraceSFX> GunTraceSfx;
    engine::Ref<TraceSFX> LaserTraceSfx;
    engine::Ref<TraceSFX> AlternativeLaserTraceSfx;
    bool DoFlash = true;
    float FlashDuration = 0.1f;
    engine::Ref<engine::GameObject> chooseWeaponPanel;

    // None before one woke.
    static WeaponManager* Instance() { return instance.Get(); }

    // Registers and puts the flash light out.
    void Awake() override;
    void OnDestroy() override { instance.Clear(this); }
    void Update() override;

    bool IsFlashing() const { return isFlashing; }

    GunSFX* GetShotSFX(ShotSFXType type) const;
    TraceSFX* GetTraceSFX(ShotSFXType type) const;
    void StartShootSFX(engine::Transform* parent, ShotSFXType type);
    void StartTraceSfx(engine::Transform* parent, ShotSFXType type, engine::Vector3 shootDirection, float traceLength);
    void StopShootSFX();
    void ResetShootSFX();
    // Hides the weapon-choice panel and resumes play.
    void CloseWeaponPanel();

    static void Describe(engine::TypeBuilder<WeaponManager>& t);

private:
    // Light out, and back under the manager where it was in the world.
    void EndFlash();

    static inline SceneSingleton<WeaponManager> instance{"WeaponManager"};
    float flashTimeout = 0;
    bool isFlashing = false;
};

}  // namespace Game::Weapons
