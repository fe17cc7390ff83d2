/*
 * Applies one blast to what lies within a radius, with damage and push falling off linearly
 * towards the rim. The Init calls that take an initiator store the strength, run ExplosionProcess
 * and return the object to the pool before they end. ExplosionProcess writes position, direction,
 * force and damage for the collider at hand into members that the Explode methods read, so those
 * methods are meaningful only inside its loop. The explodedEntities list lives for one blast and
 * keeps an entity with several colliders from being hit repeatedly.
 */
#include "combat/explosion.h"

#include "combat/body_part_damage_reciever.h"
#include "combat/explosion_sfx.h"
#include "combat/humanoid_status_npc.h"
#include "combat/ragdoll_damage_reciever.h"
#include "combat/ragdoll_mark.h"
#include "combat/ragdoll_status.h"
#include "core/pool_manager.h"
#include "core/pseudo_dynamic_object.h"
#include "hero/human.h"
#include "platform/physics.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_status.h"

#include <algorithm>

using namespace engine;
using Game::Character::CharacterController::Human;
using Game::Enemy::BodyPartDamageReciever;
using Game::Enemy::HumanoidStatusNPC;
using Game::Enemy::RagdollDamageReciever;
using Game::Enemy::RagdollMark;
using Game::Enemy::RagdollStatus;
using Game::GlobalComponent::PseudoDynamicObject;
using Game::Vehicle::DrivableTank;
using Game::Vehicle::VehicleStatus;

namespace Game::Effects {

namespace {
// Room for the entities of one blast, made once so that a blast among many bodies allocates nothing.
constexpr std::size_t kEntityRoom = 64;
}  // namespace

void Explosion::Awake() {
    // Later Init calls overwrite these three fields, so the starting values are saved for Init()
    // to restore when the object is used again.
    templateValues = {MaxDamage, ExplosionRange, MaxForce};
    explodedEntities.reserve(kEntityRoom);
}

// Restores the saved values and sets off nothing.
void Explosion::Init() {
    MaxDamage = templateValues.maxDamage;
    ExplosionRange = templateValues.range;
    MaxForce = templateValues.force;
}

// Uses damage and range as they stand, which after an earlier blast are that blast's values unless
// Init() was called in between.
void Explosion::Init(HitEntity* initiator, std::span<GameObject* const> ignored) {
    Init(initiator, MaxDamage, ExplosionRange, ignored);
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float range, std::span<GameObject* const> ignored) {
    currentMaxDamage = MaxDamage = maxDamage;
    ExplosionRange = range;
    explosionInitiator = initiator;
    const Vector3 centre = transform()->position();
    // Without the emitter the blast still hurts; only its picture and sound are lost.
    if (ExplosionSFX* sfx = ExplosionSFX::Instance()) sfx->Emit(centre, ExplosionFxPrefab.Get());
    // A range of 0 or less reaches nothing (and would divide by it).
    if (ExplosionRange > 0) ExplosionProcess(ignored);
    GlobalComponent::PoolManager::Instance().ReturnToPool(gameObject());
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float range, float force,
                     std::span<GameObject* const> ignored) {
    // Must be set first, because the call below carries out the whole blast before it returns.
    MaxForce = force;
    Init(initiator, maxDamage, range, ignored);
}

void Explosion::ExplosionProcess(std::span<GameObject* const> ignored) {
    const Vector3 centre = transform()->position();
    const int found = Physics::OverlapSphereNonAlloc(centre, ExplosionRange, collidersInRange, AffectedLayerMask);
    // Stops at found: entries beyond it may be left over from an earlier query.
    for (int i = 0; i < found; ++i) {
        Collider* collider = collidersInRange[static_cast<std::size_t>(i)];
        if (IsIgnored(*collider, ignored)) continue;
        // Distance is taken to the nearest point of the bounds, not to the object's middle, so a
        // large body is struck according to its near side.
        currentTargetPos = collider->ClosestPointOnBounds(centre);
        currentDistance = Vector3::Distance(centre, currentTargetPos);
        // With the centre inside the bounds the distance is 0: the damage is full, but there is no
        // direction to push in, and the division is avoided.
        currentDirection = currentDistance > 0 ? (currentTargetPos - centre) / currentDistance : Vector3::zero;
        // At distance 4 in a range of 10 this is 0.6, so a maximum damage of 200 becomes 120.
        const float falloff = 1 - currentDistance / ExplosionRange;
        // The rim of the blast gives nothing: no hit of 0, no push.
        if (falloff <= 0) continue;
        currentForce = MaxForce * falloff;
        currentDamage = currentMaxDamage * falloff;

        GameObject& object = *collider->gameObject();
        switch (KindOf(object)) {
        case ExplodableTypes::HitEntity:
            ExplodeHitEntity(object.GetComponent<HitEntity>());
            break;
        case ExplodableTypes::BodyPartDMGReceiver:
            // A body part passes the blast on to the entity it belongs to; ExplodeHitEntity copes
            // with a null one.
            ExplodeHitEntity(object.GetComponent<BodyPartDamageReciever>()->RerouteEntity.Get());
            break;
        case ExplodableTypes::PDO:
            ExplodePDO(*object.GetComponent<PseudoDynamicObject>());
            break;
        case ExplodableTypes::Ragdoll:
            ExplodeRigidbody(collider->attachedRigidbody(), ForceMultipliers.ragdoll);
            break;
        // An object with none of the components KindOf looks for is left alone, even if it has a
        // rigidbody.
        case ExplodableTypes::None:
        case ExplodableTypes::Rigidbody:
            break;
        }
    }
    // Emptied for the next blast; clear keeps the capacity reserved in Awake.
    explodedEntities.clear();
}

bool Explosion::IsIgnored(const Collider& collider, std::span<GameObject* const> ignored) {
    const Transform* own = collider.transform();
    // An ignored object shields the colliders below it in the hierarchy as well; null entries are
    // skipped.
    return std::any_of(ignored.begin(), ignored.end(),
                       [own](const GameObject* object) { return object && own->IsChildOf(object->transform()); });
}

// The order decides for objects with several of these components. A prop that is also a HitEntity
// counts as a prop and is pushed without damage, and a ragdoll part that has a HitEntity is hit as
// an entity.
ExplodableTypes Explosion::KindOf(const GameObject& object) {
    if (object.GetComponent<PseudoDynamicObject>()) return ExplodableTypes::PDO;
    if (object.GetComponent<BodyPartDamageReciever>()) return ExplodableTypes::BodyPartDMGReceiver;
    if (object.GetComponent<HitEntity>()) return ExplodableTypes::HitEntity;
    if (object.GetComponent<RagdollMark>()) return ExplodableTypes::Ragdoll;
    return ExplodableTypes::None;
}

bool Explosion::TargetIsBlocked() const {
    // Tests the line from the centre to the nearest point of the current target, so
    // currentTargetPos must be set beforehand.
    return Physics::Linecast(transform()->position(), currentTargetPos, ExplosionBlockerLayerMask);
}

void Explosion::ExplodeHitEntity(HitEntity* entity) {
    if (!entity || !entity->enabled()) return;
    // The bones of a lying ragdoll share its status: a blast hits the body once, not once a bone.
    HitEntity* hitOnce = entity;
    if (auto* bone = dynamic_cast<RagdollDamageReciever*>(entity); bone && bone->RdStatus) hitOnce = bone->RdStatus.Get();
    if (std::find(explodedEntities.begin(), explodedEntities.end(), hitOnce) != explodedEntities.end()) return;
    // A blocked entity isn't listed, so another of its colliders with a free line can still bring
    // it the hit.
    if (TargetIsBlocked()) return;
    entity->OnHit(DamageType, explosionInitiator.Get(), currentDamage, currentTargetPos, currentDirection, 0);
    explodedEntities.push_back(hitOnce);
    // When this is off, everything below is skipped: vehicles and ragdolls then take damage but no
    // push either.
    if (!ChangeHumanOnRagdoll) return;

    // The lift is added after scaling and stays 1 however weak the blast: direction (1, 0, 0),
    // force 50 and factor 2 give (100, 1, 0).
    const Vector3 knock = currentDirection * currentForce * ForceMultipliers.human + Vector3::up;
    if (auto* human = dynamic_cast<Human*>(entity)) {
        // Asked after OnHit, so a human whom this very hit has marked dead isn't replaced here.
        if (!human->IsDead() && !human->RDExpInvul()) human->ReplaceOnRagdoll(true, knock, false);
    } else if (auto* npc = dynamic_cast<HumanoidStatusNPC*>(entity)) {
        if (!npc->IsDead() && npc->Ragdollable) npc->ReplaceOnRagdoll(true, knock);
    } else if (auto* ragdoll = dynamic_cast<RagdollStatus*>(entity)) {
        ExplodeRigidbody(ragdoll->GetComponentInParent<Rigidbody>(), ForceMultipliers.ragdoll);
    } else if (dynamic_cast<VehicleStatus*>(entity)) {
        ExplodeVehicle(*entity);
    }
}

void Explosion::ExplodeVehicle(HitEntity& status) {
    Vehicle::DrivableVehicle* vehicle = static_cast<VehicleStatus&>(status).rootDrivableVehicle();
    Rigidbody* body = vehicle ? vehicle->MainRigidbody() : nullptr;
    if (!body) return;
    // Tanks have a factor of their own; other vehicles share the one for cars.
    const float factor = dynamic_cast<DrivableTank*>(vehicle) ? ForceMultipliers.hevyVehicle : ForceMultipliers.car;
    // Adds a random lift even when the blast comes from above: a vertical part of -0.5 ends
    // between -0.2 and 0.5 before scaling.
    const Vector3 force = (currentDirection + Vector3::up * Random::Range(0.3f, 1.0f)) * currentForce * factor;
    // Lifted from below, the car rolls one way; pushed from above or the side, the other.
    const float side = currentDirection.y < 0 ? 1.0f : -1.0f;
    // The cross product gives a level axis at right angles to the push, and zero for a push
    // straight up or down, which then causes no roll. Multiplying by the mass offsets the greater
    // inertia of heavy vehicles; the force above has no such factor.
    const Vector3 torque =
        Vector3::Cross(currentDirection, Vector3::up) * side * currentForce * factor * body->mass();
    ExplodeRigidbody(body, force, torque);
}

void Explosion::ExplodeRigidbody(Rigidbody* body, float factor) {
    ExplodeRigidbody(body, currentDirection * currentForce * factor, Vector3::zero);
}

void Explosion::ExplodeRigidbody(Rigidbody* body, Vector3 force, Vector3 torque) {
    // The line is tested here too because bare ragdoll parts arrive straight from the loop,
    // without the test in ExplodeHitEntity. Bodies lighter than MinMassToBeExploded are not
    // pushed.
    if (!body || TargetIsBlocked() || body->mass() < MinMassToBeExploded) return;
    body->AddForce(force, ForceMode::Impulse);
    if (torque != Vector3::zero) body->AddTorque(torque, ForceMode::Impulse);
}

void Explosion::ExplodePDO(PseudoDynamicObject& prop) {
    if (TargetIsBlocked()) return;
    // The prop is swapped for its moving form with a push and no spin.
    prop.ReplaceOnDynamic(currentDirection * currentForce * ForceMultipliers.PDO, Vector3::zero);
}

void ForceMultipliers::Describe(TypeBuilder<ForceMultipliers>& t) {
    t.Field("none", &ForceMultipliers::none);
    t.Field("car", &ForceMultipliers::car);
    t.Field("motorcycle", &ForceMultipliers::motorcycle);
    t.Field("human", &ForceMultipliers::human);
    t.Field("ragdoll", &ForceMultipliers::ragdoll);
    t.Field("PDO", &ForceMultipliers::PDO);
    t.Field("hevyVehicle", &ForceMultipliers::hevyVehicle);
}

void Explosion::Describe(TypeBuilder<Explosion>& t) {
    t.Field("AffectedLayerMask", &Explosion::AffectedLayerMask);
    t.Field("ExplosionBlockerLayerMask", &Explosion::ExplosionBlockerLayerMask);
    t.Field("ExplosionFxPrefab", &Explosion::ExplosionFxPrefab);
    t.Field("ExplosionRange", &Explosion::ExplosionRange);
    t.Field("MaxDamage", &Explosion::MaxDamage);
    t.Field("DamageType", &Explosion::DamageType);
    t.Field("MinDamageToReplaceHumanOnRagdoll", &Explosion::MinDamageToReplaceHumanOnRagdoll);
    t.Field("ChangeHumanOnRagdoll", &Explosion::ChangeHumanOnRagdoll);
    t.Field("MaxForce", &Explosion::MaxForce);
    t.Field("ForceMultipliers", &Explosion::ForceMultipliers);
}

}  // namespace Game::Effects

ENGINE_TYPE(Game::Effects::Effect, engine::Behaviour)
ENGINE_TYPE(Game::Effects::ForceMultipliers, void)
ENGINE_TYPE(Game::Effects::Explosion, Game::Effects::Effect)
