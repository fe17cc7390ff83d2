#include "hero/climbing_sensors.h"

using namespace engine;

ENGINE_TYPE(ClimbingSensors, Behaviour)

ClimbingSensors::Result ClimbingSensors::CheckWall() { return {}; }
void ClimbingSensors::DisableSensorsForJumpOffTheWall() {}
void ClimbingSensors::EnableSensors() { disabled = false; }
void ClimbingSensors::Describe(TypeBuilder<ClimbingSensors>& t) {}
