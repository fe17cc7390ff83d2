/*
 * Draws the seated driver for a vehicle template from weighted mixes and falls back to a default.
 */
#include "vehicles/vehicle_drivers_weight.h"

#include "core/game_manager.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/dummy_driver.h"

namespace Game::Traffic {

using namespace engine;

// Matching is by pointer, so the argument must be the template named in the mix; a spawned copy
// would get the default. The result is itself a template and is null if no default is set.
Vehicle::DummyDriver* VehicleDriversWeight::GetVehicleDriver(const Vehicle::DrivableVehicle* vehicle) const {
    for (const VehicleDistribution& entry : VehicleDistributions) {
        if (entry.Vehicle.Get() != vehicle) continue;
        if (GameObject* chosen = entry.Distribution.GetRandomPrefab()) {
            if (auto* driver = chosen->GetComponent<Vehicle::DummyDriver>()) return driver;
        }
        // The first matching entry decides: later mixes for the same vehicle are not consulted,
        // even if this draw failed.
        break;
    }
    if (Managers::GameManager::ShowDebugs) {
        Debug::Log("Driver for '" + (vehicle ? vehicle->name() : std::string("null")) + "' not find");
    }
    return DefaultDriver.Get();
}

void VehicleDriversWeight::VehicleDistribution::Describe(TypeBuilder<VehicleDistribution>& t) {
    t.Field("Vehicle", &VehicleDistribution::Vehicle);
    t.Field("Distribution", &VehicleDistribution::Distribution);
}

void VehicleDriversWeight::Describe(TypeBuilder<VehicleDriversWeight>& t) {
    t.Field("DefaultDriver", &VehicleDriversWeight::DefaultDriver);
    t.Field("VehicleDistributions", &VehicleDriversWeight::VehicleDistributions);
}

}  // namespace Game::Traffic

ENGINE_TYPE(Game::Traffic::VehicleDriversWeight, engine::Behaviour)
