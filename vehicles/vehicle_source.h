// Leads from a vehicle's trigger box to the vehicle, so that other systems find a vehicle from
// any collider they touch.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::Vehicle {

class DrivableVehicle;

class VehicleSource : public engine::Behaviour {
public:
    // The box collider of its own object, found on first use.
    engine::BoxCollider* SourceCollider();
    // The vehicle among the parents, found on first use; the vehicle sets it when it wakes.
    DrivableVehicle* RootVehicle();
    void SetRootVehicle(DrivableVehicle* vehicle);

    static void Describe(engine::TypeBuilder<VehicleSource>& t);

private:
    engine::Ref<engine::BoxCollider> sourceCollider;
    engine::Ref<DrivableVehicle> owner;
};

}  // namespace Game::Vehicle
