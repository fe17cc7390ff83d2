#include "combat/weapon_manager.h"

#include "combat/trace_sfx.h"

using namespace engine;

namespace Game::Weapons {

TraceSFX* WeaponManager::GetTraceSFX(ShotSFXType type) const {
    switch (type) {
        case ShotSFXType::AlternativeLaser: return AlternativeLaserTraceSfx.Get();
        case ShotSFXType::Laser: return LaserTraceSfx.Get();
        default: return GunTraceSfx.Get();
    }
}

void WeaponManager::StartTraceSfx(Transform* parent, ShotSFXType type, Vector3 shootDirection, float) {
    if (TraceSFX* trace = GetTraceSFX(type); trace && parent) trace->Emit(parent->position(), shootDirection);
}

void WeaponManager::Describe(TypeBuilder<WeaponManager>& t) {
    t.Field("GunTraceSfx", &WeaponManager::GunTraceSfx);
    t.Field("LaserTraceSfx", &WeaponManager::LaserTraceSfx);
    t.Field("AlternativeLaserTraceSfx", &WeaponManager::AlternativeLaserTraceSfx);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::WeaponManager, engine::Behaviour)
