// Bullet shapes for the collider kinds, sized by the object's scale and centred at their own
// origin (the collider's centre is an offset the world applies).
#pragma once

#include "platform/physics.h"
#include "platform/src/physics/proxies.h"

#include <memory>

namespace engine::detail {

// Null when the collider cannot make a shape (a mesh collider without a usable mesh).
std::unique_ptr<btCollisionShape> BuildShape(const Collider& collider, Vector3 scale,
                                             std::unique_ptr<btStridingMeshInterface>& triangles);
// Resizes `shape` in place for the collider's current settings; false when it must be rebuilt.
bool ResizeShape(btCollisionShape& shape, const Collider& collider, Vector3 scale);
// The collider's centre in the object's space, scaled.
Vector3 ScaledCenter(const Collider& collider, Vector3 scale);
// True when `point` (in the shape's space) is inside the solid; a triangle surface has no inside.
bool ContainsLocalPoint(const btCollisionShape& shape, const btVector3& point);
// The solid's volume, for weighting centres of mass.
float Volume(const btCollisionShape& shape);

}  // namespace engine::detail
