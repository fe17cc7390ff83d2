/*
 * Shows short-lived splashes at hit points from pooled copies of randomly picked templates. Start
 * fills the pools in advance, sized by the expected rate of hits, and Emit takes one copy per hit
 * and books its return. The engine registrations of the whole hit effect family are here too.
 */
#include "combat/blood_hit_effect.h"
#include "combat/sparks_hit_effect.h"

#include "core/pool_manager.h"
#include "platform/math.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

using Game::GlobalComponent::PoolManager;

// Copies alive at once are hits per second times lifetime, split over the templates and rounded
// up. The share is doubled because random picks are uneven. With 10 hits per second, 2 seconds and
// 3 templates, 20 are alive, the share is 7 and the result 14, unless the pool's default maximum
// is lower.
int SplashHitEffect::SplashCopiesPerTemplate() const {
    if (BloodSFXPrefabs.empty()) return 0;
    const float alive = FastestHitsPerSecond * DestructPrefabTime;
    const int share = static_cast<int>(std::ceil(alive / static_cast<float>(BloodSFXPrefabs.size())));
    return std::min(2 * share, PoolManager::PoolConfig{}.MaximumCount);
}

void SplashHitEffect::Start() {
    PoolManager* pools = PoolManager::TryInstance();
    if (!pools) return;
    const int copies = SplashCopiesPerTemplate();
    for (const engine::Ref<engine::GameObject>& prefab : BloodSFXPrefabs) {
        if (prefab) pools->InitPoolingPrefab(prefab.Get(), copies);
    }
}

void SplashHitEffect::Emit(engine::Vector3 position) {
    transform()->SetPosition(position);
    if (BloodSFXPrefabs.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(BloodSFXPrefabs.size()));
    engine::GameObject* prefab = BloodSFXPrefabs[static_cast<std::size_t>(pick)].Get();
    // An empty slot in the list costs the splash, though the effect has already moved.
    if (!prefab) return;
    PoolManager& pools = PoolManager::Instance();
    // A full pool costs this one splash, never the hit that asked for it.
    try {
        pools.ReturnToPoolWithDelay(pools.GetFromPool(prefab, position, engine::Quaternion::identity), DestructPrefabTime);
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("hit splash skipped: ") + error.what(), this);
    }
}

void SplashHitEffect::Describe(engine::TypeBuilder<SplashHitEffect>& t) {
    t.Field("BloodSFXPrefabs", &SplashHitEffect::BloodSFXPrefabs);
}

ENGINE_TYPE(BaseHitEffect, engine::Behaviour)
ENGINE_TYPE(SplashHitEffect, BaseHitEffect)
ENGINE_TYPE(MovingHitEffect, BaseHitEffect)
ENGINE_TYPE(BloodHitEffect, SplashHitEffect)
ENGINE_TYPE(BloodSFX, SplashHitEffect)
ENGINE_TYPE(SparksHitEffect, MovingHitEffect)
ENGINE_TYPE(SparksSFX, MovingHitEffect)
ENGINE_TYPE(WaterSpraySFX, MovingHitEffect)
