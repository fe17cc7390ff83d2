#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_status.h"

namespace Game::Vehicle {

engine::Rigidbody* DrivableVehicle::MainRigidbody() {
    if (!mainRigidbody) mainRigidbody = GetComponent<engine::Rigidbody>();
    return mainRigidbody.Get();
}

void VehicleStatus::OnEnable() {
    HitEntity::OnEnable();
    if (!rootVehicle) rootVehicle = GetComponentInParent<DrivableVehicle>();
}

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::DrivableVehicle, engine::Behaviour)
ENGINE_TYPE(Game::Vehicle::DrivableTank, Game::Vehicle::DrivableVehicle)
ENGINE_TYPE(Game::Vehicle::VehicleStatus, Game::Character::CharacterController::HitEntity)
