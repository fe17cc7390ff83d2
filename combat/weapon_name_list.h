// The identity of every weapon and of two hero abilities. Each name is also a stored profile key.
#pragma once

#include "core/enum_names.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Game::Shop {

// The numbers are written out so that inserting or reordering a name does not shift the others.
// Negative values are kept for entries that are not a single weapon, such as Any and None, and
// weapons count up from Fists at 0. A new entry also needs its pair in the name table below.
enum class WeaponNameList : std::int32_t {
    SuperKick = -11,
    Ability = -10,
    Any = -2,
    None = -1,
    Fists = 0,
    Baton = 1,
    Bat = 2,
    SmallKnife = 3,
    Crowbar = 4,
    GolfClub = 5,
    Knife = 6,
    Axe = 7,
    Glock = 8,
    Magnum = 9,
    DesertEagle = 10,
    Ak74 = 11,
    M4A1 = 12,
    PKM = 13,
    Shotgun = 14,
    ShortShotgun = 15,
    SPAS = 16,
    Uzi = 17,
    Launcher = 18,
    Blaster = 19,
    Lasergun = 20,
    Railgun = 21,
    FLASH = 22,
    RPG = 23,
    Minigun = 24,
    PlasmaBlades = 25,
};

}  // namespace Game::Shop

// Gives generic code, such as the key clearing in the progress reset, the spelling of each
// enumerator. Because the names serve as profile keys, changing a string here would leave values
// saved under the old spelling unreachable.
template <>
struct Game::GlobalComponent::EnumNames<Game::Shop::WeaponNameList> {
    using W = Game::Shop::WeaponNameList;
    static constexpr std::string_view typeName = "Game.Shop.WeaponNameList";
    // The size is 4 negative entries plus 26 from 0 to 25. Too small a size fails to compile,
    // while one too large adds a pair of value 0, which is Fists, with an empty name.
    static constexpr std::array<std::pair<W, std::string_view>, 30> values{{
        {W::SuperKick, "SuperKick"}, {W::Ability, "Ability"}, {W::Any, "Any"}, {W::None, "None"},
        {W::Fists, "Fists"}, {W::Baton, "Baton"}, {W::Bat, "Bat"}, {W::SmallKnife, "SmallKnife"},
        {W::Crowbar, "Crowbar"}, {W::GolfClub, "GolfClub"}, {W::Knife, "Knife"}, {W::Axe, "Axe"},
        {W::Glock, "Glock"}, {W::Magnum, "Magnum"}, {W::DesertEagle, "DesertEagle"}, {W::Ak74, "Ak74"},
        {W::M4A1, "M4A1"}, {W::PKM, "PKM"}, {W::Shotgun, "Shotgun"}, {W::ShortShotgun, "ShortShotgun"},
        {W::SPAS, "SPAS"}, {W::Uzi, "Uzi"}, {W::Launcher, "Launcher"}, {W::Blaster, "Blaster"},
        {W::Lasergun, "Lasergun"}, {W::Railgun, "Railgun"}, {W::FLASH, "FLASH"}, {W::RPG, "RPG"},
        {W::Minigun, "Minigun"}, {W::PlasmaBlades, "PlasmaBlades"},
    }};
};
