// An axis-aligned box from its center and extents (half its size).
#pragma once

#include "platform/math/vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }

    // Points on the surface are inside.
    bool Contains(Vector3 point) const;
    // Grows the box to hold the point or the other box.
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    // The nearest point of the box; the point itself when it is inside.
    Vector3 ClosestPoint(Vector3 point) const;

private:
    void SetMinMax(Vector3 min, Vector3 max);
};

}  // namespace engine
