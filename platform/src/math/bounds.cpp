/*
 * Tests, grows and clamps against an axis-aligned box. The methods work on its low and high
 * corners, and SetMinMax turns corners back into the stored centre and half sizes.
 */
#include "platform/math/bounds.h"

#include "platform/math/mathf.h"

namespace engine {

bool Bounds::Contains(Vector3 point) const {
    Vector3 low = min();
    Vector3 high = max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
           point.z <= high.z;
}

void Bounds::Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

// A point inside the box comes back unchanged.
Vector3 Bounds::ClosestPoint(Vector3 point) const {
    Vector3 low = min();
    Vector3 high = max();
    return {Mathf::Clamp(point.x, low.x, high.x), Mathf::Clamp(point.y, low.y, high.y),
            Mathf::Clamp(point.z, low.z, high.z)};
}

void Bounds::SetMinMax(Vector3 low, Vector3 high) {
    // Corners at 2 and 6 give extents 2 and center 4.
    extents = (high - low) * 0.5f;
    center = low + extents;
}

}  // namespace engine
