// The body of every vehicle the hero or a traffic driver can drive. For now only what blasts and
// shots need of it: its rigid body.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::Vehicle {

class DrivableVehicle : public engine::Behaviour {
public:
    // The rigid body of the vehicle's object, cached on first use.
    engine::Rigidbody* MainRigidbody();

private:
    engine::Ref<engine::Rigidbody> mainRigidbody;
};

// Tanks take a smaller share of a blast's push.
class DrivableTank : public DrivableVehicle {};

}  // namespace Game::Vehicle
