/*
 * Maps each camera mode kind to its enumerator's spelling through a switch with one case per kind
 * and no default.
 */
#include "camera/camera_mode_type.h"

const char* ToString(Type type) {
    switch (type) {
        case Type::ThirdPerson: return "ThirdPerson";
        case Type::ThirdPersonVehicle: return "ThirdPersonVehicle";
        case Type::RTS: return "RTS";
        case Type::RPG: return "RPG";
        case Type::LookAt: return "LookAt";
        case Type::Orbit: return "Orbit";
        case Type::Dead: return "Dead";
        case Type::FPS: return "FPS";
        case Type::Debug: return "Debug";
        case Type::None: return "None";
        case Type::Shop: return "Shop";
        case Type::Fly: return "Fly";
        case Type::ThirdPersonBig: return "ThirdPersonBig";
    }
    // Reached by a value outside the enumeration, such as 13 cast to Type.
    return "?";
}
