/*
 * Deals periodic damage to the entities whose colliders have entered a growing area. Enter events
 * and Activate feed the list through AddEntity, FixedUpdate hits everyone on it once per period,
 * and exits, pool returns and Deactivate take entities off.
 */
#include "combat/damage_over_time_area.h"

#include "combat/body_part_damage_reciever.h"
#include "core/pool_manager.h"
#include "hero/hit_entity.h"

#include <algorithm>

using namespace engine;
using Game::Character::CharacterController::HitEntity;
using Game::Enemy::BodyPartDamageReciever;
using Game::GlobalComponent::PoolManager;

namespace {
bool Holds(const std::vector<Ref<HitEntity>>& list, const HitEntity* entity) {
    return std::any_of(list.begin(), list.end(), [entity](const Ref<HitEntity>& e) { return e.Get() == entity; });
}
}  // namespace

void DamageOverTimeArea::Activate() {
    // Read before the base call, which may change the flag. Only a fresh activation picks up the
    // colliders already inside.
    const bool wasActive = effectIsActive;
    EffectGrowingArea::Activate();
    if (wasActive) return;
    for (const Ref<Collider>& inside : affectedColliders) {
        if (inside) AddEntity(*inside);
    }
}

void DamageOverTimeArea::Deactivate() {
    EffectGrowingArea::Deactivate();
    affectedHitEntities.clear();
}

void DamageOverTimeArea::OnTriggerEnter(Collider* other) {
    EffectGrowingArea::OnTriggerEnter(other);
    if (other) AddEntity(*other);
}

void DamageOverTimeArea::OnTriggerExit(Collider* other) {
    EffectGrowingArea::OnTriggerExit(other);
    if (other) Forget(other->gameObject());
}

void DamageOverTimeArea::AddEntity(Collider& collider) {
    HitEntity* entity = collider.GetComponent<HitEntity>();
    // Body parts resolve to their owner, so a body with several colliders inside is listed once
    // and hurt once per tick.
    if (auto* part = dynamic_cast<BodyPartDamageReciever*>(entity)) entity = part->RerouteEntity.Get();
    if (!entity || Holds(ignoreHitEntities, entity) || Holds(affectedHitEntities, entity)) return;
    affectedHitEntities.emplace_back(entity);
    // Pooled while inside, it raises no exit: it leaves the list on its way back instead.
    if (PoolManager* pools = PoolManager::TryInstance()) {
        pools->AddBeforeReturnEvent(entity->gameObject(),
                                    {this, "DamageOverTimeArea", [area = Ref<DamageOverTimeArea>(this)](GameObject* object) {
                                         // The hook can outlast the area, so it holds a Ref and
                                         // checks it.
                                         if (area) area->Forget(object);
                                     }});
    }
}

// Only nulled here: a tick's hit may return an entity to its pool while the list is walked.
void DamageOverTimeArea::Forget(const GameObject* object) {
    for (Ref<HitEntity>& entity : affectedHitEntities) {
        if (entity && entity->gameObject() == object) entity = nullptr;
    }
}

void DamageOverTimeArea::FixedUpdate() {
    EffectGrowingArea::FixedUpdate();
    const float now = Time::time();
    if (now - lastTicTime < TicPeriod) return;
    // The index and the re-read size keep the walk valid if a hit adds an entity and the vector
    // reallocates.
    for (std::size_t i = 0; i < affectedHitEntities.size(); ++i) {
        HitEntity* entity = affectedHitEntities[i].Get();
        // A disabled entity is skipped but keeps its place, so damage resumes when it is enabled
        // again.
        if (!entity || !entity->isActiveAndEnabled()) continue;
        entity->OnHit(DamageType, areaInitiator.Get(), DamagePerTic, Vector3::zero, Vector3::zero, 0);
    }
    // Nulled and dead entries are removed only after the walk, when no index depends on them.
    std::erase_if(affectedHitEntities, [](const Ref<HitEntity>& e) { return !e || e->IsDead(); });
    // Missed periods are not made up: with a period of 0.5 s, a step 1.2 s after the last tick
    // deals one DamagePerTic.
    lastTicTime = now;
}

void DamageOverTimeArea::SetIgnorable(std::span<HitEntity* const> entities) {
    // Replaces the earlier list. It is consulted only on adding, so an entity already affected
    // stays affected.
    ignoreHitEntities.assign(entities.begin(), entities.end());
}

void DamageOverTimeArea::Describe(TypeBuilder<DamageOverTimeArea>& t) {
    t.Field("TicPeriod", &DamageOverTimeArea::TicPeriod);
    t.Field("DamagePerTic", &DamageOverTimeArea::DamagePerTic);
    t.Field("DamageType", &DamageOverTimeArea::DamageType);
}

ENGINE_TYPE(DamageOverTimeArea, EffectGrowingArea)
