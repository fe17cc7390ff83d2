// The camera mode kinds; each concrete mode reports exactly one.
#pragma once

#include <cstdint>

enum class Type : std::int32_t {
    ThirdPerson = 0,
    ThirdPersonVehicle = 1,
    RTS = 2,
    RPG = 3,
    LookAt = 4,
    Orbit = 5,
    Dead = 6,
    FPS = 7,
    Debug = 8,
    None = 9,
    Shop = 10,
    Fly = 11,
    ThirdPersonBig = 12,
};

inline constexpr int kCameraModeTypeCount = 13;

const char* ToString(Type type);
