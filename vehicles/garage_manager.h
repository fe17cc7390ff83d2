// The garage's main vehicle. For now only its stored key, which the progress reset deletes.
#pragma once

#include <string_view>

class GarageManager {
public:
    static constexpr std::string_view MainVehicle = "MainVehicle";

    static void ClearVehicleKey();
};
