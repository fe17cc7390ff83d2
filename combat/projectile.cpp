/*
 * Keeps the flight clock of a pooled projectile and its traffic with the pool. A derived class
 * starts the clock with Launched and polls FlightTimedOut, which ends a late flight through the
 * derived onHit; ReturnToPool stops the clock.
 */
#include "combat/projectile.h"

#include "combat/explosion.h"
#include "core/pool_manager.h"

using namespace engine;
using Game::GlobalComponent::PoolManager;

namespace Game::Weapons {

void Projectile::Launched() {
    inFlight = true;
    launchTime = Time::time();
}

bool Projectile::FlightTimedOut() {
    // With the default limit of 20, a launch at 5 s still flies at 24.9 s and ends at 25 s. Unless
    // onHit clears inFlight, as ReturnToPool does, the next poll would fire it again.
    if (!inFlight || Time::time() - launchTime < MaxFlightTime) return false;
    onHit();
    return true;
}

Effects::Explosion* Projectile::TakeExplosion() const {
    PoolManager* pools = PoolManager::TryInstance();
    if (!pools || !ExplosionPrefab) return nullptr;
    GameObject* blast = pools->GetFromPool(ExplosionPrefab.Get(), transform()->position(), Quaternion::identity);
    return blast ? blast->GetComponent<Effects::Explosion>() : nullptr;
}

void Projectile::ShowTrail(bool show) {
    if (Trail && Trail->activeSelf() != show) Trail->SetActive(show);
}

void Projectile::ReturnToPool() {
    // Cleared even without a pool, so a reused copy cannot time out before its next Launched.
    inFlight = false;
    if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(gameObject());
}

void Projectile::Describe(TypeBuilder<Projectile>& t) {
    t.Field("ExplosionPrefab", &Projectile::ExplosionPrefab);
    t.Field("Trail", &Projectile::Trail);
    t.Field("ExplosionRange", &Projectile::ExplosionRange);
    t.Field("ExplosionDamage", &Projectile::ExplosionDamage);
    t.Field("ExplosionForce", &Projectile::ExplosionForce);
    t.Field("ProjectileDamage", &Projectile::ProjectileDamage);
    t.Field("HitDamageType", &Projectile::HitDamageType);
    t.Field("DefenceIgnorance", &Projectile::DefenceIgnorance);
    t.Field("MaxFlightTime", &Projectile::MaxFlightTime);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::Projectile, engine::Behaviour)
