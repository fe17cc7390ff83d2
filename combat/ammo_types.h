// The kinds of ammunition; the hero's guns of one kind share one reserve.
#pragma once

namespace Game::Weapons {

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
