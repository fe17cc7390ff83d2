// A half-line from an origin along a unit direction.
#pragma once

#include "platform/math/vector3.h"

namespace engine {

class Ray {
public:
    Ray() = default;
    // The direction is normalised here; a zero direction stays zero.
    Ray(Vector3 origin, Vector3 direction) : originPoint(origin), unitDirection(direction.normalized()) {}

    Vector3 origin() const { return originPoint; }
    Vector3 direction() const { return unitDirection; }
    Vector3 GetPoint(float distance) const { return originPoint + unitDirection * distance; }

private:
    Vector3 originPoint;
    Vector3 unitDirection;
};

}  // namespace engine
