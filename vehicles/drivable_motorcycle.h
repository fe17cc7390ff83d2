// The body of a motorcycle. For now only what a pull needs of it: the kind, and the dummy driver
// that the vehicle body keeps.
#pragma once

#include "vehicles/drivable_vehicle.h"

namespace Game::Vehicle {

class DrivableMotorcycle : public DrivableVehicle {
public:
    VehicleType GetVehicleType() const override { return VehicleType::Motorbike; }
};

}  // namespace Game::Vehicle
