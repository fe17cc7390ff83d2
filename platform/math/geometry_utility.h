// View-frustum culling: the planes of a view-projection matrix and a box test against them.
#pragma once

#include "platform/math/bounds.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/plane.h"

namespace engine {

// Writes the frustum's planes in the order left, right, bottom, top, near, far, each with its
// normal facing into the frustum.
void CalculateFrustumPlanes(const Matrix4x4& viewProjection, Plane planes[6]);

// True unless the box lies wholly on the outer side of a plane; a box touching a plane is inside.
bool TestPlanesAABB(const Plane planes[6], const Bounds& bounds);

}  // namespace engine
