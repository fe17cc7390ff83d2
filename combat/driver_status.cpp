#include "combat/driver_status.h"

namespace Game::Enemy {

void DriverStatus::Init(engine::GameObject*, bool) {}

void DriverStatus::OnHit(Character::CharacterController::DamageType damageType, HitEntity* owner, float damage,
                         engine::Vector3 hitPos, engine::Vector3 hitVector, float defenceReduction) {
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void DriverStatus::OnDie() { HitEntity::OnDie(); }

void DriverStatus::Describe(engine::TypeBuilder<DriverStatus>&) {}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::DriverStatus, Game::Character::CharacterController::HitEntity)
