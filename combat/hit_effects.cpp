#include "combat/blood_hit_effect.h"
#include "combat/sparks_hit_effect.h"

#include "core/pool_manager.h"
#include "platform/math.h"

using Game::GlobalComponent::PoolManager;

void BloodHitEffect::Emit(engine::Vector3 position) {
    transform()->SetPosition(position);
    if (BloodSFXPrefabs.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(BloodSFXPrefabs.size()));
    engine::GameObject* prefab = BloodSFXPrefabs[static_cast<std::size_t>(pick)].Get();
    if (!prefab) return;
    PoolManager& pools = PoolManager::Instance();
    pools.ReturnToPoolWithDelay(pools.GetFromPool(prefab, position, engine::Quaternion::identity), DestructPrefabTime);
}

void BloodHitEffect::Describe(engine::TypeBuilder<BloodHitEffect>& t) {
    t.Field("BloodSFXPrefabs", &BloodHitEffect::BloodSFXPrefabs);
}

ENGINE_TYPE(BloodHitEffect, engine::Behaviour)
ENGINE_TYPE(SparksHitEffect, engine::Behaviour)
