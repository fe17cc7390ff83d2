#include "combat/smart_humanoid_weapon_controller.h"
#include "combat/weapon.h"

namespace Game::Enemy {

void SmartHumanoidWeaponController::OnEnable() {}
void SmartHumanoidWeaponController::Init(BaseNPC*) {}
void SmartHumanoidWeaponController::DeInit() {}
Character::CharacterController::AttackState SmartHumanoidWeaponController::UpdateAttackState(bool) { return {}; }
void SmartHumanoidWeaponController::Attack(HitEntity*) {}
bool SmartHumanoidWeaponController::ActivateWeaponByType(Game::Weapons::WeaponArchetype) { return false; }
bool SmartHumanoidWeaponController::CheckCurrentWeaponAmmoExist() const { return true; }
Game::Weapons::WeaponArchetype SmartHumanoidWeaponController::CurrentArchetype() const {
    return Game::Weapons::WeaponArchetype::Melee;
}
void SmartHumanoidWeaponController::ChangeWeapon(Weapon*) {}
void SmartHumanoidWeaponController::InitWeapon(Weapon*) {}
void SmartHumanoidWeaponController::DeInitWeapon() {}
void SmartHumanoidWeaponController::HideWeapon() {}
void SmartHumanoidWeaponController::ShowWeapon() {}
void SmartHumanoidWeaponController::InvokedAttack() {}
void SmartHumanoidWeaponController::AttackWithWeapon() {}
void SmartHumanoidWeaponController::MeleeWeaponAttack(int) {}
void SmartHumanoidWeaponController::CheckReloadOnWakeUp() {}

void SmartHumanoidWeaponController::Describe(engine::TypeBuilder<SmartHumanoidWeaponController>& t) {
    t.Field("WeaponAudio", &SmartHumanoidWeaponController::WeaponAudio);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::SmartHumanoidWeaponController, engine::Behaviour)
