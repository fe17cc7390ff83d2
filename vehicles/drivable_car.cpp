#include "vehicles/drivable_car.h"

using namespace engine;

namespace Game::Vehicle {

void DrivableCar::Awake() {
    wheels.clear();
    for (WheelCollider* wheel : gameObject()->GetComponentsInChildren<WheelCollider>()) wheels.emplace_back(wheel);
    if (wheels.empty()) Debug::LogError("Drivable car without wheels", this);
}

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::DrivableCar, Game::Vehicle::DrivableVehicle)
