/*
 * Runs the life of a damageable entity. A hit is reduced by the defence, taken from the health and
 * announced through events; the hit that empties the health marks the entity dead and reports it
 * to the entity manager and the quest events. The Dead flag closes this path against repeats, and
 * Initialization and Resurrect clear it and register the entity again.
 */
#include "hero/hit_entity.h"

#include "combat/blood_hit_effect.h"
#include "combat/sparks_hit_effect.h"
#include "hero/entity_manager.h"
#include "quests/game_event_manager.h"

using namespace engine;

namespace Game::Character::CharacterController {

Vector3 HitEntity::NPCShootVectorOffset() const {
    const Transform* t = transform();
    return t->right() * NpcShootVectorOffset.x + t->up() * NpcShootVectorOffset.y + t->forward() * NpcShootVectorOffset.z;
}

void HitEntity::Awake() {
    Defence.Init(10);
    WarnOnDuplicateDefence();
}

void HitEntity::WarnOnDuplicateDefence() const {
    if (Defence.HasDuplicateEntries()) {
        Debug::LogWarning(name() + ": the defence lists a damage type twice; hits use the last entry, writes change the first", this);
    }
}

// Clears DiedEvent for the new life, so handlers must be added after this call. With setUpHealth
// false the health keeps its value.
void HitEntity::Initialization(bool setUpHealth) {
    DiedEvent.Clear();
    Dead = false;
    if (setUpHealth) Health.Setup();
    Extras::EntityManager::Instance().Register(this);
    LastDamageType = DamageType::Instant;
}

// Leaves DiedEvent as it is, unlike Initialization, and does nothing for a living entity.
void HitEntity::Resurrect() {
    if (!Dead) return;
    Health.Setup();
    Dead = false;
    Extras::EntityManager::Instance().Register(this);
    ResurrectedEvent.Raise();
}

void HitEntity::Die() {
    Die(nullptr);
}

void HitEntity::Die(HitEntity* lastHitOwner) {
    // At 50 health this deals 100, which still empties the health with a defence share of up to
    // 0.5.
    OnHit(DamageType::Instant, lastHitOwner, 2 * Health.Current, Vector3::zero, Vector3::zero, 0);
}

void HitEntity::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos, Vector3 hitVector,
                      float defenceReduction) {
    if (Dead) return;
    // Stacked defences can raise the limit above 1; a share above 1 would turn the hit into healing.
    const float m = Mathf::Clamp(Defence.GetValue(damageType), 0.0f, 1.0f);
    LastHitOwner = owner;
    LastDamageType = damageType;
    LastHitVector = hitVector;
    // With a defence of 0.6 and a reduction of 0.2, a hit of 50 loses 0.4 of itself and lands as
    // 30. A reduction above the defence adds no damage.
    damage -= (m > defenceReduction ? m - defenceReduction : 0.0f) * damage;
    LastDamage = damage;
    if (!Immortal) {
        Health.Change(-damage);
        OnHitEvent.Raise(owner);
        if (Health.Current <= 0) OnDie();
        // Raised after the death step, so a handler may already find the entity dead.
        DamageEvent.Raise(damage, owner);
    }
    SpecifficEffect(hitPos);
}

void HitEntity::SpecifficEffect(Vector3 hitPos) {
    switch (HitEffect) {
    case HitEffectType::Blood:
        if (::BloodHitEffect* effect = ::BloodHitEffect::Instance()) effect->Emit(hitPos);
        break;
    case HitEffectType::Sparks:
        if (::SparksHitEffect* effect = ::SparksHitEffect::Instance()) effect->Emit(hitPos);
        break;
    }
}

bool HitEntity::OnHealthPickUp(float hp) {
    if (!Dead && Health.Max > Health.Current) Health.Change(hp);
    return false;
}

void HitEntity::OnDie() {
    if (Dead) return;
    // Set before anyone is told, so a handler that leads back here returns at once.
    Dead = true;
    Extras::EntityManager::Instance().OnDeath(this);
    DiedEvent.Raise();
    GlobalComponent::Qwest::GameEventManager::Raise().NpcKilledEvent(transform()->position(), Faction, this, LastHitOwner.Get());
}

void HitEntity::Describe(TypeBuilder<HitEntity>& t) {
    t.Field("Faction", &HitEntity::Faction);
    t.Field("MainCollider", &HitEntity::MainCollider);
    t.Field("HitEffect", &HitEntity::HitEffect);
    t.Field("Immortal", &HitEntity::Immortal);
    t.Field("Health", &HitEntity::Health);
    t.Field("KilledByAbillity", &HitEntity::KilledByAbillity);
    t.Field("Defence", &HitEntity::Defence);
    t.Field("ExperienceForAKill", &HitEntity::ExperienceForAKill);
    t.Field("NpcShootVectorOffset", &HitEntity::NpcShootVectorOffset);
    t.Field("IsDebug", &HitEntity::IsDebug);
}

}  // namespace Game::Character::CharacterController

ENGINE_TYPE(Game::Character::CharacterController::HitEntity, engine::Behaviour)
