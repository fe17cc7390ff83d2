// The kinds of weapon a character can hold, as the bodies, the slots and the animations exchange them.
#pragma once

namespace Game::Weapons {

// Decides which slot kind a weapon goes into.
enum class WeaponTypes {
    None = -1,
    Melee = 0,
    Pistol = 1,
    Rifle = 2,
    Heavy = 3,
    Shotgun = 4,
    SMG = 5,
};

enum class WeaponSlotTypes {
    None = -1,  // the fists slot
    Melee = 0,
    Additional = 1,
    Main = 2,
    Heavy = 3,
    Universal = 4,
};

enum class AttackMethod {
    None = -1,
    Attack = 0,
    AttackByDirection = 1,
    AttackEntity = 2,
};

// Which flash and trace effect a shot plays.
enum class ShotSFXType {
    None = -1,
    Gun = 0,
    Laser = 1,
    AlternativeLaser = 2,
};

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
