/*
 * Builds the driver in a fixed order: a pooled copy is parented to the vehicle, its return is tied
 * to the vehicle's, and only then does InitDriver fill the seat.
 */
#include "vehicles/driver_seating.h"

#include "combat/driver_status.h"
#include "core/pool_manager.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/dummy_driver.h"
#include "vehicles/vehicle_status.h"

using namespace engine;
using Game::GlobalComponent::PoolManager;

namespace Game::Vehicle {

DummyDriver* SeatDummyDriver(GameObject* driverTemplate, DrivableVehicle* vehicle) {
    // The template is tested for its component first, so an unsuitable one draws nothing from the
    // pool.
    if (!driverTemplate || !vehicle || !driverTemplate->GetComponent<DummyDriver>()) return nullptr;
    PoolManager& pools = PoolManager::Instance();
    Transform* seat = vehicle->transform();
    GameObject* copy = pools.GetFromPool(driverTemplate, seat->position(), seat->rotation());
    auto* driver = copy ? copy->GetComponent<DummyDriver>() : nullptr;
    if (!driver) return nullptr;
    copy->transform()->SetParent(seat);
    const Ref<DummyDriver> seated(driver);
    pools.AddBeforeReturnEvent(vehicle->gameObject(), {seated, "vehicle.seatedDriver", [seated](GameObject* car) {
                                   // A driver who has climbed out lives on without the vehicle.
                                   if (!seated || seated->transform()->parent() != car->transform()) return;
                                   PoolManager::Instance().ReturnOrDeactivate(seated->gameObject());
                               }});
    driver->InitDriver(vehicle);
    VehicleStatus* status = vehicle->GetVehicleStatus();
    // InitDriver is what sets DriverStatus, so the faction can be taken only after it; a driver
    // without a status leaves the vehicle's faction as it was.
    if (status && driver->DriverStatus) status->Faction = driver->DriverStatus->Faction;
    return driver;
}

}  // namespace Game::Vehicle
