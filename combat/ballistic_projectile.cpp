/*
 * Carries a pooled projectile from launch to blast. Init stores the shot's owner and damage and
 * works out the explosion's final strength; the first collision deals direct damage, and onHit
 * then hands the final values to an explosion and returns the projectile to its pool. The owner
 * must stay set until the explosion has been given it.
 */
#include "combat/ballistic_projectile.h"

#include "combat/explosion.h"
#include "hero/hit_entity.h"
#include "hero/player.h"

using namespace engine;
using Game::Character::CharacterController::Player;
using Game::Character::Stats::StatsList;

namespace Game::Weapons {

void BallisticProjectile::Init(HitEntity* owner) {
    Init(owner, KeepValue, KeepValue, DamageType::Explosion, 0);
}

void BallisticProjectile::Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                               DamageType damageType, float damageReduction) {
    HitDamageType = damageType;
    currentOwner = owner;
    DefenceIgnorance = damageReduction;
    // KeepValue leaves the field as it is. Any other value is written into the field and stays
    // there for later launches of this copy.
    if (explosionMaxDamage != KeepValue) ExplosionDamage = explosionMaxDamage;
    if (projectileDamage != KeepValue) ProjectileDamage = projectileDamage;
    // The final values start again from the base fields at each launch, so a reused copy does not
    // multiply twice. With a base of 100 and a hero multiplier of 1.5 the final damage is 150 and
    // the field remains 100.
    finalExplosionDamage = ExplosionDamage;
    finalExplosionForce = ExplosionForce;
    if (auto* hero = dynamic_cast<Player*>(owner)) {
        finalExplosionDamage *= hero->stats.GetPlayerStat(StatsList::ExplosionDamageMult);
        finalExplosionForce *= hero->stats.GetPlayerStat(StatsList::ExplosionForceMult);
    }
    if (!rigidBody) rigidBody = GetComponent<Rigidbody>();
    ShowTrail(true);
    Launched();
}

void BallisticProjectile::OnCollisionEnter(const Collision& collision) {
    // Two contacts of one step must not explode it twice.
    if (!inFlight) return;
    if (HitEntity* touched = collision.collider ? collision.collider->GetComponent<HitEntity>() : nullptr) {
        // Without a contact point the hit is placed at the projectile's own position with a zero
        // normal.
        const ContactPoint contact = collision.contactCount > 0 ? collision.contacts[0] : ContactPoint{transform()->position(), Vector3::zero};
        touched->OnHit(HitDamageType, currentOwner.Get(), ProjectileDamage, contact.point, contact.normal, DefenceIgnorance);
    }
    onHit();
}

void BallisticProjectile::onHit() {
    if (Effects::Explosion* blast = TakeExplosion()) {
        // This has to precede DeInit, which clears currentOwner.
        blast->Init(currentOwner.Get(), finalExplosionDamage, ExplosionRange, finalExplosionForce);
    }
    DeInit();
}

void BallisticProjectile::DeInit() {
    ShowTrail(false);
    if (rigidBody) {
        // The body is reused from the pool, so leftover speed and spin would carry into the next
        // launch.
        rigidBody->SetVelocity(Vector3::zero);
        rigidBody->SetAngularVelocity(Vector3::zero);
    }
    currentOwner = nullptr;
    ReturnToPool();
}

void BallisticProjectile::Describe(TypeBuilder<BallisticProjectile>& t) {
    t.Field("DetachedTrailLifeTime", &BallisticProjectile::DetachedTrailLifeTime);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::BallisticProjectile, Game::Weapons::Projectile)
