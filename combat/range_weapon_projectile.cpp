/*
 * Fires projectiles from the pool in place of rays. Each attack first passes PrepareAttack, which
 * spends the round, then takes a projectile, throws it or sets it homing, and raises the shooting
 * alarm. A missing pool or template costs the projectile but does not give the round back. Only
 * the attack aimed by the camera looks at the distance and can settle the hit without a
 * projectile.
 */
#include "combat/range_weapon_projectile.h"

#include "combat/explosion.h"
#include "combat/homing_projectile.h"
#include "combat/projectile.h"
#include "core/pool_manager.h"
#include "hero/cast_result.h"
#include "hero/hit_entity.h"
#include "hero/player.h"
#include "hero/target_manager.h"

using namespace engine;
using Game::Character::CharacterController::CastResult;
using Game::Character::CharacterController::TargetManager;
using Game::GlobalComponent::PoolManager;

namespace Game::Weapons {

namespace {
// How far ahead of the camera a shot that hit nothing aims.
constexpr float kMissDistance = 100;
}  // namespace

// Zero without a carrier, so a launcher on foot adds nothing to the throw.
Vector3 RangeWeaponProjectile::BaseVelocity() const {
    return BaseRigidbody ? BaseRigidbody->velocity() : Vector3::zero;
}

// The carrier's velocity is added after scaling, so the speed rate does not multiply it. Direction
// (0, 0, 2), curve 0.2, rate 50 and a carrier at (0, 0, 10) give (0, 0.2, 1), then (0, 10, 50),
// then (0, 10, 60).
Vector3 RangeWeaponProjectile::LaunchVelocity(Vector3 direction) const {
    return (direction.normalized() + Vector3::up * CurveRate) * ProjectileSpeedRate + BaseVelocity();
}

// Null also when the copy lacks the projectile component, so callers test the result before
// throwing.
Weapons::Projectile* RangeWeaponProjectile::TakeProjectile() const {
    PoolManager* pools = PoolManager::TryInstance();
    if (!pools || !Projectile) return nullptr;
    const Transform* muzzle = MuzzleOrSelf();
    GameObject* copy = pools->GetFromPool(Projectile.Get(), muzzle->position(), muzzle->rotation());
    return copy ? copy->GetComponent<Weapons::Projectile>() : nullptr;
}

void RangeWeaponProjectile::Throw(Weapons::Projectile& projectile, HitEntity* owner, Vector3 velocityChange) const {
    // A velocity change ignores mass, so light and heavy projectiles leave at the same speed.
    if (auto* body = projectile.GetComponent<Rigidbody>()) body->AddForce(velocityChange, ForceMode::VelocityChange);
    projectile.Init(owner, Weapons::Projectile::KeepValue, Damage, WeaponDamageType, DefenceIgnorence);
}

void RangeWeaponProjectile::PointBlank(HitEntity* owner, HitEntity* found, Vector3 point, Vector3 direction) const {
    // The template itself is only read and no copy of it is launched. The damage therefore comes
    // from the projectile's own values, not from the launcher's Damage.
    const auto* model = Projectile ? Projectile->GetComponent<Weapons::Projectile>() : nullptr;
    if (!model) return;
    if (found) found->OnHit(model->HitDamageType, owner, model->ProjectileDamage, point, direction, 0);
    PoolManager* pools = PoolManager::TryInstance();
    // The explosion does not depend on an entity having been found, so a close wall sets it off
    // too.
    if (!pools || !model->ExplosionPrefab) return;
    GameObject* copy = pools->GetFromPool(model->ExplosionPrefab.Get(), point, Quaternion::identity);
    if (auto* blast = copy ? copy->GetComponent<Effects::Explosion>() : nullptr) {
        blast->Init(owner, model->ExplosionDamage, model->ExplosionRange, model->ExplosionForce);
    }
}

void RangeWeaponProjectile::Attack(HitEntity* owner) {
    if (!PrepareAttack()) return;
    TargetManager* aim = TargetManager::Instance();
    if (!aim) return;
    Vector3 direction;
    // A copy: the touch and the blast below may cast again into the shared record.
    const CastResult result = aim->ShootFromCamera(owner, GetScatterVector(), direction, AttackDistance, this, true);
    Vector3 target = result.HitPosition;
    // Without a target there is no hit point to aim at. An eye at (0, 2, 0) looking along (0, 0,
    // 1) gives (0, 2, 100).
    if (!result.TargetObject) {
        const Vector3 eye = aim->Camera ? aim->Camera->transform()->position() : MuzzleOrSelf()->position();
        target = eye + direction * kMissDistance;
    }
    if (result.RayLength < MinDistanceForShoot) {
        PointBlank(owner, result.HitEntity, target, direction);
    } else if (Weapons::Projectile* projectile = TakeProjectile()) {
        const Transform* muzzle = MuzzleOrSelf();
        Vector3 launch = target - muzzle->position();
        // The camera and the muzzle stand in different places, so a point the camera sees can lie
        // behind the muzzle. The negative dot product reveals this, and the camera's direction is
        // used so that the shot does not fly backwards.
        if (Vector3::Dot(launch, muzzle->forward()) < 0) launch = direction;
        Throw(*projectile, owner, LaunchVelocity(launch));
    }
    OnShootAlarm(owner, nullptr);
}

// The direction is used as given, with no scatter and no test for a close target.
void RangeWeaponProjectile::Attack(HitEntity* owner, Vector3 direction) {
    if (!PrepareAttack()) return;
    if (Weapons::Projectile* projectile = TakeProjectile()) Throw(*projectile, owner, LaunchVelocity(direction));
    OnShootAlarm(owner, nullptr);
}

HomingProjectile* RangeWeaponProjectile::TakeHoming() const {
    Weapons::Projectile* projectile = TakeProjectile();
    if (!projectile) return nullptr;
    auto* homing = dynamic_cast<HomingProjectile*>(projectile);
    if (!homing) {
        Debug::LogError("A homing shot needs a HomingProjectile", this);
        // A projectile of the wrong kind goes straight back, or it would remain in the scene
        // without ever being initialised.
        if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(projectile->gameObject());
    }
    return homing;
}

void RangeWeaponProjectile::HomingAttack(HitEntity* owner, Vector3 targetPosition) {
    if (!PrepareAttack()) return;
    if (HomingProjectile* homing = TakeHoming()) {
        homing->Init(targetPosition, owner, Weapons::Projectile::KeepValue, Damage, WeaponDamageType, DefenceIgnorence);
    }
    OnShootAlarm(owner, nullptr);
}

void RangeWeaponProjectile::HomingAttack(HitEntity* owner, HitEntity* target) {
    if (!PrepareAttack() || target == owner) return;
    if (HomingProjectile* homing = TakeHoming()) {
        homing->Init(target, owner, Weapons::Projectile::KeepValue, Damage, WeaponDamageType, DefenceIgnorence);
    }
    // Here the target is known at launch, so the alarm can name it; the other attacks pass none.
    OnShootAlarm(owner, target);
}

void RangeWeaponProjectile::Describe(TypeBuilder<RangeWeaponProjectile>& t) {
    t.Field("Projectile", &RangeWeaponProjectile::Projectile);
    t.Field("ProjectileSpeedRate", &RangeWeaponProjectile::ProjectileSpeedRate);
    t.Field("CurveRate", &RangeWeaponProjectile::CurveRate);
    t.Field("BaseRigidbody", &RangeWeaponProjectile::BaseRigidbody);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::RangeWeaponProjectile, Game::Weapons::RangedWeapon)
