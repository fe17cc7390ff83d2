// The parameters every chase camera's configuration closes with, with their built-in values: the
// automatic turn toward the travel ("WhenRotateSpeed", "SpeedRollback", "AutoResetTimeout",
// "AutoTurnMinSpeed", "AutoTurnMaxSpeed", "AutoTurnAcceleration", "AutoReset") and "Orthographic".
#pragma once

#include "camera/config.h"

void AddChaseTurnParams(Config::ParamMap& m);
