// The engine's maths: a left-handed, Y-up world (+X right, +Y up, +Z forward), single precision
// throughout, degrees in every rotation API and radians in Mathf's trigonometry.
//
// One header per type lives under platform/math/; the game includes this one.
#pragma once

#include "platform/math/animation_curve.h"
#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/geometry_utility.h"
#include "platform/math/mathf.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/plane.h"
#include "platform/math/quaternion.h"
#include "platform/math/random.h"
#include "platform/math/ray.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"
