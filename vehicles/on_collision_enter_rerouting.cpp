/*
 * Hands each collision reported to this object on to the vehicle set in Reciever, as if the
 * vehicle had been hit itself; without one it is dropped.
 */
#include "vehicles/on_collision_enter_rerouting.h"

#include "vehicles/drivable_vehicle.h"

namespace Game::Vehicle {

void OnCollisionEnterRerouting::OnCollisionEnter(const engine::Collision& collision) {
    if (DrivableVehicle* vehicle = Reciever.Get()) vehicle->OnCollisionEnter(collision);
}

void OnCollisionEnterRerouting::Describe(engine::TypeBuilder<OnCollisionEnterRerouting>& t) {
    t.Field("Reciever", &OnCollisionEnterRerouting::Reciever);
}

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::OnCollisionEnterRerouting, engine::Behaviour)
