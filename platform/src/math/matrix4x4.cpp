/*
 * Builds transform and projection matrices, inverts and multiplies them, and applies them to
 * points and directions. Vectors are columns on the right, so translation sits in column 3 and a
 * product a * b applies b first. The builders write only the elements they need and rely on a new
 * matrix being filled with zeros.
 */
#include "platform/math/matrix4x4.h"

#include "platform/math/mathf.h"

#include <cmath>

namespace engine {
namespace {

constexpr Matrix4x4 MakeIdentity() {
    Matrix4x4 result;
    // Every fifth element is on the diagonal, whether storage goes by rows or by columns.
    result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0f;
    return result;
}

}  // namespace

const Matrix4x4 Matrix4x4::zero{};
const Matrix4x4 Matrix4x4::identity = MakeIdentity();

// Applied to a point, this scales first, then rotates, then moves.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The rotated axes, each scaled, are the first three columns.
    Vector3 right = rotation * Vector3::right * scale.x;
    Vector3 up = rotation * Vector3::up * scale.y;
    Vector3 forward = rotation * Vector3::forward * scale.z;
    Matrix4x4 result;
    result(0, 0) = right.x;
    result(1, 0) = right.y;
    result(2, 0) = right.z;
    result(0, 1) = up.x;
    result(1, 1) = up.y;
    result(2, 1) = up.z;
    result(0, 2) = forward.x;
    result(1, 2) = forward.y;
    result(2, 2) = forward.z;
    result(0, 3) = position.x;
    result(1, 3) = position.y;
    result(2, 3) = position.z;
    result(3, 3) = 1.0f;
    return result;
}

// The field of view is the vertical one; 90 degrees gives focal 1. Depth maps to -1 at the near
// plane and 1 at the far one: with planes at 1 and 3 the terms are -2 and -3, so z = -1 gives -1 /
// 1 and z = -3 gives 3 / 3. The aspect must not be 0, nor the planes equal.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    float focal = 1.0f / Mathf::Tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 result;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    result(2, 2) = (zFar + zNear) / depth;
    result(2, 3) = 2.0f * zFar * zNear / depth;
    // Makes w equal to -z, so the view looks down the negative z axis and the later division by w
    // shrinks distant things.
    result(3, 2) = -1.0f;
    return result;
}

// Maps the box to -1..1 on each axis and leaves w at 1. With left 0 and right 10, x is scaled by
// 0.2 and shifted by -1, so 0 lands on -1 and 10 on 1. Opposite sides must differ, or a division
// by 0 follows.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 result;
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    result(2, 2) = -2.0f / (zFar - zNear);
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(zFar + zNear) / (zFar - zNear);
    result(3, 3) = 1.0f;
    return result;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactors through the 2x2 minors of the top two rows (s) and the bottom two rows (c).
    const Matrix4x4& a = *this;
    float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    // Each top minor is paired with the bottom minor of the two other columns: s0 comes from
    // columns 0 and 1, c5 from columns 2 and 3.
    float determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // A matrix without a usable inverse gives the zero matrix, so callers that may meet one have
    // to check for it. The finite test also catches NaN and overflow.
    if (determinant == 0.0f || !std::isfinite(determinant)) {
        return zero;
    }
    float k = 1.0f / determinant;
    Matrix4x4 r;
    // The transposed cofactors divided by the determinant. Result columns 0 and 1 use the bottom
    // minors (c) with rows 1 and 0 of the input; columns 2 and 3 use the top minors (s) with rows
    // 3 and 2.
    r(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * k;
    r(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * k;
    r(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * k;
    r(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * k;
    r(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * k;
    r(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * k;
    r(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * k;
    r(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * k;
    r(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * k;
    r(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * k;
    r(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * k;
    r(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * k;
    r(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * k;
    r(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * k;
    r(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * k;
    r(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * k;
    return r;
}

// Divides by w, as a projection needs; w must not be 0, which happens for points in the plane of
// the eye.
Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    Vector4 h = *this * Vector4(point.x, point.y, point.z, 1.0f);
    return Vector3(h.x, h.y, h.z) / h.w;
}

// Leaves out the division, so it suits matrices whose last row is 0, 0, 0, 1, such as those from
// TRS, and not a perspective one.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const {
    Vector4 h = *this * Vector4(point.x, point.y, point.z, 1.0f);
    return {h.x, h.y, h.z};
}

// With w at 0 the translation column drops out, so a direction is turned and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 vector) const {
    Vector4 h = *this * Vector4(vector.x, vector.y, vector.z, 0.0f);
    return {h.x, h.y, h.z};
}

// Sums into a separate result, so assigning the product back to one of its factors works.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a(row, k) * b(k, col);
            }
            result(row, col) = sum;
        }
    }
    return result;
}

Vector4 operator*(const Matrix4x4& matrix, Vector4 v) {
    Vector4 result;
    for (int row = 0; row < 4; ++row) {
        result[row] = matrix(row, 0) * v.x + matrix(row, 1) * v.y + matrix(row, 2) * v.z + matrix(row, 3) * v.w;
    }
    return result;
}

}  // namespace engine
