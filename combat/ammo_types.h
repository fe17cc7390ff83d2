// The kinds of ammunition; the hero's guns of one kind share one reserve.
#pragma once

#include "core/enum_names.h"

#include <array>
#include <string_view>
#include <utility>

namespace Game::Weapons {

// None is -1, outside the run from 0 to 9, and AddAmmo ignores it. The numbers also serve as text
// when a value has no name.
enum class AmmoTypes {
    None = -1,
    mm9 = 0,
    Magnum357 = 1,
    NATO556mm = 2,
    mm762 = 3,
    cal12 = 4,
    Rocket = 5,
    HomingRocket = 6,
    Grenade = 7,
    Battery = 8,
    HVBattery = 9,
};

}  // namespace Game::Weapons

template <>
struct Game::GlobalComponent::EnumNames<Game::Weapons::AmmoTypes> {
    using T = Game::Weapons::AmmoTypes;
    static constexpr std::string_view typeName = "AmmoTypes";
    // A new kind needs a pair here and a larger size. A size above the number of pairs leaves
    // trailing entries of value 0, which is mm9, with empty names.
    static constexpr std::array<std::pair<T, std::string_view>, 11> values{{
        {T::None, "None"}, {T::mm9, "mm9"}, {T::Magnum357, "Magnum357"}, {T::NATO556mm, "NATO556mm"},
        {T::mm762, "mm762"}, {T::cal12, "cal12"}, {T::Rocket, "Rocket"}, {T::HomingRocket, "HomingRocket"},
        {T::Grenade, "Grenade"}, {T::Battery, "Battery"}, {T::HVBattery, "HVBattery"},
    }};
};
