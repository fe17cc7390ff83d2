#include "hero/player_surface_sensor.h"

ENGINE_TYPE(PlayerSurfaceSensor, SurfaceSensor)
