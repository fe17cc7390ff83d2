// The hero's surface sensor: the ground and water below the hero and the water it is in.
//
// The drowning check of a hero seated in a vehicle and the underwater look join it with the
// vehicles and the underwater effect.
#pragma once

#include "hero/surface_sensor.h"

class PlayerSurfaceSensor : public SurfaceSensor {
public:
    static void Describe(engine::TypeBuilder<PlayerSurfaceSensor>&) {}
};
