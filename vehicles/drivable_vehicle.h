// The body of every vehicle the hero or a traffic driver can drive. For now only what blasts,
// shots, the rope and the hero's get-in animation need of it: its rigid body, its kind and its
// seated dummy driver.
#pragma once

#include "input/vehicle_type.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::Enemy {
class DriverStatus;
}

namespace Game::Vehicle {

class DummyDriver;

class DrivableVehicle : public engine::Behaviour {
public:
    // The rigid body of the vehicle's object, cached on first use.
    engine::Rigidbody* MainRigidbody();
    virtual VehicleType GetVehicleType() const { return VehicleType::Car; }

    // The seated dummy driver, or none.
    engine::Ref<Vehicle::DummyDriver> DummyDriver;
    // The damage entity of whoever drives, or none.
    engine::Ref<Enemy::DriverStatus> CurrentDriver;

private:
    engine::Ref<engine::Rigidbody> mainRigidbody;
};

// Tanks take a smaller share of a blast's push.
class DrivableTank : public DrivableVehicle {
public:
    VehicleType GetVehicleType() const override { return VehicleType::Tank; }
};

}  // namespace Game::Vehicle
