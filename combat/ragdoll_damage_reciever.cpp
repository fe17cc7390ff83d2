/*
 * Turns what happens to one ragdoll bone into damage on the shared RagdollStatus. Hits come
 * through OnHit, are scaled by the bone's multiplier and then push the bodies. Contacts come
 * through OnCollisionEnter and go straight to the status, with neither multiplier nor push. Both
 * do nothing while RdStatus is null; RagdollStatus sets it in its Init and clears it in its
 * DeInit.
 */
#include "combat/ragdoll_damage_reciever.h"

#include "combat/ragdoll_status.h"
#include "core/pool_manager.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using Game::Character::CharacterController::DamageType;
using FactionType = Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::HitEntity;
using Game::GlobalComponent::PoolManager;

namespace Game::Enemy {

void RagdollDamageReciever::Awake() {
    HitEntity::Awake();
    if (terrainLayerNumber == -1) terrainLayerNumber = LayerMask::NameToLayer("Terrain");
    if (staticObjectLayerNumber == -1) staticObjectLayerNumber = LayerMask::NameToLayer("SimpleStaticObject");
    if (complexStaticObjectLayerNumber == -1) complexStaticObjectLayerNumber = LayerMask::NameToLayer("ComplexStaticObject");
    if (WaterLayerNumber == -1) WaterLayerNumber = LayerMask::NameToLayer("Water");
}

// Looked up on first use, so callers need not wait for Start.
Rigidbody* RagdollDamageReciever::BodyPartRigidbody() {
    if (!rigidBody) rigidBody = GetComponent<Rigidbody>();
    return rigidBody.Get();
}

float RagdollDamageReciever::Magnitude() {
    Rigidbody* body = BodyPartRigidbody();
    // A bone without a body reports 0 and so never holds up the get-up check.
    return body ? body->velocity().magnitude() : 0;
}

void RagdollDamageReciever::Start() {
    BodyPartRigidbody();
    Health.Setup();
    Dead = false;
}

void RagdollDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos,
                                  Vector3 hitVector, float defenceReduction) {
    RagdollStatus* status = RdStatus.Get();
    if (!status) return;
    // The status gets the scaled damage, but the push below uses the unscaled one: 10 on a head
    // with multiplier 5 costs 50 before defence and pushes like any other 10.
    status->OnHit(damageType, owner, damage * DamageMultiplier, hitPos, hitVector, defenceReduction);
    // A lethal hit tore the ragdoll down: no bodies are left to push.
    if (status->IsDead() || !status->IsInitialized()) return;
    // The cap of 15 and the divisor of 20 keep the push at 0.75 or less: damage 10 gives 0.5,
    // damage 40 gives 0.75.
    const Vector3 force = hitVector.normalized() * (std::min(damage, MaxVelocityCounter) / AppliedForceReducer);
    status->ApplyForce(BodyPartRigidbody(), force);
    SpecifficEffect(hitPos);
}

void RagdollDamageReciever::OnCollisionEnter(const Collision& collision) {
    RagdollStatus* status = RdStatus.Get();
    if (!status || collision.contactCount == 0 || !collision.gameObject) return;
    const Transform* other = collision.collider ? collision.collider->transform() : collision.gameObject->transform();
    // Bones of the same ragdoll knock against each other all the time; those contacts must not
    // hurt it.
    if (rootParent && other->IsChildOf(rootParent.Get())) return;
    const int layer = collision.gameObject->layer();
    const bool ground = layer == terrainLayerNumber || layer == staticObjectLayerNumber || layer == complexStaticObjectLayerNumber;
    const RagdollWakeUper* wakeUper = status->wakeUper.Get();
    // Ground contacts count only while the ragdoll is lying, not once the wake-uper has left that
    // state.
    if (ground && (!wakeUper || wakeUper->CurrentState != RagdollState::Ragdolled)) return;
    const ContactPoint& contact = collision.GetContact(0);
    // The strength of the contact, whichever way its normal points.
    const float impact = std::abs(Vector3::Dot(collision.relativeVelocity, contact.normal));
    if (impact < OnCollisionKnockingTreshold) return;
    if (layer == CharacterLayerNumber && status->Faction == FactionType::Player) return;
    status->OnHit(DamageType::Collision, nullptr, impact, contact.point, contact.normal.normalized(), 0);
}

void RagdollDamageReciever::DeInit() {
    // Makes a repeated call harmless: the sensor is handed back once and then forgotten.
    if (!RecieverSensor) return;
    if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(RecieverSensor.Get());
    RecieverSensor = nullptr;
}

void RagdollDamageReciever::Describe(TypeBuilder<RagdollDamageReciever>& t) {
    // A stored value lasts until RagdollStatus::Init, which sets the multiplier anew on each bone
    // it gives a receiver.
    t.Field("DamageMultiplier", &RagdollDamageReciever::DamageMultiplier);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::RagdollDamageReciever, Game::Character::CharacterController::HitEntity)
