/*
 * Turns collider contacts during an attack window into hits. Init binds the weapon and finds the
 * owner, SetAttackStatus opens and closes the window, and OnTriggerEnter filters each contact
 * before raising the weapon's damage event. The collider's enabled state is the window itself, and
 * the victim list lasts from one opening to the next.
 */
#include "combat/melee_damage_trigger.h"

#include "combat/body_part_damage_reciever.h"
#include "combat/melee_weapon.h"
#include "core/game_manager.h"
#include "hero/factions_manager.h"
#include "hero/hit_entity.h"

#include <algorithm>

using namespace engine;

namespace Game::Weapons {

using Character::CharacterController::FactionsManager;
using Character::CharacterController::Relations;

namespace {

// A body part stands for the entity it belongs to.
HitEntity* Rerouted(HitEntity* entity) {
    // A part with no entity set gives null: as a victim it is ignored, as an owner it leaves the
    // trigger without one.
    if (auto* part = dynamic_cast<Enemy::BodyPartDamageReciever*>(entity)) return part->RerouteEntity.Get();
    return entity;
}

}  // namespace

void MeleeDamageTrigger::FindCollider() {
    if (!DamageTrigger) DamageTrigger = GetComponent<Collider>();
}

void MeleeDamageTrigger::Awake() {
    constexpr std::size_t kUsualVictims = 4;
    hitedObjectsList.reserve(kUsualVictims);
}

void MeleeDamageTrigger::Init(MeleeWeapon* weapon) {
    FindCollider();
    owner = Rerouted(GetComponentInParent<HitEntity>());
    parentWeapon = weapon;
}

void MeleeDamageTrigger::SetAttackStatus(bool status) {
    FindCollider();
    if (!DamageTrigger) return;
    DamageTrigger->SetEnabled(status);
    if (status) hitedObjectsList.clear();
}

void MeleeDamageTrigger::OnTriggerEnter(Collider* other) {
    if (!IsOpen() || !other || !parentWeapon) return;
    // Rerouted before the owner and duplicate checks, so touching two body parts of one entity
    // counts as one victim, and the owner's own parts are skipped.
    HitEntity* victim = Rerouted(other->GetComponent<HitEntity>());
    if (!victim || victim == owner.Get()) return;
    if (std::find(hitedObjectsList.begin(), hitedObjectsList.end(), Ref<HitEntity>(victim)) != hitedObjectsList.end()) return;
    if (DebugLog && Managers::GameManager::ShowDebugs) Debug::Log("Boom", this);
    // Without an owner or a factions manager the relation is not tested and the hit goes through.
    // A friendly victim is not listed, so its next contact is tested afresh.
    if (owner && FactionsManager::HasInstance() &&
        FactionsManager::Instance().GetRelations(owner->Faction, victim->Faction) == Relations::Friendly) {
        return;
    }
    const Vector3 position = transform()->position();
    // Points from the trigger to the victim's position shifted by its own offset, not to the spot
    // where the colliders met.
    const Vector3 hitVector = (victim->transform()->position() + victim->NPCShootVectorOffset() - position).normalized();
    MeleeWeapon* weapon = parentWeapon.Get();
    weapon->InflictDamageEvent.Raise(weapon, owner.Get(), victim, position, hitVector, 0.0f);
    weapon->PlayHitSound(position);
    hitedObjectsList.emplace_back(victim);
}

void MeleeDamageTrigger::Describe(TypeBuilder<MeleeDamageTrigger>& t) {
    t.Field("DebugLog", &MeleeDamageTrigger::DebugLog);
    t.Field("DamageTrigger", &MeleeDamageTrigger::DamageTrigger);
    t.Field("Damage", &MeleeDamageTrigger::Damage);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::MeleeDamageTrigger, engine::Behaviour)
