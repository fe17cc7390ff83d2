/*
 * Tests the shapes used for picking, bounds checks and culling: Rect, Bounds, Ray, Plane and the
 * view frustum, and then Color. Much of it settles what happens exactly on an edge, where the
 * types differ: a Rect leaves out its far edges, a Bounds includes its faces, and a point on a
 * Plane is not on its positive side. The frustum tests derive six planes from a camera matrix and
 * test boxes against them. Near compares with a small tolerance, or exactly when given 0.
 */
#include "platform/math.h"

#include "platform/math_near.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(Rect, EdgesCenterAndHalfOpenContains) {
    Rect r(10, 20, 100, 50);
    EXPECT_EQ(r.xMin(), 10.0f);
    EXPECT_EQ(r.xMax(), 110.0f);
    EXPECT_EQ(r.yMin(), 20.0f);
    EXPECT_EQ(r.yMax(), 70.0f);
    EXPECT_TRUE(r.center() == Vector2(60, 45));
    // The low edges belong to the rectangle and the high ones do not, so a point on the border of
    // two adjoining rectangles falls in one of them.
    EXPECT_TRUE(r.Contains(Vector2(10, 20)));
    EXPECT_TRUE(r.Contains(Vector2(109.9f, 69.9f)));
    EXPECT_FALSE(r.Contains(Vector2(110, 30)));
    EXPECT_FALSE(r.Contains(Vector2(50, 70)));
    EXPECT_FALSE(r.Contains(Vector2(9.9f, 30)));
}

TEST(Bounds, SizeMinMaxAndInclusiveContains) {
    // The second argument is the full size; extents holds half of it.
    Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_TRUE(Near(b.extents, Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(b.size(), Vector3(2, 4, 6)));
    EXPECT_TRUE(Near(b.min(), Vector3(0, 0, 0)));
    EXPECT_TRUE(Near(b.max(), Vector3(2, 4, 6)));
    EXPECT_TRUE(b.Contains(Vector3(2, 4, 6)));
    EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
    EXPECT_FALSE(b.Contains(Vector3(2.01f, 1, 1)));
}

TEST(Bounds, EncapsulateGrowsToHoldPointsAndBoxes) {
    // Starts as a box without volume at the origin, so the origin stays inside however the box
    // grows.
    Bounds b(Vector3::zero, Vector3::zero);
    b.Encapsulate(Vector3(2, 0, 0));
    b.Encapsulate(Vector3(0, -4, 0));
    EXPECT_TRUE(Near(b.min(), Vector3(0, -4, 0)));
    EXPECT_TRUE(Near(b.max(), Vector3(2, 0, 0)));
    // This box spans (-1, -1, 9) to (1, 1, 11). Low y stays at -4 and high x at 2, because growing
    // never pulls a face in.
    b.Encapsulate(Bounds(Vector3(0, 0, 10), Vector3(2, 2, 2)));
    EXPECT_TRUE(Near(b.min(), Vector3(-1, -4, 0)));
    EXPECT_TRUE(Near(b.max(), Vector3(2, 1, 11)));
    EXPECT_TRUE(Near(b.center, Vector3(0.5f, -1.5f, 5.5f)));
}

TEST(Bounds, ClosestPointIsThePointItselfWhenInside) {
    Bounds b(Vector3::zero, Vector3(2, 2, 2));
    // A tolerance of 0 demands the very same point, since rebuilding it from the centre could
    // introduce rounding. Outside, each axis is clamped by itself: 5 becomes 1 and -3 becomes -1.
    EXPECT_TRUE(Near(b.ClosestPoint(Vector3(0.5f, -0.2f, 0.1f)), Vector3(0.5f, -0.2f, 0.1f), 0.0f));
    EXPECT_TRUE(Near(b.ClosestPoint(Vector3::zero), Vector3::zero, 0.0f));
    EXPECT_TRUE(Near(b.ClosestPoint(Vector3(5, 0.5f, -3)), Vector3(1, 0.5f, -1)));
}

TEST(Bounds, PushDirectionFromInsideIsZeroNotNaN) {
    // An explosion centred inside a box: the direction from the box toward it has no length.
    Bounds b(Vector3::zero, Vector3(2, 2, 2));
    Vector3 centre(0.2f, 0.1f, 0);
    // Works because the closest point equals the centre exactly, and normalising a zero vector
    // gives zero instead of dividing by its length.
    Vector3 direction = (centre - b.ClosestPoint(centre)).normalized();
    EXPECT_TRUE(Near(direction, Vector3::zero, 0.0f));
}

TEST(Ray, NormalisesItsDirection) {
    Ray ray(Vector3(1, 0, 0), Vector3(0, 0, 5));
    EXPECT_TRUE(Near(ray.direction(), Vector3::forward));
    EXPECT_TRUE(Near(ray.origin(), Vector3(1, 0, 0)));
    // GetPoint takes a distance: 3 units along the unit direction, not three times the given (0,
    // 0, 5).
    EXPECT_TRUE(Near(ray.GetPoint(3), Vector3(1, 0, 3)));
}

TEST(Plane, EquationFromPointOrDistance) {
    Plane ground(Vector3(0, 2, 0), Vector3(5, 3, 5));
    EXPECT_TRUE(Near(ground.normal(), Vector3::up));
    // The distance is minus the dot product of the unit normal and a point on the plane, so a
    // plane at height 3 has -3 and a point at height 10 is 10 - 3 = 7 away.
    EXPECT_EQ(ground.distance(), -3.0f);
    EXPECT_EQ(ground.GetDistanceToPoint(Vector3(0, 10, 0)), 7.0f);
    EXPECT_EQ(ground.GetDistanceToPoint(Vector3(0, 1, 0)), -2.0f);
    EXPECT_TRUE(ground.GetSide(Vector3(0, 4, 0)));
    EXPECT_FALSE(ground.GetSide(Vector3(0, 3, 0)));
    // This constructor normalises too; with the normal left at length 3 the result would be 30 - 3
    // = 27.
    Plane same(Vector3(0, 3, 0), -3.0f);
    EXPECT_EQ(same.GetDistanceToPoint(Vector3(0, 10, 0)), 7.0f);
}

TEST(Plane, RaycastReportsTheDistanceOnlyAhead) {
    Plane ground(Vector3::up, Vector3::zero);
    float enter = -1.0f;
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3(0, -1, 1)), enter));
    // The ray goes down at 45 degrees, so dropping 10 takes 10 * sqrt(2) along it.
    EXPECT_NEAR(enter, 10.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::up), enter));
    // enter is written even on a miss: negative when the plane lies behind, 0 when the ray runs
    // parallel. Callers must test the returned flag before using it.
    EXPECT_NEAR(enter, -10.0f, 1e-5f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 10, 0), Vector3::forward), enter));
    EXPECT_EQ(enter, 0.0f);
}

// A camera at the origin looking along +Z: 90 degrees, square, near 1, far 10.
class Frustum : public ::testing::Test {
protected:
    void SetUp() override {
        // The projection looks along -Z while forward is +Z, so the view matrix mirrors z after
        // undoing the camera's transform. Without the flip the planes would enclose the space
        // behind the camera.
        Matrix4x4 flipZ = Matrix4x4::TRS(Vector3::zero, Quaternion::identity, Vector3(1, 1, -1));
        Matrix4x4 view = flipZ * Matrix4x4::TRS(Vector3::zero, Quaternion::identity, Vector3::one).inverse();
        CalculateFrustumPlanes(Matrix4x4::Perspective(90, 1, 1, 10) * view, planes);
    }

    bool Visible(Vector3 center, float halfSize = 0.05f) const {
        // Bounds wants a full size, hence the doubling. The default half size makes the box nearly
        // a point.
        return TestPlanesAABB(planes, Bounds(center, Vector3::one * (2.0f * halfSize)));
    }

    Plane planes[6];
};

TEST_F(Frustum, PlanesComeLeftRightBottomTopNearFarFacingInward) {
    const float h = std::sqrt(0.5f);
    // With a 90 degree view the side planes lean 45 degrees, so both parts of their normals are
    // sqrt(0.5).
    Vector3 expected[6] = {{h, 0, h}, {-h, 0, h}, {0, h, h}, {0, -h, h}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Near(planes[i].normal(), expected[i])) << i;
    }
    // The inside is where normal * point + distance is positive: z - 1 for the near plane and 10 -
    // z for the far one.
    EXPECT_NEAR(planes[4].distance(), -1.0f, 1e-5f);
    EXPECT_NEAR(planes[5].distance(), 10.0f, 1e-4f);
}

TEST_F(Frustum, BoxesInsideOutsideAndAcross) {
    EXPECT_TRUE(Visible(Vector3(0, 0, 5)));
    EXPECT_FALSE(Visible(Vector3(0, 0, -5)));
    EXPECT_FALSE(Visible(Vector3(0, 0, 10.5f)));
    // At depth 5 the view reaches 5 to each side, so 6 is outside, while a box around -5 with half
    // size 0.5 is partly in.
    EXPECT_FALSE(Visible(Vector3(6, 0, 5)));
    EXPECT_FALSE(Visible(Vector3(0, -6, 5)));
    // Straddling the left plane: part of the box is in view.
    EXPECT_TRUE(Visible(Vector3(-5, 0, 5), 0.5f));
}

TEST_F(Frustum, BoxTouchingAPlaneCountsAsInside) {
    // The box ends at z = 1, exactly on the near plane; the next one starts at 10, on the far
    // plane.
    EXPECT_TRUE(Visible(Vector3(0, 0, 0.5f), 0.5f));
    EXPECT_TRUE(Visible(Vector3(0, 0, 10.5f), 0.5f));
}

TEST(Color, NamedColoursAndClampedLerp) {
    EXPECT_EQ(Color::white.g, 1.0f);
    EXPECT_EQ(Color::black.a, 1.0f);
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_EQ(Color::red.r + Color::red.g, 1.0f);
    EXPECT_EQ(Color::gray.b, 0.5f);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    Color mid = Color::Lerp(Color::black, Color::white, 0.25f);
    EXPECT_FLOAT_EQ(mid.r, 0.25f);
    EXPECT_FLOAT_EQ(mid.a, 1.0f);
    // The factor 4 is clamped to 1, and alpha is blended like the other channels.
    Color beyond = Color::Lerp(Color::clear, Color::green, 4.0f);
    EXPECT_EQ(beyond.g, 1.0f);
    EXPECT_EQ(beyond.a, 1.0f);
}

}  // namespace
}  // namespace engine
