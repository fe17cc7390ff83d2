// A thrown body: one velocity change at launch, then the physics engine's gravity and contacts. Its
// first contact damages what it touched and explodes it.
#pragma once

#include "combat/projectile.h"
#include "platform/physics.h"

namespace Game::Weapons {

class BallisticProjectile : public Projectile {
public:
    // Kept with the template; the trail does not outlive the projectile.
    float DetachedTrailLifeTime = 0;

    void onHit() override;
    void Init(HitEntity* owner) override;
    void Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
              float damageReduction) override;
    void DeInit() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void FixedUpdate() override { FlightTimedOut(); }

    float FinalExplosionDamage() const { return finalExplosionDamage; }
    float FinalExplosionForce() const { return finalExplosionForce; }

    static void Describe(engine::TypeBuilder<BallisticProjectile>& t);

protected:
    engine::Ref<engine::Rigidbody> rigidBody;
    engine::Ref<HitEntity> currentOwner;
    float finalExplosionDamage = 0;
    float finalExplosionForce = 0;
};

}  // namespace Game::Weapons
