#include "combat/weapon_for_smart_humanoid_npc.h"

namespace Game::Enemy {

void WeaponForSmartHumanoidNPC::Init(BaseNPC*, SmartHumanoidWeaponController*) {}
void WeaponForSmartHumanoidNPC::DeInit() {}

void WeaponForSmartHumanoidNPC::Describe(engine::TypeBuilder<WeaponForSmartHumanoidNPC>& t) {
    t.Field("RightHandWeaponPlaceholder", &WeaponForSmartHumanoidNPC::RightHandWeaponPlaceholder);
    t.Field("LeftHandWeaponPlaceholder", &WeaponForSmartHumanoidNPC::LeftHandWeaponPlaceholder);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::WeaponForSmartHumanoidNPC, engine::Behaviour)
