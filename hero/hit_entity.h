// The base of everything that takes damage and can die.
//
// Damage flows one way: every weapon, projectile, explosion, collision and drowning path calls
// OnHit, which lets the defence absorb its share, lowers the health and runs the death step when
// the health reaches 0. A dead entity ignores hits until it is resurrected or initialised again.
#pragma once

#include "combat/weapon_name_list.h"
#include "hero/damage_type.h"
#include "hero/defence.h"
#include "hero/faction.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "progression/character_stat.h"

namespace Game::Character::CharacterController {

enum class HitEffectType {
    Blood = 0,
    Sparks = 1,
};

class HitEntity : public engine::Behaviour {
public:
    // Damage that reached the health (after defence), and who dealt it.
    using ApplyDamage = engine::Event<float, HitEntity*>;
    // A hit changed the health; the argument is the attacker.
    using HealthChagedEvent = engine::Event<HitEntity*>;
    // Death or resurrection.
    using AliveStateChagedEvent = engine::Event<>;

    ApplyDamage DamageEvent;
    CharacterController::Faction Faction = CharacterController::Faction::NoneFaction;
    engine::Ref<engine::Collider> MainCollider;
    HitEffectType HitEffect = HitEffectType::Blood;
    bool Immortal = false;
    engine::Vector3 LastHitVector;
    float LastDamage = 0;
    engine::Ref<HitEntity> LastHitOwner;
    DamageType LastDamageType = DamageType::Instant;
    bool IsInWater = false;
    Stats::CharacterStat Health{"Health", 100, 0};
    bool Dead = false;
    Shop::WeaponNameList KilledByAbillity = Shop::WeaponNameList::None;
    CharacterController::Defence Defence;
    float ExperienceForAKill = 100;
    engine::Vector3 NpcShootVectorOffset;
    HealthChagedEvent OnHitEvent;
    AliveStateChagedEvent DiedEvent;
    AliveStateChagedEvent ResurrectedEvent;
    bool IsDebug = false;

    bool IsDead() const { return Dead; }
    // The aim offset in the entity's own axes, turned into world axes.
    engine::Vector3 NPCShootVectorOffset() const;
    void SetNPCShootVectorOffset(engine::Vector3 offset) { NpcShootVectorOffset = offset; }

    void Awake() override;

    virtual void Initialization(bool setUpHealth);
    virtual void Drowning(float waterHeight, float drowningDamageCounter) {}
    virtual void Resurrect();
    // Instant damage of twice the current health, through the defence like any hit.
    virtual void Die();
    virtual void Die(HitEntity* lastHitOwner);
    bool DeadByDamage(float damage) const { return damage >= Health.Current; }
    // defenceReduction is the attacker's armour piercing: it lowers the multiplier, never below 0.
    virtual void OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos,
                       engine::Vector3 hitVector, float defenceReduction);
    virtual void SpecifficEffect(engine::Vector3 hitPos);
    virtual bool OnHealthPickUp(float hp);
    virtual void OnDieEventCaller() { OnDie(); }
    virtual void OnDie();

    static void Describe(engine::TypeBuilder<HitEntity>& t);

protected:
    // Content that lists a damage type twice reads the last entry and writes the first.
    void WarnOnDuplicateDefence() const;
};

}  // namespace Game::Character::CharacterController
