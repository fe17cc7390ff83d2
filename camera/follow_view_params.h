// The parameters every follow camera's configuration opens with, with their built-in values:
// "FOV", "Distance", "RotationSpeedX", "RotationSpeedY", "RotationYMax", "RotationYMin",
// "TargetOffset", "FollowCoef", "Spring". Each configuration adds its own after them.
#pragma once

#include "camera/config.h"

Config::ParamMap FollowViewParams();
