#include "combat/base_status_npc.h"

namespace Game::Enemy {

void BaseStatusNPC::Awake() { HitEntity::Awake(); }
void BaseStatusNPC::OnEnable() {}
void BaseStatusNPC::FixedUpdate() {}
void BaseStatusNPC::OnCollisionEnter(const engine::Collision&) {}
void BaseStatusNPC::Init() { Initialization(true); }
void BaseStatusNPC::DeInit() {}
void BaseStatusNPC::OnHit(Character::CharacterController::DamageType damageType, HitEntity* owner, float damage,
                          engine::Vector3 hitPos, engine::Vector3 hitVector, float defenceReduction) {
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}
void BaseStatusNPC::OnDie() { HitEntity::OnDie(); }
void BaseStatusNPC::OnStatusAlarm(HitEntity*) {}
void BaseStatusNPC::DropPickup() {}
void BaseStatusNPC::VelocityCheck() {}

}  // namespace Game::Enemy
