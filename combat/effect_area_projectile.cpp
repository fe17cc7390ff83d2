/*
 * Handles the landing of a thrown projectile: a direct hit on the touched entity, then a blast,
 * then an effect area taken from the pool, all credited to the current owner. The area is kept in
 * two members just long enough for DeInit, called last, to book its return to the pool.
 */
#include "combat/effect_area_projectile.h"

#include "combat/effect_area.h"
#include "combat/explosion.h"
#include "core/pool_manager.h"
#include "hero/hit_entity.h"

using namespace engine;
using Game::Character::CharacterController::HitEntity;
using Game::GlobalComponent::PoolManager;

void EffectAreaProjectile::OnCollisionEnter(const Collision& collision) {
    // Two contacts of one step must not land it twice.
    if (!inFlight) return;
    const Vector3 at = transform()->position();
    if (HitEntity* touched = collision.collider ? collision.collider->GetComponent<HitEntity>() : nullptr) {
        // A collision without contact points still hurts, at the projectile's own position and
        // with a zero normal.
        const ContactPoint contact = collision.contactCount > 0 ? collision.contacts[0] : ContactPoint{at, Vector3::zero};
        touched->OnHit(HitDamageType, currentOwner.Get(), ProjectileDamage, contact.point, contact.normal, DefenceIgnorance);
    }
    if (Game::Effects::Explosion* blast = TakeExplosion()) blast->Init(currentOwner.Get(), ExplosionDamage, ExplosionRange);
    PoolManager* pools = PoolManager::TryInstance();
    if (pools && AreaEffectPrefab) {
        if (GameObject* area = pools->GetFromPool(AreaEffectPrefab.Get(), at, Quaternion::identity)) {
            area->transform()->LookAt(Vector3::zero, collision.impulse);
            effectArea = area;
            effectAreaScript = area->GetComponent<EffectArea>();
            // Passing the owner makes him the area's initiator; a permanent area that already
            // started when enabled still takes him.
            if (effectAreaScript) effectAreaScript->Activate(currentOwner.Get());
        }
    }
    DeInit();
}

void EffectAreaProjectile::DeInit() {
    // Empty when the projectile ends without having left an area; the base clean-up alone runs
    // then.
    if (effectArea) {
        // The pool drops this return if the area came back and went to another user meanwhile.
        const float lasts = effectAreaScript ? effectAreaScript->EffectDuration : 0;
        // An effect of 10 s and a delay of 5 send the area back after 15 s.
        if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPoolWithDelay(effectArea.Get(), lasts + ReturnToPoolDelay);
        // Forgotten at once, so that another DeInit can't book the same area again.
        effectArea = nullptr;
        effectAreaScript = nullptr;
    }
    BallisticProjectile::DeInit();
}

void EffectAreaProjectile::Describe(TypeBuilder<EffectAreaProjectile>& t) {
    t.Field("AreaEffectPrefab", &EffectAreaProjectile::AreaEffectPrefab);
    t.Field("ReturnToPoolDelay", &EffectAreaProjectile::ReturnToPoolDelay);
}

ENGINE_TYPE(EffectAreaProjectile, Game::Weapons::BallisticProjectile)
