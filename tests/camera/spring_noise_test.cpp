/*
 * Checks the sources of camera motion: a damped spring stepped by hand, lattice noise, the fractal
 * sum and a random vector that drifts with game time. The spring is compared with exact values,
 * while the noise is held to properties such as bounds, smoothness and finiteness. Only the
 * drifting vector needs the engine fixture, since its value changes from frame to frame.
 */
#include "camera/noise.h"
#include "camera/smooth_random.h"
#include "camera/spring.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

TEST(SpringTest, StepsWithSemiImplicitEuler) {
    struct Case {
        const char* what;
        float mass, distance, strength, damping, push;
        std::vector<float> distances;  // after each step of 0.5 s
    };
    // A push goes straight into the velocity, not through the time step: 2 x 0.5 moves the resting
    // spring by 1 per step. A mass of zero leaves the distance as it is.
    const std::vector<Case> cases = {
        // a = -8 / 2; v = -2; d = 1 - 0.5 * 2 = 0; then a = 2 / 2, v = -1.5, d = -0.75.
        {"pulled back", 2, 1, 8, 1, 0, {0.0f, -0.75f}},
        {"pushed from rest", 1, 0, 0, 0, 2, {1.0f, 2.0f}},
        {"massless", 0, 1, 8, 1, 0, {1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        Spring spring;
        // A leftover speed, so that the reset in Setup shows.
        spring.velocity = 5;
        spring.Setup(c.mass, c.distance, c.strength, c.damping);
        EXPECT_EQ(spring.velocity, 0.0f) << c.what;
        spring.AddForce(c.push);
        for (float expected : c.distances) EXPECT_FLOAT_EQ(spring.Calculate(0.5f), expected) << c.what;
    }
}

TEST(PerlinTest, IsZeroOnTheLatticeAndSmoothAndBoundedBetween) {
    const Perlin noise;
    float largest = 0.0f;
    bool varies = false;
    for (int i = 0; i < 400; ++i) {
        const float x = i * 0.173f, y = i * 0.071f;
        const float n = noise.Noise(x, y);
        ASSERT_TRUE(std::isfinite(n));
        largest = std::fmax(largest, std::fabs(n));
        // Without this a function that returns zero everywhere would pass.
        varies = varies || std::fabs(n) > 0.05f;
        EXPECT_NEAR(noise.Noise(x + 0.001f, y), n, 0.01f);
        // Whole-number coordinates are lattice points.
        EXPECT_FLOAT_EQ(noise.Noise(static_cast<float>(i), static_cast<float>(i % 7)), 0.0f);
    }
    EXPECT_TRUE(varies);
    EXPECT_LE(largest, 1.0f);
}

TEST(FractalNoiseTest, TheHybridSumIsSmoothAndFinite) {
    const FractalNoise noise(1.27f, 2.04f, 8.36f);
    for (int i = 0; i < 200; ++i) {
        const float t = i * 0.05f;
        const float n = noise.HybridMultifractal(t, 15.73f, 0.0f);
        ASSERT_TRUE(std::isfinite(n));
        EXPECT_NEAR(noise.HybridMultifractal(t + 1e-4f, 15.73f, 0.0f), n, 0.02f);
    }
}

class SmoothRandomTest : public engine::testing::EngineTest {};

TEST_F(SmoothRandomTest, WandersSlowlyWithGameTime) {
    Step(1);
    const Vector3 first = SmoothRandom::GetVector3(10);
    EXPECT_EQ(SmoothRandom::GetVector3(10), first);  // one value per frame
    Vector3 last = first;
    float travelled = 0.0f;
    for (int frame = 0; frame < 500; ++frame) {
        Step(1);
        const Vector3 now = SmoothRandom::GetVector3(10);
        EXPECT_LT(Vector3::Distance(now, last), 0.5f) << frame;
        travelled += Vector3::Distance(now, last);
        last = now;
    }
    // Together with the limit per frame this rules out both jumps and a frozen value.
    EXPECT_GT(travelled, 0.01f);
    EXPECT_NE(first.x, first.y);
    EXPECT_TRUE(std::isfinite(SmoothRandom::Get(10)));
}

}  // namespace
