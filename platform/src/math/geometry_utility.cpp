#include "platform/math/geometry_utility.h"

#include "platform/math/mathf.h"

namespace engine {
namespace {

// The plane row(3) + sign * row(axis) of the matrix, normalised: points inside the clip volume
// satisfy -w <= x, y, z <= w.
Plane ClipPlane(const Matrix4x4& m, int axis, float sign) {
    Vector3 normal(m(3, 0) + sign * m(axis, 0), m(3, 1) + sign * m(axis, 1), m(3, 2) + sign * m(axis, 2));
    float distance = m(3, 3) + sign * m(axis, 3);
    float length = normal.magnitude();
    return Plane(normal, length > 0.0f ? distance / length : distance);
}

}  // namespace

void CalculateFrustumPlanes(const Matrix4x4& viewProjection, Plane planes[6]) {
    for (int axis = 0; axis < 3; ++axis) {
        planes[axis * 2] = ClipPlane(viewProjection, axis, 1.0f);
        planes[axis * 2 + 1] = ClipPlane(viewProjection, axis, -1.0f);
    }
}

bool TestPlanesAABB(const Plane planes[6], const Bounds& bounds) {
    for (int i = 0; i < 6; ++i) {
        Vector3 n = planes[i].normal();
        // The box's reach toward the inner side of the plane.
        float reach = Mathf::Abs(n.x) * bounds.extents.x + Mathf::Abs(n.y) * bounds.extents.y +
                      Mathf::Abs(n.z) * bounds.extents.z;
        if (planes[i].GetDistanceToPoint(bounds.center) + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
