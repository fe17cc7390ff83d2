// The kinds of weapon a character can hold, as the bodies and the animations exchange them.
#pragma once

namespace Game::Weapons {

enum class WeaponArchetype {
    Ranged = 0,
    Grenade = 1,
    Melee = 2,
};

enum class RangedWeaponType {
    None = -1,
    Pistol = 0,
    Revolver = 1,
    Shotgun = 2,
    SemiRiffle = 3,
    AssaultRifle = 4,
    Launcher = 5,
    Lasergun = 6,
    RocketLauncher = 7,
    Minigun = 8,
    FireEyes = 9,
};

enum class MeleeWeaponType {
    Hand = 0,
    Knife = 1,
    DoubleHand = 2,
    BattleAxe = 3,
};

}  // namespace Game::Weapons
