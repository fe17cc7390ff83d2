/*
 * Plays the flash, shot and trace effects for guns, choosing the effect by shot kind.
 * StartShootSFX moves the one shared light to the firing muzzle and starts a countdown, Update
 * runs that countdown, and EndFlash darkens the light and takes it back. The isFlashing flag ties
 * these together, so the countdown and StopShootSFX act only while a flash is running.
 */
#include "combat/weapon_manager.h"

#include "combat/trace_sfx.h"
#include "hero/gun_sfx.h"
#include "platform/render.h"
#include "ui/ui_game.h"

using namespace engine;

namespace Game::Weapons {

void WeaponManager::Awake() {
    instance.Register(this);
    if (FlashLight) FlashLight->intensity = 0;
}

void WeaponManager::Update() {
    if (!DoFlash || !isFlashing) return;
    // With a FlashDuration of 0.1 and frames of 0.04 seconds the timeout goes 0.06, 0.02, -0.02,
    // so the flash ends on the third frame.
    flashTimeout -= Time::deltaTime();
    if (flashTimeout < 0) EndFlash();
}

WeaponManager::GunSFX* WeaponManager::GetShotSFX(ShotSFXType type) const {
    switch (type) {
        case ShotSFXType::AlternativeLaser: return AlternativeLaserShotSfx.Get();
        case ShotSFXType::Laser: return LaserShotSfx.Get();
        // Gun, None and any value without its own case share the gun effect; GetTraceSFX falls
        // back in the same way.
        default: return GunShotSfx.Get();
    }
}

TraceSFX* WeaponManager::GetTraceSFX(ShotSFXType type) const {
    switch (type) {
        case ShotSFXType::AlternativeLaser: return AlternativeLaserTraceSfx.Get();
        case ShotSFXType::Laser: return LaserTraceSfx.Get();
        default: return GunTraceSfx.Get();
    }
}

void WeaponManager::StartShootSFX(Transform* parent, ShotSFXType type) {
    if (!parent) return;
    if (FlashLight) {
        // A shot fired during another flash takes the light from the earlier muzzle and restarts
        // the full duration. The local position is zeroed after parenting so that the light sits
        // exactly on the new muzzle.
        FlashLight->transform()->SetParent(parent, false);
        FlashLight->transform()->SetLocalPosition(Vector3::zero);
        FlashLight->intensity = 1;
        isFlashing = true;
        flashTimeout = FlashDuration;
    }
    if (GunSFX* shot = GetShotSFX(type)) shot->Emit(parent->position(), parent->forward());
}

void WeaponManager::StartTraceSfx(Transform* parent, ShotSFXType type, Vector3 shootDirection, float) {
    if (TraceSFX* trace = GetTraceSFX(type); trace && parent) trace->Emit(parent->position(), shootDirection);
}

void WeaponManager::EndFlash() {
    // The flag is cleared before the light is checked, so the countdown stops even when the light
    // is gone.
    isFlashing = false;
    if (!FlashLight) return;
    FlashLight->intensity = 0;
    FlashLight->transform()->SetParent(transform(), true);
}

void WeaponManager::StopShootSFX() {
    if (isFlashing) EndFlash();
}

void WeaponManager::ResetShootSFX() {
    StopShootSFX();
    // StopShootSFX does nothing when no flash is running, so the light is brought back under the
    // manager here in either case.
    if (FlashLight) FlashLight->transform()->SetParent(transform(), true);
}

void WeaponManager::CloseWeaponPanel() {
    if (chooseWeaponPanel) chooseWeaponPanel->SetActive(false);
    if (auto* screen = UI::UIGame::Instance()) screen->Resume();
}

void WeaponManager::Describe(TypeBuilder<WeaponManager>& t) {
    t.Field("FlashLight", &WeaponManager::FlashLight);
    t.Field("GunShotSfx", &WeaponManager::GunShotSfx);
    t.Field("LaserShotSfx", &WeaponManager::LaserShotSfx);
    t.Field("AlternativeLaserShotSfx", &WeaponManager::AlternativeLaserShotSfx);
    t.Field("GunTraceSfx", &WeaponManager::GunTraceSfx);
    t.Field("LaserTraceSfx", &WeaponManager::LaserTraceSfx);
    t.Field("AlternativeLaserTraceSfx", &WeaponManager::AlternativeLaserTraceSfx);
    t.Field("DoFlash", &WeaponManager::DoFlash);
    t.Field("FlashDuration", &WeaponManager::FlashDuration);
    t.Field("chooseWeaponPanel", &WeaponManager::chooseWeaponPanel);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::WeaponManager, engine::Behaviour)
