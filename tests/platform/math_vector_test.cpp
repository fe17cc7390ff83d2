/*
 * Covers the vector types: products, lengths, blending, stepping and damping, with most cases on
 * the three-component one. Expected values are small enough to work out by hand, and exact
 * comparison is kept for results that floats represent exactly. Much of the file is about
 * degenerate input such as zero, parallel or opposite vectors, where a plain formula would divide
 * by zero or give NaN. The damping tests pass a velocity by reference, which the call updates and
 * the caller would carry into the next step.
 */
#include "platform/math.h"

#include "platform/math_near.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

TEST(Vector3, CrossFollowsTheLeftHandedFrame) {
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward, Vector3::up), Vector3::left));
    // By components: 3 * 0 - 4 * 1 = -4, then 4 * 0 - 2 * 0 = 0, then 2 * 1 - 3 * 0 = 2.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3(2, 3, 4), Vector3::up), Vector3(-4, 0, 2)));
    EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
}

TEST(Vector3, NamedDirections) {
    EXPECT_TRUE(Near(Vector3::right, Vector3(1, 0, 0)));
    EXPECT_TRUE(Near(Vector3::up, Vector3(0, 1, 0)));
    EXPECT_TRUE(Near(Vector3::forward, Vector3(0, 0, 1)));
    EXPECT_TRUE(Near(Vector3::left, -Vector3::right));
    EXPECT_TRUE(Near(Vector3::down, -Vector3::up));
    EXPECT_TRUE(Near(Vector3::back, -Vector3::forward));
    EXPECT_TRUE(Near(Vector3::one, Vector3(1, 1, 1)));
    EXPECT_TRUE(Near(Vector3(), Vector3::zero));
}

TEST(Vector3, NormalizedIsZeroForVectorsNoLongerThan1eMinus5) {
    // A length of exactly 1e-5 still counts as zero, while 2e-5 is scaled up to a full unit
    // vector.
    struct Case { Vector3 v, unit; };
    for (Case c : {Case{{0, 0, 0}, {0, 0, 0}}, {{1e-6f, 0, 0}, {0, 0, 0}}, {{1e-5f, 0, 0}, {0, 0, 0}},
                   {{2e-5f, 0, 0}, {1, 0, 0}}, {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, -7, 0}, {0, -1, 0}}}) {
        EXPECT_TRUE(Near(c.v.normalized(), c.unit)) << c.v.x;
        Vector3 v = c.v;
        // The in-place version must follow the same cutoff as the one that returns a copy.
        v.Normalize();
        EXPECT_TRUE(Near(v, c.unit)) << c.v.x;
    }
}

TEST(Vector3, LengthsAndDistance) {
    EXPECT_EQ(Vector3(3, 4, 12).magnitude(), 13.0f);
    EXPECT_EQ(Vector3(3, 4, 12).sqrMagnitude(), 169.0f);
    EXPECT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)), 5.0f);
}

TEST(Vector3, EqualityToleratesDifferencesBelow1eMinus5) {
    // The gap of 5e-6 is within the tolerance and the 2e-5 below is not. Such equality is not
    // transitive: many small steps can add up to a vector that compares unequal to the first.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000005f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.00002f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2.00002f, 3));
}

TEST(Vector3, ArithmeticAndIndexing) {
    Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(v + Vector3(1, 1, 1), Vector3(2, 3, 4)));
    EXPECT_TRUE(Near(v - Vector3(1, 1, 1), Vector3(0, 1, 2)));
    EXPECT_TRUE(Near(v * 2.0f, Vector3(2, 4, 6)));
    EXPECT_TRUE(Near(2.0f * v, Vector3(2, 4, 6)));
    EXPECT_TRUE(Near(v / 2.0f, Vector3(0.5f, 1, 1.5f)));
    EXPECT_TRUE(Near(Vector3::Scale(v, Vector3(2, 0, -1)), Vector3(2, 0, -3)));
    EXPECT_TRUE(Near(Vector3::Min(v, Vector3(2, 0, 3)), Vector3(1, 0, 3)));
    EXPECT_TRUE(Near(Vector3::Max(v, Vector3(2, 0, 3)), Vector3(2, 2, 3)));
    v += Vector3(1, 0, 0);
    v *= 2.0f;
    EXPECT_TRUE(Near(v, Vector3(4, 4, 6)));
    // Indexing returns a reference to the component, so it can be assigned through; an index
    // outside 0 to 2 throws.
    v[2] = 9.0f;
    EXPECT_EQ(v[0], 4.0f);
    EXPECT_EQ(v[2], 9.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
}

TEST(Vector3, LerpClampsAndLerpUnclampedExtrapolates) {
    Vector3 a(0, 0, 0), b(10, 20, 0);
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, 5, 0)));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 2.0f), b));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, -1.0f), a));
    // Nothing limits the fraction here, so 2 lands as far beyond b as b is from a.
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20, 40, 0)));
}

TEST(Vector3, SlerpTurnsTheDirectionAndBlendsTheLength) {
    float h = std::sqrt(0.5f);
    // Direction and length blend separately: halfway between forward and right is (h, 0, h), and
    // halfway between lengths 1 and 3 is 2.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward, Vector3::right * 3.0f, 0.5f), Vector3(h, 0, h) * 2.0f));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward, Vector3::right, 2.0f), Vector3::right));
    // The angle between these is zero, so weights divided by its sine would fail; the length still
    // blends from 1 and 5 to 3.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward, Vector3::forward * 5.0f, 0.5f), Vector3(0, 0, 3)));
}

TEST(Vector3, SlerpOfOppositeOrZeroVectorsStaysFinite) {
    // Opposite vectors fix no plane to turn in, so every perpendicular direction is a valid
    // halfway point. The checks ask only for unit length and a right angle.
    Vector3 half = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward), 0.0f, 1e-5f);
    // A turn axis found by crossing with up would vanish for this pair, so the vertical case is
    // tried as well.
    Vector3 vertical = Vector3::Slerp(Vector3::up, Vector3::down, 0.5f);
    EXPECT_NEAR(vertical.magnitude(), 1.0f, 1e-5f);
    // The zero vector has no direction to turn from, and the result is the plain blend, half of 4.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::zero, Vector3(0, 0, 4), 0.5f), Vector3(0, 0, 2)));
}

TEST(Vector3, MoveTowardsStepsAtMostMaxDelta) {
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0)));
    // Only 2 units remain, less than the step of 3, so the move ends on the target.
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, Vector3(2, 0, 0), 3.0f), Vector3(2, 0, 0)));
    // The distance is zero, so scaling the offset by step over distance would divide by zero.
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3(1, 1, 1), Vector3(1, 1, 1), 3.0f), Vector3(1, 1, 1)));
}

TEST(Vector3, ClampProjectAndReflect) {
    // The length is 10, so the vector is halved to reach 5; the shorter one below is left
    // unchanged.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 6, 8), 5.0f), Vector3(0, 3, 4)));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 3, 0), 5.0f), Vector3(0, 3, 0)));
    // The axis need not have unit length: 8 / 4 = 2 times (0, 2, 0) gives (0, 4, 0).
    EXPECT_TRUE(Near(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0)));
    EXPECT_TRUE(Near(Vector3::Project(Vector3(3, 4, 5), Vector3::zero), Vector3::zero));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up), Vector3(3, 0, 5)));
    // The part along the normal is -1; taking it away twice turns y from -1 to 1.
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0)));
}

TEST(Vector3, AngleIsUnsignedDegrees) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::right), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::left), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::back), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3(1, 0, 1), Vector3::forward * 7.0f), 45.0f, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::forward), 0.0f);
    // Rounding may push the cosine of parallel vectors past 1.
    EXPECT_EQ(Vector3::Angle(Vector3(0.3f, 0.7f, 0.1f), Vector3(0.3f, 0.7f, 0.1f) * 3.0f), 0.0f);
}

TEST(Vector3, SmoothDampGoldenStep) {
    Vector3 velocity;
    // The rate is 2 / 0.5 = 4, so one step of 0.02 covers 0.08 and the decay factor is about
    // 0.923197. Velocity becomes 4 * 0.8 * 0.923197 = 2.95423, and position 10 - 10.8 * 0.923197 =
    // 0.029471.
    Vector3 output = Vector3::SmoothDamp(Vector3::zero, Vector3(10, 0, 0), velocity, 0.5f, Mathf::Infinity, 0.02f);
    EXPECT_TRUE(Near(output, Vector3(0.029471f, 0, 0), 1e-6f));
    EXPECT_TRUE(Near(velocity, Vector3(2.95423f, 0, 0)));
}

TEST(Vector3, SmoothDampLimitsTheLengthOfTheChangeNotEachAxis) {
    Vector3 velocity;
    // A top speed of 1 over 0.5 seconds limits the change to a length of 0.5. Clamping each axis
    // on its own would allow 0.5 on both, a length of 0.71.
    Vector3 output = Vector3::SmoothDamp(Vector3::zero, Vector3(10, 10, 0), velocity, 0.5f, 1.0f, 0.02f);
    float speed = 0.0f;
    // The same motion in one dimension, along the diagonal of length 10 * sqrt(2), gives the
    // expected distance and speed.
    float along = Mathf::SmoothDamp(0.0f, 10.0f * std::sqrt(2.0f), speed, 0.5f, 1.0f, 0.02f);
    Vector3 diagonal = Vector3(1, 1, 0).normalized();
    EXPECT_TRUE(Near(output, diagonal * along, 1e-7f));
    EXPECT_TRUE(Near(velocity, diagonal * speed, 1e-6f));
}

TEST(Vector3, SmoothDampOvershootLandsOnTargetWithZeroVelocity) {
    // At this speed a step of 0.02 covers up to 2 units with only 0.01 left, so the result would
    // pass the target. It must stop there with the velocity cleared, and the tolerance of 0 makes
    // both checks exact.
    Vector3 velocity(100, 0, 0);
    Vector3 target(10, 0, 0);
    EXPECT_TRUE(Near(Vector3::SmoothDamp(Vector3(9.99f, 0, 0), target, velocity, 0.5f, Mathf::Infinity, 0.02f),
                     target, 0.0f));
    EXPECT_TRUE(Near(velocity, Vector3::zero, 0.0f));
}

TEST(Vector2, BasicsAndZeroSafeNormalize) {
    EXPECT_TRUE(Vector2(3, 4).normalized() == Vector2(0.6f, 0.8f));
    // The short-vector cutoff holds in two dimensions too: a length of 1e-6 gives zero, not a unit
    // vector.
    EXPECT_TRUE(Vector2(1e-6f, 0).normalized() == Vector2::zero);
    Vector2 v(0, 5);
    v.Normalize();
    EXPECT_TRUE(v == Vector2::up);
    EXPECT_EQ(Vector2(3, 4).magnitude(), 5.0f);
    EXPECT_EQ(Vector2(3, 4).sqrMagnitude(), 25.0f);
    EXPECT_EQ(Vector2::Dot(Vector2(1, 2), Vector2(3, -4)), -5.0f);
    EXPECT_EQ(Vector2::Distance(Vector2(1, 1), Vector2(4, 5)), 5.0f);
    EXPECT_TRUE(Vector2::Lerp(Vector2::zero, Vector2(4, 8), 0.25f) == Vector2(1, 2));
    EXPECT_TRUE(Vector2::Lerp(Vector2::zero, Vector2(4, 8), 3.0f) == Vector2(4, 8));
    EXPECT_TRUE(Vector2(1, 2) + Vector2::one == Vector2(2, 3));
    // A difference of about 1e-4 is large enough to count as unequal.
    EXPECT_TRUE(Vector2(1, 2) != Vector2(1, 2.0001f));
    EXPECT_TRUE(Vector2::right == Vector2(1, 0));
    EXPECT_EQ(Vector2(7, 8)[1], 8.0f);
    EXPECT_THROW(Vector2(7, 8)[2], std::out_of_range);
}

TEST(Vector4, IndexesItsFourComponents) {
    Vector4 v(1, 2, 3, 4);
    // Writing through index 3 must change w itself, which the check on v.w confirms.
    v[3] = 5.0f;
    EXPECT_EQ(v[0] + v[1] + v[2], 6.0f);
    EXPECT_EQ(v.w, 5.0f);
    EXPECT_THROW(v[4], std::out_of_range);
}

}  // namespace
}  // namespace engine
