/*
 * Holds the Mathf functions to exact results where a plain C++ version could differ: ties in
 * rounding, out-of-range conversions, NaN, signed zero and the ends of angle ranges. Small tables
 * of input and expected value cover the pure functions. SmoothDamp keeps its state in the velocity
 * argument, which it reads and rewrites, so its tests check both the returned position and the
 * velocity left for the next call.
 */
#include "platform/math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Mathf, ConstantsHoldTheEngineValues) {
    EXPECT_EQ(Mathf::PI, 3.14159274f);
    EXPECT_EQ(Mathf::Deg2Rad, 0.017453292f);
    EXPECT_EQ(Mathf::Rad2Deg, 57.29578f);
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
    // Epsilon is the smallest positive float, a subnormal; this check fails if the processor is
    // set to treat subnormals as zero.
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0.0f);
}

TEST(Mathf, WorksInSinglePrecision) {
    // A double-returning API would silently promote the game's arithmetic.
    static_assert(std::is_same_v<decltype(Mathf::Sqrt(2.0f)), float>);
    // Checked at compile time, so a changed return type stops the build.
    static_assert(std::is_same_v<decltype(Mathf::Sin(2.0f)), float>);
    static_assert(std::is_same_v<decltype(Mathf::Atan2(1.0f, 2.0f)), float>);
    static_assert(std::is_same_v<decltype(Mathf::Pow(2.0f, 3.0f)), float>);
    EXPECT_EQ(Mathf::Sqrt(2.0f), std::sqrt(2.0f));
}

TEST(Mathf, RoundSendsHalvesToEven) {
    struct Case { float value; float rounded; };
    // Halves go to the even neighbour: 2.5 and 1.5 both give 2. std::round would give 3 for 2.5.
    for (Case c : {Case{2.5f, 2.0f}, {3.5f, 4.0f}, {-2.5f, -2.0f}, {-3.5f, -4.0f}, {0.5f, 0.0f}, {1.5f, 2.0f},
                   {2.4f, 2.0f}, {2.6f, 3.0f}, {-2.6f, -3.0f}}) {
        EXPECT_EQ(Mathf::Round(c.value), c.rounded) << c.value;
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.rounded)) << c.value;
    }
}

TEST(Mathf, FloatToIntConversionsSaturate) {
    struct Case { float value; int truncated; };
    // Casting NaN or an out-of-range float to int is undefined in C++, so these are settled first.
    // 2147483648 is one past INT_MAX and must saturate, while -2147483648 is INT_MIN itself and
    // fits.
    for (Case c : {Case{kNaN, 0}, {Mathf::Infinity, INT_MAX}, {-Mathf::Infinity, INT_MIN}, {1e10f, INT_MAX},
                   {-1e10f, INT_MIN}, {2147483648.0f, INT_MAX}, {-2147483648.0f, INT_MIN}, {2.9f, 2},
                   {-2.9f, -2}, {0.9f, 0}}) {
        EXPECT_EQ(Mathf::TruncateToInt(c.value), c.truncated) << c.value;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(kNaN), 0);
}

TEST(Mathf, ComparisonsWithNaNStayLiteral) {
    // Nothing launders NaN: callers guard values they write, and NaN normalises to zero.
    EXPECT_TRUE(std::isnan(Mathf::Clamp(kNaN, 0.0f, 1.0f)));
    EXPECT_TRUE(std::isnan(Mathf::Lerp(0.0f, 1.0f, kNaN)));
    // Every ordered comparison with NaN is false, so the test for zero or more fails and the
    // result is -1.
    EXPECT_EQ(Mathf::Sign(kNaN), -1.0f);
    EXPECT_TRUE(Vector3(kNaN, 0, 0).normalized() == Vector3::zero);
    AnimationCurve curve({{0, 3, 0, 0}, {1, 5, 0, 0}});
    EXPECT_EQ(curve.Evaluate(kNaN), 3.0f);
}

TEST(Mathf, SignOfZeroIsPlusOne) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero and counts as positive.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
    EXPECT_EQ(Mathf::Sign(5.0f), 1.0f);
}

TEST(Mathf, ClampAndLerpClampButLerpUnclampedDoesNot) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-1, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // Equal ends leave no range to divide by, and the answer is 0 instead of a division by zero.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
}

TEST(Mathf, DeltaAngleIsTheShortestTurnInMinus180To180) {
    struct Case { float current, target, delta; };
    // A half turn comes out as +180 in either direction: the range leaves out -180. 190 becomes
    // 190 - 360 = -170, and -181 becomes 179.
    for (Case c : {Case{0, 180, 180}, {0, -180, 180}, {0, 190, -170}, {10, 350, -20}, {350, 10, 20},
                   {0, 540, 180}, {0, 720, 0}, {0, -181, 179}, {-90, 90, 180}}) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " -> " << c.target;
    }
}

TEST(Mathf, LerpAngleTakesTheShorterWay) {
    // The turn is +20, and half of it added to 350 gives 360. The result is not wrapped back to 0,
    // so callers may get angles outside 0 to 360.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0.0f, 90.0f, 3.0f), 90.0f, 1e-4f);
}

TEST(Mathf, Atan2RangeExcludesMinusPi) {
    EXPECT_EQ(Mathf::Atan2(0.0f, -1.0f), Mathf::PI);
    // The standard atan2 returns -pi for a negative zero y and a negative x; here both zeros give
    // +pi, so a heading does not jump with the sign of zero.
    EXPECT_EQ(Mathf::Atan2(-0.0f, -1.0f), Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::Atan2(1.0f, 0.0f), Mathf::PI / 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Atan2(-1.0f, -1.0f), -0.75f * Mathf::PI);
}

TEST(Mathf, WrapRadiansFoldsAnyTurnIntoMinusPiToPi) {
    const float pi = Mathf::PI;
    struct Case { float angle, wrapped; };
    // Differences of two atan2 results reach almost 2 pi; a single fold is not enough for 5 pi.
    for (Case c : {Case{0.0f, 0.0f}, {pi, pi}, {-pi, pi}, {3.0f * pi, pi}, {2.0f * pi + 0.1f, 0.1f},
                   {-2.0f * pi + 0.1f, 0.1f}, {1.9f * pi, -0.1f * pi}, {5.0f * pi + 0.5f, -pi + 0.5f}}) {
        EXPECT_NEAR(Mathf::WrapRadians(c.angle), c.wrapped, 2e-5f) << c.angle;
    }
}

TEST(Mathf, MoveTowardsAndRepeat) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // A step longer than the gap lands on the target instead of passing it.
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 2.0f, 3.0f), 2.0f);
    EXPECT_EQ(Mathf::MoveTowards(5.0f, 0.0f, 3.0f), 2.0f);
    EXPECT_NEAR(Mathf::Repeat(370.0f, 360.0f), 10.0f, 1e-4f);
    // Unlike fmod, which would keep -10, the result stays at zero or above; a whole multiple of
    // the length gives 0, not the length.
    EXPECT_NEAR(Mathf::Repeat(-10.0f, 360.0f), 350.0f, 1e-4f);
    EXPECT_EQ(Mathf::Repeat(7.5f, 2.5f), 0.0f);
}

TEST(Mathf, SmoothDampGoldenStep) {
    float velocity = 0.0f;
    float output = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.5f, Mathf::Infinity, 0.02f);
    // A rate of 2 / 0.5 = 4 over 0.02 s gives a decay of about 0.923197. The velocity is then 3.2
    // * 0.923197 and the output 10 - 10.8 * 0.923197.
    EXPECT_NEAR(output, 0.029471f, 1e-6f);
    EXPECT_NEAR(velocity, 2.95423f, 1e-5f);
}

TEST(Mathf, SmoothDampLimitsTheChangeToMaxSpeedTimesSmoothTime) {
    // The target is pulled in to 0.5 away, so the step is the one toward 0.5.
    float velocity = 0.0f;
    float output = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.5f, 1.0f, 0.02f);
    // The allowed change is 1 * 0.5 = 0.5, a twentieth of 10, and both results are a twentieth of
    // those without a limit.
    EXPECT_NEAR(output, 0.00147357f, 1e-7f);
    EXPECT_NEAR(velocity, 0.14771153f, 1e-6f);
}

TEST(Mathf, SmoothDampOvershootLandsOnTargetWithZeroVelocity) {
    // At this speed one step could cover 2 units with just 0.01 left to go. Clearing the velocity
    // keeps the next call from carrying on past the target.
    float velocity = 100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(9.99f, 10.0f, velocity, 0.5f, Mathf::Infinity, 0.02f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Mathf, SmoothDampAtRestWithZeroStepStaysFinite) {
    float velocity = 1.0f;
    // With a step of 0, working out velocity as distance over time would be 0 / 0 and leave NaN in
    // the caller's state.
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.5f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Mathf, SmoothDampTinySmoothTimeIsFloored) {
    float velocity = 0.0f;
    // A smooth time of 0 would make the rate infinite without a lower limit.
    float output = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.0f, Mathf::Infinity, 0.02f);
    EXPECT_TRUE(std::isfinite(output));
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST(Mathf, SmoothDampAngleTurnsTheShortWayAcrossZero) {
    float velocity = 0.0f;
    // 350 -> 10 is a 20 degree turn upward through 360, damped like 0 -> 20.
    float output = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 0.5f, Mathf::Infinity, 0.02f);
    // Twice the 0 -> 10 step: 2 * 0.029471 added to 350, and a velocity of 2 * 2.95423. Turning
    // the long way would lower the angle instead.
    EXPECT_NEAR(output, 350.058942f, 1e-4f);
    EXPECT_NEAR(velocity, 5.90846f, 1e-4f);
}

}  // namespace
}  // namespace engine
