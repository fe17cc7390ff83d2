// What every weapon a character holds has in common.
//
// A weapon never applies damage itself: it raises PerformAttackEvent when an attack was performed
// and InflictDamageEvent for every hit, and whoever holds it (the WeaponController) decides what a
// hit does. The holder assigns both callbacks when it takes the weapon into use.
#pragma once

#include "combat/ammo_types.h"
#include "combat/weapon_enums.h"
#include "combat/weapon_name_list.h"
#include "hero/damage_type.h"
#include "hero/hit_entity.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <string>
#include <vector>

namespace Game::Weapons {

using Character::CharacterController::DamageType;
using Character::CharacterController::HitEntity;

class Weapon : public engine::Behaviour {
public:
    using AttackEvent = engine::Event<Weapon*>;
    // weapon, owner, victim, hit position, hit vector, defence reduction
    using DamageEvent = engine::Event<Weapon*, HitEntity*, HitEntity*, engine::Vector3, engine::Vector3, float>;

    bool DebugLog = false;
    WeaponArchetype Archetype = WeaponArchetype::Ranged;
    WeaponTypes Type = WeaponTypes::None;
    Weapons::AmmoTypes AmmoType = Weapons::AmmoTypes::None;
    Shop::WeaponNameList WeaponNameInList = Shop::WeaponNameList::None;
    std::string Name;
    float AttackDistance = 0;
    float Damage = 0;
    DamageType WeaponDamageType = DamageType::Bullet;
    float DefenceIgnorence = 0;
    float AttackDelay = 0;
    engine::Ref<engine::AudioClip> SoundAttack;
    engine::Ref<engine::AudioClip> SoundHit;
    engine::Ref<engine::Sprite> image;
    bool Unique = false;
    std::vector<engine::Ref<engine::GameObject>> WeaponObjects;
    engine::Vector2 AimOffset;
    float lastAttackTime = 0;
    AttackEvent PerformAttackEvent;
    DamageEvent InflictDamageEvent;

    HitEntity* WeaponOwner() const { return weaponOwner.Get(); }
    void SetWeaponOwner(HitEntity* owner) { weaponOwner = owner; }

    // Room for the holder's hooks, so that drawing the weapon allocates nothing.
    void Awake() override;
    // The first-frame set-up: reach, damage and delay that the template left at 0 or below.
    void Start() override;
    // The owner is the nearest entity on the weapon's object or above it; a body part stands
    // for the entity it reroutes to.
    virtual void Init();
    virtual void DeInit() {}
    virtual void Attack(HitEntity* owner) = 0;
    virtual void Attack(HitEntity* owner, engine::Vector3 direction) = 0;
    virtual void Attack(HitEntity* owner, HitEntity* victim) = 0;

    bool IsOnCooldown() const;
    // Once on the source, when both exist and the source plays.
    static void PlaySound(engine::AudioSource* source, engine::AudioClip* clip);
    void PlayAttackSound(engine::AudioSource* source) const { PlaySound(source, SoundAttack.Get()); }
    // SoundHit as a one-shot 3D sound at the point.
    void PlayHitSound(engine::Vector3 position) const;

    static void Describe(engine::TypeBuilder<Weapon>& t);

private:
    engine::Ref<HitEntity> weaponOwner;
};

}  // namespace Game::Weapons
