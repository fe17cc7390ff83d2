/*
 * Gives weapons their shared groundwork: defaults for unset numbers, the search for an owner, the
 * cooldown test and sound helpers that put up with missing sources and clips. Derived classes add
 * the attacks, while the events that Awake makes room for get their subscribers from the holder.
 */
#include "combat/weapon.h"

#include "camera/camera_manager.h"
#include "combat/body_part_damage_reciever.h"
#include "core/point_sound_manager.h"
#include "hero/hit_entity.h"

using namespace engine;

namespace Game::Weapons {

void Weapon::Awake() {
    PerformAttackEvent.Reserve(1);
    InflictDamageEvent.Reserve(1);
}

void Weapon::Start() {
    // A melee weapon with no reach set gets 1, while another archetype reaches as far as the view
    // camera draws; without a camera the value is left as it is.
    if (AttackDistance <= 0) {
        if (Archetype == WeaponArchetype::Melee) {
            AttackDistance = 1;
        } else if (CameraManager* cameras = CameraManager::Instance(); cameras && cameras->ViewCamera) {
            AttackDistance = cameras->ViewCamera->farClipPlane;
        }
    }
    if (Damage <= 0) Damage = 1;
    if (AttackDelay <= 0) AttackDelay = 1;
}

void Weapon::Init() {
    HitEntity* owner = GetComponentInParent<HitEntity>();
    // The cast of a null owner gives null too, so a weapon with no entity above it simply ends up
    // without an owner.
    if (auto* part = dynamic_cast<Enemy::BodyPartDamageReciever*>(owner)) owner = part->RerouteEntity.Get();
    weaponOwner = owner;
}

bool Weapon::IsOnCooldown() const {
    // With a delay of 0.5 and a last attack at 10, the weapon is on cooldown at 10.4 and free at
    // exactly 10.5, since the comparison is strict.
    return Time::time() - lastAttackTime < AttackDelay;
}

void Weapon::PlaySound(AudioSource* source, AudioClip* clip) {
    if (!source || !clip || !source->isActiveAndEnabled()) return;
    source->PlayOneShot(clip);
}

void Weapon::PlayHitSound(Vector3 position) const {
    if (!SoundHit) return;
    if (auto* sounds = GlobalComponent::PointSoundManager::Instance()) sounds->Play3DSoundOnPoint(position, SoundHit.Get());
}

void Weapon::Describe(TypeBuilder<Weapon>& t) {
    t.Field("DebugLog", &Weapon::DebugLog);
    t.Field("Archetype", &Weapon::Archetype);
    t.Field("Type", &Weapon::Type);
    t.Field("AmmoType", &Weapon::AmmoType);
    t.Field("WeaponNameInList", &Weapon::WeaponNameInList);
    t.Field("Name", &Weapon::Name);
    t.Field("AttackDistance", &Weapon::AttackDistance);
    t.Field("Damage", &Weapon::Damage);
    t.Field("WeaponDamageType", &Weapon::WeaponDamageType);
    t.Field("DefenceIgnorence", &Weapon::DefenceIgnorence);
    t.Field("AttackDelay", &Weapon::AttackDelay);
    t.Field("SoundAttack", &Weapon::SoundAttack);
    t.Field("SoundHit", &Weapon::SoundHit);
    t.Field("image", &Weapon::image);
    t.Field("Unique", &Weapon::Unique);
    t.Field("WeaponObjects", &Weapon::WeaponObjects);
    t.Field("AimOffset", &Weapon::AimOffset);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::Weapon, engine::Behaviour)
