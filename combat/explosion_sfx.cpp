/*
 * Plays a blast's sound and shows its visual at a point. The sound goes through the point sound
 * manager; the visual is a pooled copy that is booked for its return in the same call, so callers
 * have nothing to clean up.
 */
#include "combat/explosion_sfx.h"

#include "core/point_sound_manager.h"
#include "core/pool_manager.h"

using namespace engine;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::TypeOfSound;

namespace Game::Effects {

void ExplosionSFX::Emit(Vector3 position, GameObject* prefab, AudioClip* customSound, float customVolume) {
    ExplosionPrefab = prefab;
    // Handled before the prefab check, so a blast without a visual is still heard.
    if (PointSoundManager* sounds = PointSoundManager::Instance()) {
        if (customSound) {
            sounds->PlaySoundAtPoint(position, customSound, customVolume);
        } else {
            sounds->PlaySoundAtPoint(position, TypeOfSound::Explosion);
        }
    }
    if (!prefab) {
        transform()->SetPosition(position);
        return;
    }
    PoolManager& pools = PoolManager::Instance();
    // The pool takes the copy back after PrefabDestructTime seconds.
    pools.ReturnToPoolWithDelay(pools.GetFromPool(prefab, position, Quaternion::identity), PrefabDestructTime);
}

void ExplosionSFX::Describe(TypeBuilder<ExplosionSFX>& t) {
    t.Field("PrefabDestructTime", &ExplosionSFX::PrefabDestructTime);
    t.Field("ExplosionPrefab", &ExplosionSFX::ExplosionPrefab);
}

}  // namespace Game::Effects

ENGINE_TYPE(Game::Effects::ExplosionSFX, engine::Behaviour)
