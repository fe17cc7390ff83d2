// A human's attack request for one physics step, and the animation numbers it carries.
#pragma once

#include "combat/weapon_enums.h"

namespace Game::Character::CharacterController {

// The values are the melee animation numbers; the gaps are kept.
enum class MeleeAttackState {
    None = -2,
    Idle = -1,
    PunchLeft1 = 0,
    PunchLeft2 = 1,
    PunchLeft3 = 2,
    PunchRight1 = 3,
    PunchRight2 = 4,
    PunchRight3 = 5,
    PunchRight4 = 6,
    StabRight1 = 20,
    StabRight2 = 21,
    StabRight3 = 22,
    DoubleArmHit1 = 30,
    DoubleArmHit2 = 31,
    DoubleArmHit3 = 32,
    BattleAxeHit1 = 40,
    BattleAxeHit2 = 41,
    LowKickLeft1 = 100,
    LowKickRight1 = 101,
    HighKickLeft1 = 102,
    HighKickRight1 = 103,
    HighKickRight2 = 104,
    HighKick360Right1 = 105,
    GroundSmash = 125,
};

enum class RangedAttackState {
    None = -1,
    Idle = 0,
    Shoot = 1,
    Recharge = 2,
    ShootInFriendly = 3,
};

class AttackState {
public:
    // A new record has every field zero.
    CharacterController::MeleeAttackState MeleeAttackState = static_cast<CharacterController::MeleeAttackState>(0);
    CharacterController::RangedAttackState RangedAttackState = static_cast<CharacterController::RangedAttackState>(0);
    Weapons::RangedWeaponType RangedWeaponType = static_cast<Weapons::RangedWeaponType>(0);
    Weapons::MeleeWeaponType MeleeWeaponType = static_cast<Weapons::MeleeWeaponType>(0);
    bool Aim = false;
    bool CanAttack = false;
};

}  // namespace Game::Character::CharacterController
