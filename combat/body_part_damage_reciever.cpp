/*
 * Passes a hit on one body part to RerouteEntity with the damage scaled. The base OnHit is not
 * called, so this part takes no damage of its own, and with no target the hit is dropped.
 */
#include "combat/body_part_damage_reciever.h"

using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::HitEntity;

namespace Game::Enemy {

void BodyPartDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage, engine::Vector3 hitPos,
                                   engine::Vector3 hitVector, float defenceReduction) {
    HitEntity* target = RerouteEntity.Get();
    if (!target) return;
    // With DamageCounter 2, a collision of 10 arrives as 20 and a melee hit of 10 stays 10.
    const float factor = damageType == DamageType::MeleeHit ? 1.0f : DamageCounter;
    target->OnHit(damageType, owner, damage * factor, hitPos, hitVector, defenceReduction);
}

void BodyPartDamageReciever::Describe(engine::TypeBuilder<BodyPartDamageReciever>& t) {
    t.Field("RerouteEntity", &BodyPartDamageReciever::RerouteEntity);
    t.Field("DamageCounter", &BodyPartDamageReciever::DamageCounter);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::BodyPartDamageReciever, Game::Character::CharacterController::HitEntity)
