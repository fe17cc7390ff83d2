// A plane as the points p with Dot(normal, p) + distance = 0, normal of unit length.
#pragma once

#include "platform/math/ray.h"
#include "platform/math/vector3.h"

namespace engine {

class Plane {
public:
    Plane() = default;
    // Through `point`, facing `normal` (normalised here).
    Plane(Vector3 normal, Vector3 point);
    // With the signed `distance` term of the plane equation; the normal is normalised here.
    Plane(Vector3 normal, float distance);

    Vector3 normal() const { return unitNormal; }
    float distance() const { return offset; }

    // Signed: positive on the side the normal faces.
    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(unitNormal, point) + offset; }
    // True on the side the normal faces.
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    // True when the ray meets the plane ahead of its origin; `enter` is then the distance along it.
    // A parallel ray gives false with enter 0; a plane behind gives false with a negative enter.
    bool Raycast(const Ray& ray, float& enter) const;

private:
    Vector3 unitNormal;
    float offset = 0.0f;
};

}  // namespace engine
