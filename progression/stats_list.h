// The hero's upgradable stats. Each name is the stored profile key of that stat's level.
#pragma once

#include "core/enum_names.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Game::Character::Stats {

// The numbers run without a gap from -1 to 21, which makes 23 enumerators, the length of the name
// table below.
enum class StatsList : std::int32_t {
    // The default of a StatsMas entry, so an entry whose stat was never set carries this value.
    none = -1,
    Health = 0,
    HealthRegeneration = 1,
    Stamina = 2,
    StaminaRegeneration = 3,
    DrivingMaxSpeed = 4,
    CarAcceleration = 5,
    MeleeWeaponDamage = 6,
    MeleeWeaponAttackSpeed = 7,
    ScatterBullets = 8,
    SpecialWeaponDamage = 9,
    SpecialWeaponStaminaCost = 10,
    SuperFlySpeedMult = 11,
    SuperFlySprintStaminaCost = 12,
    ExplosionDamageMult = 13,
    ExplosionForceMult = 14,
    BulletsDefence = 15,
    EnergyDefence = 16,
    ExplosionsDefence = 17,
    SpecialStat1 = 18,
    SpecialStat2 = 19,
    SpecialStat3 = 20,
    CarHealth = 21,
};

}  // namespace Game::Character::Stats

// StatsManager::GetStat passes these strings to the profile as keys. Changing one cuts off the
// levels saved under the old string, and the stat reads as level 0 again.
template <>
struct Game::GlobalComponent::EnumNames<Game::Character::Stats::StatsList> {
    using S = Game::Character::Stats::StatsList;
    static constexpr std::string_view typeName = "Game.Character.Stats.StatsList";
    // The length is written by hand: 22 stats plus none. A new enumerator needs its pair here and
    // a length of 24. Too many pairs do not compile, but a length too large does, and it leaves an
    // extra pair of value 0 (Health) with an empty name.
    static constexpr std::array<std::pair<S, std::string_view>, 23> values{{
        {S::none, "none"}, {S::Health, "Health"}, {S::HealthRegeneration, "HealthRegeneration"},
        {S::Stamina, "Stamina"}, {S::StaminaRegeneration, "StaminaRegeneration"},
        {S::DrivingMaxSpeed, "DrivingMaxSpeed"}, {S::CarAcceleration, "CarAcceleration"},
        {S::MeleeWeaponDamage, "MeleeWeaponDamage"}, {S::MeleeWeaponAttackSpeed, "MeleeWeaponAttackSpeed"},
        {S::ScatterBullets, "ScatterBullets"}, {S::SpecialWeaponDamage, "SpecialWeaponDamage"},
        {S::SpecialWeaponStaminaCost, "SpecialWeaponStaminaCost"}, {S::SuperFlySpeedMult, "SuperFlySpeedMult"},
        {S::SuperFlySprintStaminaCost, "SuperFlySprintStaminaCost"}, {S::ExplosionDamageMult, "ExplosionDamageMult"},
        {S::ExplosionForceMult, "ExplosionForceMult"}, {S::BulletsDefence, "BulletsDefence"},
        {S::EnergyDefence, "EnergyDefence"}, {S::ExplosionsDefence, "ExplosionsDefence"},
        {S::SpecialStat1, "SpecialStat1"}, {S::SpecialStat2, "SpecialStat2"}, {S::SpecialStat3, "SpecialStat3"},
        {S::CarHealth, "CarHealth"},
    }};
};
