// Which seated driver a traffic vehicle gets: a mix per vehicle template, else the default.
#pragma once

#include "platform/engine.h"
#include "vehicles/prefab_distribution.h"

#include <vector>

namespace Game::Vehicle {
class DrivableVehicle;
class DummyDriver;
}  // namespace Game::Vehicle

namespace Game::Traffic {

class VehicleDriversWeight : public engine::Behaviour {
public:
    class VehicleDistribution {
    public:
        engine::Ref<Vehicle::DrivableVehicle> Vehicle;
        // Templates carrying a DummyDriver.
        PrefabDistribution Distribution;
        static void Describe(engine::TypeBuilder<VehicleDistribution>& t);
    };

    engine::Ref<Vehicle::DummyDriver> DefaultDriver;
    std::vector<VehicleDistribution> VehicleDistributions;

    // The driver drawn from the first mix of that vehicle template; DefaultDriver when no mix
    // names the template or the one drawn carries no DummyDriver.
    Vehicle::DummyDriver* GetVehicleDriver(const Vehicle::DrivableVehicle* vehicle) const;

    static void Describe(engine::TypeBuilder<VehicleDriversWeight>& t);
};

}  // namespace Game::Traffic
