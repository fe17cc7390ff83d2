// Names of the enumerations the task records carry, until their own headers name them.
#pragma once

#include "core/enum_names.h"
#include "hero/faction.h"
#include "input/vehicle_type.h"
#include "vehicles/vehicle_model.h"

#include <array>
#include <string_view>
#include <utility>

// A full specialization has to be seen before the first use that would instantiate the general
// template, so code that needs these names must include this header first.
template <>
struct Game::GlobalComponent::EnumNames<Game::Character::CharacterController::Faction> {
    using T = Game::Character::CharacterController::Faction;
    // A static constexpr member is implicitly inline, so several source files may include the
    // header without clashing definitions.
    static constexpr std::string_view typeName = "Faction";
    // The count is written by hand and must follow the list. One pair too many does not compile;
    // one too few does, and leaves a last entry with value zero and an empty name.
    static constexpr std::array<std::pair<T, std::string_view>, 11> values{{
        {T::NoneFaction, "NoneFaction"}, {T::Player, "Player"}, {T::Civilian, "Civilian"}, {T::Gang, "Gang"},
        {T::Police, "Police"}, {T::Military, "Military"}, {T::Rednecks, "Rednecks"}, {T::Mafia, "Mafia"},
        {T::Yakuza, "Yakuza"}, {T::Transformer, "Transformer"}, {T::Boss, "Boss"},
    }};
};

template <>
struct Game::GlobalComponent::EnumNames<VehicleType> {
    using T = VehicleType;
    static constexpr std::string_view typeName = "VehicleType";
    // Each pair carries its own value, so the order here need not follow the enumeration. `Any` is
    // listed as well, being the default of DriveToPointTask.
    static constexpr std::array<std::pair<T, std::string_view>, 10> values{{
        {T::None, "None"}, {T::Car, "Car"}, {T::Any, "Any"}, {T::Motorbike, "Motorbike"}, {T::Bicycle, "Bicycle"},
        {T::Tank, "Tank"}, {T::Copter, "Copter"}, {T::Boat, "Boat"}, {T::Plane, "Plane"}, {T::Mech, "Mech"},
    }};
};

template <>
struct Game::GlobalComponent::EnumNames<Game::Vehicle::VehicleList> {
    using T = Game::Vehicle::VehicleList;
    static constexpr std::string_view typeName = "VehicleList";
    // The strings are separate from the enumerators: renaming an enumerator breaks the build here,
    // but a changed string compiles and silently changes the name.
    static constexpr std::array<std::pair<T, std::string_view>, 32> values{{
        {T::None, "None"}, {T::F80Guard, "F80Guard"}, {T::Pregunta, "Pregunta"}, {T::Alpine, "Alpine"},
        {T::SteelSnake, "SteelSnake"}, {T::ZBird, "ZBird"}, {T::Arancione, "Arancione"}, {T::SkyRay, "SkyRay"},
        {T::Cervo, "Cervo"}, {T::Bike, "Bike"}, {T::MamasCar, "MamasCar"}, {T::Jeep, "Jeep"}, {T::Van, "Van"},
        {T::Universal, "Universal"}, {T::Ambulance, "Ambulance"}, {T::Police, "Police"},
        {T::Helicopter, "Helicopter"}, {T::MotoCrosser, "MotoCrosser"}, {T::ShadowFighter, "ShadowFighter"},
        {T::RateSpacer, "RateSpacer"}, {T::Avalanche, "Avalanche"}, {T::Longcarr, "Longcarr"},
        {T::Hammster, "Hammster"}, {T::Taxi, "Taxi"}, {T::Bigfoot, "Bigfoot"}, {T::Spider, "Spider"},
        {T::Steam, "Steam"}, {T::Skull, "Skull"}, {T::NimbusOver9K, "NimbusOver9K"},
        {T::HoneyBadger, "HoneyBadger"}, {T::Tesla, "Tesla"}, {T::MisterSmall, "MisterSmall"},
    }};
};
