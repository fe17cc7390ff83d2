#include "vehicles/traffic_driver.h"

#include "core/pool_manager.h"
#include "vehicles/drivable_vehicle.h"

using namespace engine;
using Game::GlobalComponent::PoolManager;

namespace Game::Traffic {

int TrafficDriver::PseudoObstacleLayerNumber = -1;

TrafficDriver::TrafficDriver() : slowUpdateProc([this] { SlowUpdate(); }, SlowUpdatePeriod) {}

void TrafficDriver::Describe(TypeBuilder<TrafficDriver>&) {}

void TrafficDriver::Init(Rigidbody*, Transform*, RoadPoint*, RoadPoint*, int) {}
void TrafficDriver::DeInit() {}
void TrafficDriver::DisableControll() { IsControlled = false; }
float TrafficDriver::CalcCurrentCruiseVel() const { return 0.0f; }
void TrafficDriver::Awake() {}
void TrafficDriver::Update() {}
void TrafficDriver::OnTriggerStay(Collider*) {}
void TrafficDriver::SlowUpdate() {}

void TrafficDriver::DestroyVehicle() {
    auto* vehicle = GetComponentInParent<Vehicle::DrivableVehicle>();
    if (!vehicle) return;
    if (!PoolManager::Instance().ReturnToPool(vehicle->gameObject())) engine::Destroy(vehicle->gameObject());
}

}  // namespace Game::Traffic

ENGINE_TYPE(Game::Traffic::TrafficDriver, engine::Behaviour)
