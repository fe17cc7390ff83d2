// A launcher: a gun whose shot is a projectile from the pool, thrown from its muzzle, or sent home
// on a point or an entity. A target closer than MinDistanceForShoot explodes at once in its place.
#pragma once

#include "combat/ranged_weapon.h"
#include "platform/physics.h"

namespace Game::Weapons {

class Projectile;

class RangeWeaponProjectile : public RangedWeapon {
public:
    static constexpr float MinDistanceForShoot = 1;

    engine::Ref<engine::GameObject> Projectile;
    float ProjectileSpeedRate = 50;
    // World up added to the unit launch direction before scaling: an arcing throw.
    float CurveRate = 0;
    // The body of a vehicle carrying the launcher; its velocity is added to every throw.
    engine::Ref<engine::Rigidbody> BaseRigidbody;

    void Attack(HitEntity* owner) override;
    void Attack(HitEntity* owner, engine::Vector3 direction) override;
    using RangedWeapon::Attack;
    void HomingAttack(HitEntity* owner, engine::Vector3 targetPosition);
    // Refused when the target is the owner.
    void HomingAttack(HitEntity* owner, HitEntity* target);

    static void Describe(engine::TypeBuilder<RangeWeaponProjectile>& t);

private:
    engine::Vector3 BaseVelocity() const;
    // A projectile from the pool at the muzzle, or none.
    Weapons::Projectile* TakeProjectile() const;
    // Throws it with `velocityChange`, then hands it the launcher's owner and touch damage.
    void Throw(Weapons::Projectile& projectile, HitEntity* owner, engine::Vector3 velocityChange) const;
    engine::Vector3 LaunchVelocity(engine::Vector3 direction) const;
    // The template's own values: a touch of the entity found, and an explosion at the point.
    void PointBlank(HitEntity* owner, HitEntity* found, engine::Vector3 point, engine::Vector3 direction) const;
    class HomingProjectile* TakeHoming() const;
};

}  // namespace Game::Weapons
