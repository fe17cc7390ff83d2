// The kinds of drivable vehicle. The controls front switches the on-screen panel by them, so
// they live here, below the vehicles that report them.
#pragma once

#include <cstdint>

enum class VehicleType : std::int32_t {
    None = -1,
    Car = 0,
    Any = 1,
    Motorbike = 2,
    Bicycle = 3,
    Tank = 4,
    Copter = 5,
    Boat = 6,
    Plane = 7,
    Mech = 8,
};
