#include "combat/ranged_weapon.h"

#include "combat/joint_ammo_container.h"
#include "hero/attack_state.h"
#include "hero/player.h"

#include <string>

using namespace engine;
using Game::Character::CharacterController::RangedAttackState;

namespace Game::Weapons {

void RangedWeapon::Start() {
    Weapon::Start();
    Archetype = WeaponArchetype::Ranged;
    if (!Muzzle) {
        if (Transform* muzzle = transform()->Find(MuzzleName)) Muzzle = muzzle;
        else Debug::LogError("Can't find Muzzle", this);
    }
}

void RangedWeapon::Init() {
    Weapon::Init();
}

void RangedWeapon::DeInit() {}

void RangedWeapon::Attack(HitEntity*) {}
void RangedWeapon::Attack(HitEntity*, Vector3) {}
void RangedWeapon::Attack(HitEntity*, HitEntity*) {}

int RangedWeapon::AmmoInCartridgeCount() const {
    return ammoInCartridgeCount;
}

int RangedWeapon::AmmoCount() const {
    const int reserve = AmmoContainer ? AmmoContainer->AmmoCount() : AmmoOutOfCartridgeCount;
    return reserve + ammoInCartridgeCount;
}

std::string RangedWeapon::AmmoCountText() const {
    return std::to_string(AmmoInCartridgeCount());
}

RangedAttackState RangedWeapon::GetRangedAttackState() {
    return RangedAttackState::Idle;
}

void RangedWeapon::ChangeAmmo(int) {}

float RangedWeapon::GetRechargeStatus() const {
    return (Time::time() - rechargeStartTime) / RechargeDelay;
}

Vector3 RangedWeapon::GetScatterVector() const {
    return Vector3::zero;
}

void RangedWeapon::RechargeCall() {}
void RangedWeapon::RechargeStart() {}
void RangedWeapon::RechargeFinish() {}
void RangedWeapon::Discharge() {}
void RangedWeapon::CheckRecharge() {}
bool RangedWeapon::PrepareAttack() {
    return false;
}
void RangedWeapon::MakeShootTrace(Vector3, float) {}
void RangedWeapon::OnShootAlarm(HitEntity*, HitEntity*) {}

void RangedWeapon::Describe(TypeBuilder<RangedWeapon>& t) {
    t.Field("RangedWeaponType", &RangedWeapon::RangedWeaponType);
    t.Field("BigGun", &RangedWeapon::BigGun);
    t.Field("ShotSfx", &RangedWeapon::ShotSfx);
    t.Field("Tracer", &RangedWeapon::Tracer);
    t.Field("RechargeSound", &RangedWeapon::RechargeSound);
    t.Field("ShotgunBulletsCount", &RangedWeapon::ShotgunBulletsCount);
    t.Field("RechargeDelay", &RangedWeapon::RechargeDelay);
    t.Field("ScatterAngle", &RangedWeapon::ScatterAngle);
    t.Field("FireKickPower", &RangedWeapon::FireKickPower);
    t.Field("IsFiniteAmmo", &RangedWeapon::IsFiniteAmmo);
    t.Field("ShootAlarmRange", &RangedWeapon::ShootAlarmRange);
    t.Field("Muzzle", &RangedWeapon::Muzzle);
    t.Field("IgnoreMuzzleDirection", &RangedWeapon::IgnoreMuzzleDirection);
    t.Field("RangedFireDistanceNPC", &RangedWeapon::RangedFireDistanceNPC);
    t.Field("AmmoCartridgeCapacity", &RangedWeapon::AmmoCartridgeCapacity);
    t.Field("AmmoOutOfCartridgeCount", &RangedWeapon::AmmoOutOfCartridgeCount);
    t.Field("EnergyCost", &RangedWeapon::EnergyCost);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::RangedWeapon, Game::Weapons::Weapon)
