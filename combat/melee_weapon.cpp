#include "combat/melee_weapon.h"

#include "hero/attack_state.h"
#include "hero/hit_entity.h"

using namespace engine;
using Game::Character::CharacterController::MeleeAttackState;

namespace Game::Weapons {

MeleeAttackState MeleeWeapon::GetMeleeAttackState() {
    return IsOnCooldown() ? MeleeAttackState::Idle : MeleeAttackState::None;
}

void MeleeWeapon::Describe(TypeBuilder<MeleeWeapon>& t) {
    t.Field("MeleeType", &MeleeWeapon::MeleeType);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::MeleeWeapon, Game::Weapons::Weapon)
