// The front through which game code reads the on-screen controls by axis and button name and
// switches the open control panel. The controls never call game code; they write the virtual
// input registry, read here.
#pragma once

#include "input/vehicle_type.h"

#include <cstdint>
#include <string_view>

enum class ControlsType : std::int32_t {
    None = 0,
    Any = 1,
    Character = 2,
    OnFoot = 3,
    OnFly = 4,
    Car = 5,
    Tank = 6,
    Moto = 7,
    Bike = 8,
    Boat = 9,
    Copter = 10,
    Plane = 11,
    Mech = 12,
};

class Controls {
public:
    // 0 for an axis no control writes.
    static float GetAxis(std::string_view axeName);
    // Held; false for a button no control presses.
    static bool GetButton(std::string_view btnName);
    static bool GetButtonDown(std::string_view btnName);
    static bool GetButtonUp(std::string_view btnName);

    // The panel of the vehicle's kind; kinds without one (boats, planes) leave the panel open.
    static void SetControlsByVehicle(VehicleType type);
    static void SetControlsByType(ControlsType type);
    // The hero's sub-panels: (Character, 0) on foot, (Character, 1) flying.
    static void SetControlsSubPanel(ControlsType type, int index);
};
