// The body of a car. For now only what a pull needs of it: its wheels, whose brakes it lets go.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"
#include "vehicles/drivable_vehicle.h"

#include <vector>

namespace Game::Vehicle {

class DrivableCar : public DrivableVehicle {
public:
    // Every wheel collider of the car, found when it wakes.
    std::vector<engine::Ref<engine::WheelCollider>> wheels;

    // Logs "Drivable car without wheels" when it has none, and keeps working.
    void Awake() override;
};

}  // namespace Game::Vehicle
