/*
 * Planes kept as a unit normal and an offset, with Dot(normal, p) + offset zero on the plane, and
 * a ray test.
 */
#include "platform/math/plane.h"

namespace engine {

Plane::Plane(Vector3 normal, Vector3 point) : unitNormal(normal.normalized()), offset(-Vector3::Dot(unitNormal, point)) {}

Plane::Plane(Vector3 normal, float distance) : unitNormal(normal.normalized()), offset(distance) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction(), unitNormal);
    if (along == 0.0f) {
        enter = 0.0f;
        return false;
    }
    enter = -GetDistanceToPoint(ray.origin()) / along;
    // A plane behind the origin gives a negative enter and false.
    return enter > 0.0f;
}

}  // namespace engine
