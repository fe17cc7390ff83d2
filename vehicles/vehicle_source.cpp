/*
 * Looks up the object's box collider and parent vehicle on demand and keeps what it finds.
 */
#include "vehicles/vehicle_source.h"

#include "vehicles/drivable_vehicle.h"

using namespace engine;

namespace Game::Vehicle {

void VehicleSource::Describe(TypeBuilder<VehicleSource>& t) { t.Field("sourceCollider", &VehicleSource::sourceCollider); }

BoxCollider* VehicleSource::SourceCollider() {
    if (!sourceCollider) sourceCollider = GetComponent<BoxCollider>();
    return sourceCollider.Get();
}

DrivableVehicle* VehicleSource::RootVehicle() {
    if (!owner) owner = GetComponentInParent<DrivableVehicle>();
    return owner.Get();
}

// A vehicle set here spares RootVehicle its parent search; after a null one, the next call
// searches again.
void VehicleSource::SetRootVehicle(DrivableVehicle* vehicle) { owner = vehicle; }

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::VehicleSource, engine::Behaviour)
