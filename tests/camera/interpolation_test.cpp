/*
 * Compares the scalar, vector and spline curves with fixed numbers. The scalar table runs from 0
 * to 10, so an expected value there is ten times the curve's weight. The vector test then applies
 * the same weights to separate components, and the spline test checks end points and midpoints.
 * The tests share no state.
 */
#include "camera/interpolation.h"

#include "tests/platform/math_near.h"

#include <gtest/gtest.h>

using engine::Near;
using engine::Vector2;
using engine::Vector3;

namespace {

struct CurveCase {
    const char* name;
    // This type selects the scalar overload; LerpS, LerpS2 and LerpS3 also take vectors.
    float (*curve)(float, float, float);
    float t;
    float expected;
};

TEST(InterpolationTest, ScalarCurvesHitTheirGoldenValues) {
    // LerpS matches t * t * (3 - 2t): 0.25 gives 0.0625 * 2.5 = 0.15625, times 10. LerpS3 runs
    // from b to a, so its 3.75 at 0.5 is 10 minus the 6.25 of LerpS2.
    const CurveCase cases[] = {
        {"Lerp 0.25", &Interpolation::Lerp, 0.25f, 2.5f},
        {"Lerp beyond 1 is not clamped", &Interpolation::Lerp, 1.5f, 15.0f},
        {"LerpS 0.5", &Interpolation::LerpS, 0.5f, 5.0f},
        {"LerpS 0.25", &Interpolation::LerpS, 0.25f, 1.5625f},
        {"LerpS2 0.5", &Interpolation::LerpS2, 0.5f, 6.25f},
        {"LerpS2 0.25", &Interpolation::LerpS2, 0.25f, 2.96875f},
        {"LerpS2 1", &Interpolation::LerpS2, 1.0f, 10.0f},
        {"LerpS3 0 starts at b", &Interpolation::LerpS3, 0.0f, 10.0f},
        {"LerpS3 1 ends at a", &Interpolation::LerpS3, 1.0f, 0.0f},
        {"LerpS3 0.5", &Interpolation::LerpS3, 0.5f, 3.75f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.curve(0.0f, 10.0f, c.t), c.expected) << c.name;
    }
}

TEST(InterpolationTest, VectorCurvesWeighEveryComponentLikeTheScalarOnes) {
    const Vector3 a(0, 10, -4), b(10, 20, 4);
    // The weight at 0.5 is 0.625, so z is -4 + 8 * 0.625 = 1.
    EXPECT_TRUE(Near(Interpolation::LerpS2(a, b, 0.5f), Vector3(6.25f, 16.25f, 1.0f)));
    EXPECT_TRUE(Near(Interpolation::LerpS(a, b, 0.25f), Vector3(1.5625f, 11.5625f, -2.75f)));
    EXPECT_TRUE(Near(Interpolation::LerpS3(a, b, 0.0f), b));
    const Vector2 p = Interpolation::LerpS2(Vector2(0, 4), Vector2(10, 0), 0.5f);
    EXPECT_FLOAT_EQ(p.x, 6.25f);
    EXPECT_FLOAT_EQ(p.y, 1.5f);
}

TEST(InterpolationTest, PowerAndEasingCurves) {
    EXPECT_FLOAT_EQ(Interpolation::LerpExpN(0, 10, 0.5f, 2), 2.5f);
    EXPECT_FLOAT_EQ(Interpolation::LerpExpN(0, 10, 0.0f, 2), 0.0f);
    EXPECT_FLOAT_EQ(Interpolation::EaseInOutCubic(0.25f, 0, 10, 1), 0.625f);
    EXPECT_FLOAT_EQ(Interpolation::EaseInOutCubic(0.5f, 0, 10, 1), 5.0f);
    // The second half mirrors the first: 1 - 4 * 0.25^3 = 0.9375 of the change.
    EXPECT_FLOAT_EQ(Interpolation::EaseInOutCubic(0.75f, 0, 10, 1), 9.375f);
    // The third argument is the change, not the end value: 2 + 10 = 12.
    EXPECT_FLOAT_EQ(Interpolation::EaseInOutCubic(1.0f, 2, 10, 1), 12.0f);
}

TEST(InterpolationTest, SplinesRunFromTheSecondPointToTheThird) {
    const Vector3 p0(0, 0, 0), p1(1, 2, 0), p2(2, 2, 1), p3(3, 0, 1);
    EXPECT_TRUE(Near(Interpolation::Cubic(p0, p1, p2, p3, 0), p1));
    EXPECT_TRUE(Near(Interpolation::Cubic(p0, p1, p2, p3, 1), p2));
    EXPECT_TRUE(Near(Interpolation::CatmullRom(p0, p1, p2, p3, 0), p1));
    EXPECT_TRUE(Near(Interpolation::CatmullRom(p0, p1, p2, p3, 1), p2));
    // Evenly spaced points on a line: the spline is the line.
    EXPECT_TRUE(Near(Interpolation::CatmullRom({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0.5f), {1.5f, 0, 0}));
    // a0 = (2, 0, 0), a1 = (-3, -2, 0), a2 = (2, 2, 1): a0/8 + a1/4 + a2/2 + y1.
    EXPECT_TRUE(Near(Interpolation::Cubic(p0, p1, p2, p3, 0.5f), {1.5f, 2.5f, 0.5f}));
}

}  // namespace
