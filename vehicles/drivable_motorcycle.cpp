/*
 * Registers the motorcycle body with the engine as a DrivableVehicle.
 */
#include "vehicles/drivable_motorcycle.h"

ENGINE_TYPE(Game::Vehicle::DrivableMotorcycle, Game::Vehicle::DrivableVehicle)
