/*
 * Flies a pooled projectile in legs and ends the flight with a blast. An Init form first runs
 * Prepare, which resets the state, then sets the flags that choose the flight; FixedUpdate reads
 * those flags on every physics step. A guided shot goes to its first waypoint, then towards an end
 * position or a live entity, while a simple one is only watched until its collider may come on. A
 * contact leads through onHit to DeInit, which clears the state and returns the copy to the pool.
 */
#include "combat/homing_projectile.h"

#include "combat/body_part_damage_reciever.h"
#include "combat/explosion.h"
#include "hero/hit_entity.h"

using namespace engine;

namespace Game::Weapons {

// Must run before an Init form sets its own flags, since it clears them. KeepValue leaves the
// damage already stored on the projectile as it is.
void HomingProjectile::Prepare(HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                               DamageType damageType, float damageReduction) {
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
    if (!sphereCollider) sphereCollider = GetComponent<SphereCollider>();
    ShowTrail(true);
    startPosition = transform()->position();
    HitDamageType = damageType;
    currentOwner = owner;
    DefenceIgnorance = damageReduction;
    if (explosionMaxDamage != KeepValue) ExplosionDamage = explosionMaxDamage;
    if (projectileDamage != KeepValue) ProjectileDamage = projectileDamage;
    homingStep = 0;
    homingToTarget = false;
    haveTarget = false;
    havePosition = false;
    isSimple = false;
    currentTarget = nullptr;
    SetContactCollider(false);
    Launched();
}

void HomingProjectile::Init(HitEntity* owner) {
    Init(owner, KeepValue, KeepValue, DamageType::Explosion, 0);
}

// FixedUpdate tests isSimple first and returns, so the waypoint flags set here never steer this
// shot.
void HomingProjectile::Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage, DamageType damageType,
                            float damageReduction) {
    Prepare(owner, explosionMaxDamage, projectileDamage, damageType, damageReduction);
    currentTargetPos = transform()->position() + FirstPoint;
    homingToFirstPos = true;
    havePosition = true;
    isSimple = true;
}

void HomingProjectile::StartGuided() {
    const Transform* self = transform();
    currentTargetPos = self->position() + self->right() * FirstPoint.x + self->up() * FirstPoint.y +
                       self->forward() * FirstPoint.z;
    homingToFirstPos = true;
}

void HomingProjectile::Init(Vector3 position, HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                            DamageType damageType, float damageReduction) {
    Prepare(owner, explosionMaxDamage, projectileDamage, damageType, damageReduction);
    endPosition = position;
    StartGuided();
    havePosition = true;
}

void HomingProjectile::Init(HitEntity* target, HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                            DamageType damageType, float damageReduction) {
    Prepare(owner, explosionMaxDamage, projectileDamage, damageType, damageReduction);
    // A body part is swapped for the entity it reroutes to, so the shot follows that entity.
    if (auto* part = dynamic_cast<Enemy::BodyPartDamageReciever*>(target)) target = part->RerouteEntity.Get();
    currentTarget = target;
    StartGuided();
    haveTarget = true;
}

// The position is worked out anew from the leg's start, not added to the last one, so a moving
// goal shifts the whole line. At speed 10 and a step of 0.02 seconds, homingStep grows by 0.2,
// which is 0.05 of a leg 4 units long. A leg of zero length counts as done.
float HomingProjectile::Advance(Vector3 goal) {
    homingStep += Time::fixedDeltaTime() * Speed;
    const float length = Vector3::Distance(startPosition, goal);
    const float done = length > 0 ? homingStep / length : 1.0f;
    transform()->SetPosition(Vector3::Lerp(startPosition, goal, done));
    return done;
}

void HomingProjectile::Face(Vector3 point) {
    // From the point itself there is no direction to look in, so the rotation stays.
    if ((point - transform()->position()).sqrMagnitude() > 0) transform()->LookAt(point);
}

void HomingProjectile::FixedUpdate() {
    if (FlightTimedOut()) return;
    if (isSimple) {
        // The launch velocity carries a simple shot; only its distance from the start is checked
        // here.
        if (sphereCollider && !sphereCollider->enabled() &&
            Vector3::Distance(transform()->position(), startPosition) >= SimpleColliderDistance) {
            SetContactCollider(true);
        }
        return;
    }
    if (homingToFirstPos) {
        Face(currentTargetPos);
        Advance(currentTargetPos);
        if (Vector3::Distance(transform()->position(), currentTargetPos) < FirstPointReach) {
            homingToFirstPos = false;
            homingToTarget = true;
            // The second leg is measured from here. With the old start and step, Advance would
            // place the shot on a line from the launch point.
            startPosition = transform()->position();
            homingStep = 0;
            SetContactCollider(true);
        }
        return;
    }
    if (!homingToTarget) return;
    if (haveTarget) {
        // A target that is gone leaves the shot where it is until its time runs out.
        if (!currentTarget) return;
        const Vector3 goal = currentTarget->transform()->position() + currentTarget->NPCShootVectorOffset();
        Face(goal);
        Advance(goal);
    } else if (havePosition) {
        Face(endPosition);
        Advance(endPosition);
        // At rest neither branch applies any more, and only a contact or the time limit ends the
        // flight.
        if (Vector3::Distance(transform()->position(), endPosition) < EndPointReach) havePosition = false;
    }
}

void HomingProjectile::OnCollisionEnter(const Collision& collision) {
    if (!inFlight) return;
    if (HitEntity* touched = collision.collider ? collision.collider->GetComponent<HitEntity>() : nullptr) {
        // A collision without contact points falls back to the projectile's own position and a
        // zero normal.
        const ContactPoint contact = collision.contactCount > 0 ? collision.contacts[0] : ContactPoint{transform()->position(), Vector3::zero};
        touched->OnHit(DamageType::Explosion, currentOwner.Get(), ProjectileDamage, contact.point, contact.normal, 0);
    }
    // The blast follows the direct hit, so the touched entity can take damage from both.
    onHit();
}

void HomingProjectile::onHit() {
    // The explosion template's own force: no hero stat multiplies a homing blast.
    if (Effects::Explosion* blast = TakeExplosion()) blast->Init(currentOwner.Get(), ExplosionDamage, ExplosionRange);
    // Only after the blast, because DeInit clears the owner that the blast is credited to.
    DeInit();
}

void HomingProjectile::SetContactCollider(bool on) {
    if (sphereCollider && sphereCollider->enabled() != on) sphereCollider->SetEnabled(on);
}

void HomingProjectile::DeInit() {
    ShowTrail(false);
    // A pooled body would otherwise carry this flight's motion into its next one.
    if (rigidbody) {
        rigidbody->SetVelocity(Vector3::zero);
        rigidbody->SetAngularVelocity(Vector3::zero);
    }
    SetContactCollider(false);
    currentOwner = nullptr;
    currentTarget = nullptr;
    homingToFirstPos = false;
    homingToTarget = false;
    haveTarget = false;
    havePosition = false;
    isSimple = false;
    ReturnToPool();
}

void HomingProjectile::Describe(TypeBuilder<HomingProjectile>& t) {
    t.Field("FirstPoint", &HomingProjectile::FirstPoint);
    t.Field("Speed", &HomingProjectile::Speed);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::HomingProjectile, Game::Weapons::Projectile)
