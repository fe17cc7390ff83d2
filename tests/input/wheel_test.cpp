#include "input/wheel.h"
#include "tests/input/touch_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using touch_testing::kFrameRates;
using touch_testing::TouchTest;

namespace {

constexpr float kPi = 3.14159265f;

// The wheel on the left of the screen: an image of radius 100 round (300, 300) in a larger
// area that takes the touches.
class WheelTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        GameObject* area = Widget("Steering", {300, 300}, {400, 400});
        wheel = area->AddComponent<Wheel>();
        image = Part("Wheel", area, {0.5f, 0.5f}, {0, 0}, {200, 200});
        wheel->WheelImage = image->gameObject();
        Step();
    }

    // A point on the rim at `degrees` counter-clockwise from the right.
    static Vector2 Rim(float degrees) {
        const float a = degrees * kPi / 180.0f;
        return {300.0f + 100.0f * std::cos(a), 300.0f + 100.0f * std::sin(a)};
    }

    // Presses at `from` on the rim and drags round to `to` in 10° steps.
    void Turn(int finger, float from, float to, double dt = 0.02) {
        Finger(finger, TouchPhase::Began, Rim(from), dt);
        const float step = to > from ? 10.0f : -10.0f;
        for (float a = from + step; step > 0 ? a <= to : a >= to; a += step) Finger(finger, TouchPhase::Moved, Rim(a), dt);
    }

    static float Axis() { return VirtualInput::GetAxis("Horizontal"); }

    Wheel* wheel = nullptr;
    RectTransform* image = nullptr;
};

// The angle follows the image, counter-clockwise positive; the axis steers the way the wheel
// turns: counter-clockwise (to the left) is a negative "Horizontal".
TEST_F(WheelTest, CounterClockwiseSteersLeftAndTheAxisIsTheTurnOverTheLock) {
    const struct {
        float from, to, angle;
    } cases[] = {{0, 80, 80}, {0, -60, -60}, {100, 160, 60}, {-150, -100, 50}};
    for (const auto& c : cases) {
        Turn(4, c.from, c.to);
        EXPECT_NEAR(wheel->CurrentAngle(), c.angle, 1e-2f) << c.from << " to " << c.to;
        EXPECT_NEAR(Axis(), -c.angle / 540.0f, 1e-4f) << c.from << " to " << c.to;
        Finger(4, TouchPhase::Ended, Rim(c.to));
        Step(2000);  // back to the centre
        ASSERT_NEAR(wheel->CurrentAngle(), 0.0f, 1e-3f);
    }
}

// Crossing the vertical through the centre loses the one step whose arc tangent jumps.
TEST_F(WheelTest, OneAndAHalfTurnsReachFullLockAndNoFurther) {
    Turn(2, 0, 720);
    EXPECT_NEAR(wheel->CurrentAngle(), 540.0f, 1e-3f);
    EXPECT_NEAR(Axis(), -1.0f, 1e-5f);
    Finger(2, TouchPhase::Ended, Rim(720));
    Step(2000);
    Turn(2, 0, -740);
    EXPECT_NEAR(Axis(), 1.0f, 1e-5f);
}

TEST_F(WheelTest, ThePressPutsTheFingerOnTheRimAndTheReleaseBringsTheWheelBack) {
    Finger(3, TouchPhase::Began, {300, 480});  // 180 above the centre
    EXPECT_EQ(image->position(), Vector2(300, 380));
    Finger(3, TouchPhase::Moved, {300, 495});
    Finger(3, TouchPhase::Ended, {300, 495});
    EXPECT_EQ(image->position(), Vector2(300, 300));
}

TEST_F(WheelTest, AFingerOnTheCentreTurnsNothing) {
    Finger(1, TouchPhase::Began, {300, 300});
    Finger(1, TouchPhase::Moved, {300, 300});
    EXPECT_EQ(Axis(), 0.0f);
    EXPECT_FALSE(std::isnan(wheel->CurrentAngle()));
}

// Let go, the angle falls back by lerp each physics step: 7/6 s is 58 or 59 steps at every rate,
// as the time left over from the frames before falls.
TEST_F(WheelTest, TheReturnToTheCentreIsTheSameAtEveryFrameRate) {
    const float most = 80.0f * std::pow(1.0f - 0.02f, 58.0f);
    const float least = 80.0f * std::pow(1.0f - 0.02f, 59.0f);
    for (double fps : kFrameRates) {
        Turn(5, 0, 80, 1.0 / fps);
        ASSERT_NEAR(wheel->CurrentAngle(), 80.0f, 1e-2f);
        input.TouchEvent(5, TouchPhase::Ended, Rim(80));
        runtime.Frame(1.0 / fps);
        Step(static_cast<int>(std::lround(fps * 7.0 / 6.0)) - 1, 1.0 / fps);
        EXPECT_LE(wheel->CurrentAngle(), most + 1e-3f) << fps;
        EXPECT_GE(wheel->CurrentAngle(), least - 1e-3f) << fps;
        EXPECT_NEAR(Axis(), -wheel->CurrentAngle() / 540.0f, 1e-5f) << fps;
        EXPECT_NEAR(image->transform()->localEulerAngles().z, wheel->CurrentAngle(), 1e-2f) << fps;
        Step(3000);
    }
}

TEST_F(WheelTest, TheAxisExistsWhileTheWheelIsEnabled) {
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));
    wheel->SetEnabled(false);
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
    wheel->SetEnabled(true);
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));
}

// A panel closed with the wheel turned (or a finger still on it) opens again with it straight.
TEST_F(WheelTest, SwitchedOffTheWheelIsStraightWhenItComesBack) {
    Turn(3, 0, 80);
    ASSERT_NEAR(wheel->CurrentAngle(), 80.0f, 1e-2f);
    wheel->gameObject()->SetActive(false);
    wheel->gameObject()->SetActive(true);
    Step(5);
    EXPECT_EQ(wheel->CurrentAngle(), 0.0f);
    EXPECT_EQ(Axis(), 0.0f);
    EXPECT_NEAR(image->transform()->localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_EQ(image->position(), Vector2(300, 300));
}

}  // namespace
