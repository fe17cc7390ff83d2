// A collider of a body part that forwards its hits to the entity it belongs to.
#pragma once

#include "hero/hit_entity.h"

namespace Game::Enemy {

class BodyPartDamageReciever : public Character::CharacterController::HitEntity {
public:
    engine::Ref<HitEntity> RerouteEntity;
    // Scales every hit but melee, which passes as it came.
    float DamageCounter = 1;

    void OnHit(Character::CharacterController::DamageType damageType, HitEntity* owner, float damage,
               engine::Vector3 hitPos, engine::Vector3 hitVector, float defenceReduction) override;

    static void Describe(engine::TypeBuilder<BodyPartDamageReciever>& t);
};

}  // namespace Game::Enemy
