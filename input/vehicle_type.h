// The kinds of drivable vehicle. The controls front switches the on-screen panel by them, so
// they live here, below the vehicles that report them.
#pragma once

#include "core/enum_names.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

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

// Vehicle kinds travel in the quest file by name.
template <>
struct Game::GlobalComponent::EnumNames<VehicleType> {
    static constexpr std::string_view typeName = "VehicleType";
    static constexpr std::array<std::pair<VehicleType, std::string_view>, 10> values{{
        {VehicleType::None, "None"}, {VehicleType::Car, "Car"}, {VehicleType::Any, "Any"},
        {VehicleType::Motorbike, "Motorbike"}, {VehicleType::Bicycle, "Bicycle"}, {VehicleType::Tank, "Tank"},
        {VehicleType::Copter, "Copter"}, {VehicleType::Boat, "Boat"}, {VehicleType::Plane, "Plane"},
        {VehicleType::Mech, "Mech"},
    }};
};
