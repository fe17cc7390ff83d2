// The engine's maths: a left-handed, Y-up world (+X right, +Y up, +Z forward), single precision
// throughout, degrees in every rotation API and radians in Mathf's trigonometry.
//
// One header per type lives under platform/math/; the game includes this one.
#pragma once

#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"
