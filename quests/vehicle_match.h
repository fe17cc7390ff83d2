// Whether a vehicle is the one a task asks for: a model (None: any) and a kind (Any: any).
#pragma once

#include "input/vehicle_type.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_model.h"

namespace Game::GlobalComponent::Qwest {

inline bool ModelMatches(Vehicle::VehicleList wanted, const Vehicle::DrivableVehicle& vehicle) {
    if (wanted == Vehicle::VehicleList::None) return true;
    const Vehicle::VehicleSpecific* model = Vehicle::VehicleSpecific::Of(vehicle);
    return model && model->Name == wanted;
}

inline bool VehicleMatches(Vehicle::VehicleList wanted, VehicleType type, const Vehicle::DrivableVehicle* vehicle) {
    return vehicle && ModelMatches(wanted, *vehicle) && (type == VehicleType::Any || vehicle->GetVehicleType() == type);
}

}  // namespace Game::GlobalComponent::Qwest
