// A projectile moved by its own code at a constant speed: first to a point just off the muzzle,
// then straight to a fixed position or after a moving entity; it explodes on contact. Its contact
// collider stays off until the first leg ends, so it cannot hit the launcher.
#pragma once

#include "combat/projectile.h"
#include "platform/physics.h"

namespace Game::Weapons {

class HomingProjectile : public Projectile {
public:
    // A simple shot's collider comes on once it is this far from its start.
    static constexpr float SimpleColliderDistance = 1.2f;
    // Within this of the first waypoint the second leg begins.
    static constexpr float FirstPointReach = 0.1f;
    // Within this of its end position the shot comes to rest.
    static constexpr float EndPointReach = 0.01f;

    // The first waypoint: a world offset for a simple shot, in the projectile's own axes otherwise.
    engine::Vector3 FirstPoint;
    float Speed = 10;

    void onHit() override;
    // The plain form: flies by the launch velocity alone.
    void Init(HitEntity* owner) override;
    void Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
              float damageReduction) override;
    void Init(engine::Vector3 position, HitEntity* owner, float explosionMaxDamage, float projectileDamage,
              DamageType damageType, float damageReduction);
    void Init(HitEntity* target, HitEntity* owner, float explosionMaxDamage, float projectileDamage,
              DamageType damageType, float damageReduction);
    void DeInit() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    bool HomingToFirstPos() const { return homingToFirstPos; }
    bool HomingToTarget() const { return homingToTarget; }
    bool HavePosition() const { return havePosition; }
    bool IsSimple() const { return isSimple; }

    static void Describe(engine::TypeBuilder<HomingProjectile>& t);

private:
    // What every Init form sets: body parts, start, damage, owner.
    void Prepare(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
                 float damageReduction);
    // The guided first leg towards the waypoint in the projectile's own axes.
    void StartGuided();
    // One step along the current leg towards `goal`; the fraction of the leg done.
    float Advance(engine::Vector3 goal);
    void Face(engine::Vector3 point);
    void SetContactCollider(bool on);

    float homingStep = 0;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<HitEntity> currentOwner;
    engine::Vector3 currentTargetPos;
    engine::Vector3 endPosition;
    engine::Vector3 startPosition;
    engine::Ref<HitEntity> currentTarget;
    bool homingToFirstPos = false;
    bool homingToTarget = false;
    bool haveTarget = false;
    bool havePosition = false;
    bool isSimple = false;
    engine::Ref<engine::SphereCollider> sphereCollider;
};

}  // namespace Game::Weapons
