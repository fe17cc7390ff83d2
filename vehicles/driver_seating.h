// Seats a pooled dummy driver in a vehicle as the spawners do: a copy of the driver template at
// the vehicle, under it, seated through InitDriver, with the vehicle's damage on the driver's
// side. A driver still in the seat when the vehicle goes back to its pool goes back with it.
#pragma once

#include "platform/engine.h"

namespace Game::Vehicle {

class DrivableVehicle;
class DummyDriver;

// The seated driver; none without a template that carries a DummyDriver.
DummyDriver* SeatDummyDriver(engine::GameObject* driverTemplate, DrivableVehicle* vehicle);

}  // namespace Game::Vehicle
