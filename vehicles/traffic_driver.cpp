#include "vehicles/traffic_driver.h"

#include "core/pool_manager.h"
#include "vehicles/drivable_vehicle.h"

using namespace engine;
using Game::GlobalComponent::PoolManager;

namespace Game::Traffic {

void TrafficDriver::Describe(TypeBuilder<TrafficDriver>&) {}

void TrafficDriver::DestroyVehicle() {
    auto* vehicle = GetComponentInParent<Vehicle::DrivableVehicle>();
    if (!vehicle) return;
    if (!PoolManager::Instance().ReturnToPool(vehicle->gameObject())) engine::Destroy(vehicle->gameObject());
}

}  // namespace Game::Traffic

ENGINE_TYPE(Game::Traffic::TrafficDriver, engine::Behaviour)
