/*
 * Checks the 4x4 matrix against results worked out by hand: how it is stored, how it is built from
 * translation, rotation and scale, and how it inverts, multiplies and projects. The tests share no
 * state; each builds its matrices from literals and pushes points through them. Computed points go
 * through Near, which allows a small error per component, while values that need no rounding are
 * compared exactly.
 */
#include "platform/math.h"

#include "platform/math_near.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(Matrix4x4, IsColumnMajorWithTranslationInTheLastColumn) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::identity, Vector3::one);
    // The flat index is column * 4 + row, so m(0, 3) and m.m[12] are the same element.
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);
    EXPECT_EQ(m(0, 3), 1.0f);
    Vector4 column = m.GetColumn(3);
    EXPECT_EQ(column.z, 3.0f);
    EXPECT_EQ(column.w, 1.0f);
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3(10, 0, 0), Quaternion::Euler(0, 90, 0), Vector3(2, 1, 1));
    // (1, 0, 0) scales to (2, 0, 0), turns right onto (0, 0, -2), then moves by 10 on x.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3(1, 0, 0)), Vector3(10, 0, -2)));
    // The bottom row of a TRS matrix leaves w at 1, so the version that divides by w must agree
    // with the 3x4 one.
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(1, 0, 0)), Vector3(10, 0, -2)));
    // A direction ignores the move by 10, and the scale of 2 is on x, which this vector doesn't
    // use.
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3(0, 0, 1)), Vector3(1, 0, 0)));
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
    // The scale is uneven, so transposing the rotation part would not be enough to invert this
    // matrix.
    Matrix4x4 m = Matrix4x4::TRS(Vector3(3, -4, 5), Quaternion::Euler(30, 60, -20), Vector3(2, 0.5f, 3));
    Matrix4x4 product = m * m.inverse();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(product.m[i], Matrix4x4::identity.m[i], 1e-5f) << i;
    }
    Vector3 p(0.7f, 8, -2);
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f));
    Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    Vector3 q(0.2f, -0.1f, -5);
    // At distance 5 the projection divides by w = 5, and its inverse comes back with w = 1/5, so
    // both directions need the divide.
    EXPECT_TRUE(Near(projection.inverse().MultiplyPoint(projection.MultiplyPoint(q)), q, 1e-4f));
}

TEST(Matrix4x4, SingularMatrixInvertsToZero) {
    // A y scale of 0 makes the determinant 0, so no inverse exists and dividing by it would give
    // infinities or NaN.
    Matrix4x4 flat = Matrix4x4::TRS(Vector3::one, Quaternion::identity, Vector3(1, 0, 1));
    Matrix4x4 inverse = flat.inverse();
    for (float value : inverse.m) {
        EXPECT_EQ(value, 0.0f);
    }
}

TEST(Matrix4x4, ProductAppliesTheRightOperandFirst) {
    Matrix4x4 move = Matrix4x4::TRS(Vector3(5, 0, 0), Quaternion::identity, Vector3::one);
    Matrix4x4 turn = Matrix4x4::TRS(Vector3::zero, Quaternion::Euler(0, 90, 0), Vector3::one);
    // Turning first gives (1, 0, 0), then the move gives (6, 0, 0). The other order moves to (5,
    // 0, 1) and then turns that onto (1, 0, -5).
    EXPECT_TRUE(Near((move * turn).MultiplyPoint(Vector3::forward), Vector3(6, 0, 0)));
    EXPECT_TRUE(Near((turn * move).MultiplyPoint(Vector3::forward), Vector3(1, 0, -5)));
    Vector4 h = move * Vector4(0, 0, 0, 1);
    EXPECT_EQ(h.x, 5.0f);
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToTheClipCube) {
    // View space looks down -Z; near maps to depth -1, far to +1.
    Matrix4x4 projection = Matrix4x4::Perspective(90, 2, 1, 10);
    EXPECT_TRUE(Near(projection.MultiplyPoint(Vector3(0, 0, -1)), Vector3(0, 0, -1)));
    EXPECT_TRUE(Near(projection.MultiplyPoint(Vector3(0, 0, -10)), Vector3(0, 0, 1)));
    // At 90 degrees the top edge at distance d is at height d, the right edge at 2d for aspect 2;
    // depth is not linear in d: ((far + near) d - 2 far near) / ((far - near) d) = 1/9 at d = 2.
    EXPECT_TRUE(Near(projection.MultiplyPoint(Vector3(4, 2, -2)), Vector3(1, 1, 1.0f / 9.0f)));
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheClipCube) {
    // The last two arguments are distances along -Z: z = -1 is distance 1, the far plane, and maps
    // to +1. On y, 150 of 600 gives 2 * 0.25 - 1 = -0.5.
    Matrix4x4 projection = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
    EXPECT_TRUE(Near(projection.MultiplyPoint(Vector3(0, 0, 0)), Vector3(-1, -1, 0)));
    EXPECT_TRUE(Near(projection.MultiplyPoint(Vector3(800, 600, -1)), Vector3(1, 1, 1)));
    EXPECT_TRUE(Near(projection.MultiplyPoint(Vector3(400, 150, 1)), Vector3(0, -0.5f, -1)));
}

}  // namespace
}  // namespace engine
