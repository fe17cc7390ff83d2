// The damageable entity of a non-player humanoid.
#pragma once

#include "combat/base_npc.h"
#include "hero/hit_entity.h"

namespace Game::Enemy {

class BaseStatusNPC : public Character::CharacterController::HitEntity {
public:
    engine::Ref<Enemy::BaseNPC> BaseNPC;

    // The NPC kinds react to an attacker here: flee, call for help or fight.
    virtual void OnStatusAlarm(Character::CharacterController::HitEntity* disturber) {}

    static void Describe(engine::TypeBuilder<BaseStatusNPC>& t);
};

}  // namespace Game::Enemy
