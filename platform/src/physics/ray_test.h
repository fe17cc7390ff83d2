// Rays through the world, for the queries and the wheels. Boxes are met exactly: Bullet's
// iterative ray-versus-convex cast loses precision with the shape's size, hits a 1 km box a
// centimetre off and misses a 2 km ground box altogether. Other shapes go to Bullet's tests.
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::detail {

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result);

}  // namespace engine::detail
