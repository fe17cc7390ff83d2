/*
 * Checks the move stick through simulated fingers: a press places the base, a drag moves the thumb
 * and writes the virtual axes, and a release puts both parts back and clears the axes. The tests
 * cover the range limit, a base that stays fixed, use of a single axis and loss of focus in the
 * middle of a drag. The widget is wired while inactive because enabling the stick registers the
 * axes it will use.
 */
#include "input/joystick.h"
#include "tests/input/touch_test_support.h"

#include <gtest/gtest.h>

using namespace engine;
using touch_testing::TouchTest;

namespace {

// The move stick on the left of the screen: its base and thumb rest at (300, 300).
class JoystickTest : public TouchTest {
protected:
    // The parts are anchored to the lower left corner of a widget that starts at the screen's
    // origin, so their anchored and screen positions are the same numbers.
    void Make(AxisOption axes = AxisOption::Both, bool staticPosition = false) {
        GameObject* area = Widget("Move", {300, 300}, {600, 600});
        area->SetActive(false);
        base = Part("Base", area, {0, 0}, {300, 300});
        thumb = Part("Thumb", area, {0, 0}, {300, 300});
        stick = area->AddComponent<Joystick>();
        stick->Base = base->gameObject();
        stick->Thumb = thumb->gameObject();
        stick->axesToUse = axes;
        stick->StaticPosition = staticPosition;
        area->SetActive(true);
    }
    static Vector2 Axes() { return {VirtualInput::GetAxis("Horizontal"), VirtualInput::GetAxis("Vertical")}; }

    Joystick* stick = nullptr;
    RectTransform* base = nullptr;
    RectTransform* thumb = nullptr;
};

TEST_F(JoystickTest, TheThumbStopsAtTheRangeWhileEachAxisIsClampedOnItsOwn) {
    Make();
    // Another finger already down elsewhere comes first in the touch list.
    Finger(1, TouchPhase::Began, {1500, 500});
    Finger(6, TouchPhase::Began, {200, 200});
    EXPECT_EQ(base->position(), Vector2(200, 200));  // the stick jumps under the finger
    EXPECT_EQ(Axes(), Vector2::zero);
    // The finger leads the base by 150 but the range is 100, so the thumb stops at x = 300 and the
    // axis at 1.
    Finger(6, TouchPhase::Moved, {350, 200});
    EXPECT_EQ(thumb->position(), Vector2(300, 200));
    EXPECT_NEAR(Axes().x, 1.0f, 1e-5f);
    EXPECT_NEAR(Axes().y, 0.0f, 1e-5f);
    Finger(1, TouchPhase::Moved, {1700, 900});  // the other finger changes nothing
    EXPECT_NEAR(Axes().x, 1.0f, 1e-5f);
    // The lead is (80, 80), about 113 long. The thumb is pulled in to a length of 100, yet each
    // axis still reads 80 / 100 = 0.8, since the axes are not taken from the shortened thumb.
    Finger(6, TouchPhase::Moved, {280, 280});
    EXPECT_NEAR((thumb->position() - base->position()).magnitude(), 100.0f, 1e-3f);
    EXPECT_NEAR(Axes().x, 0.8f, 1e-5f);
    EXPECT_NEAR(Axes().y, 0.8f, 1e-5f);
    Finger(6, TouchPhase::Moved, {120, 200});
    EXPECT_NEAR(Axes().x, -0.8f, 1e-5f);
    EXPECT_NEAR(Axes().y, 0.0f, 1e-5f);

    Finger(6, TouchPhase::Ended, {120, 200});
    EXPECT_EQ(Axes(), Vector2::zero);
    EXPECT_EQ(base->position(), Vector2(300, 300));
    EXPECT_EQ(thumb->position(), Vector2(300, 300));
}

TEST_F(JoystickTest, AStaticStickStaysAndAnswersThePressItself) {
    Make(AxisOption::Both, true);
    Finger(2, TouchPhase::Began, {300, 250});
    EXPECT_EQ(base->position(), Vector2(300, 300));
    // The press lies 50 below the fixed base, half the range, and counts without any movement. A
    // stick that jumps under the finger reads zero at this point.
    EXPECT_NEAR(Axes().y, -0.5f, 1e-5f);
}

TEST_F(JoystickTest, OnlyTheUsedAxisIsRegisteredWrittenAndRemoved) {
    const struct {
        AxisOption axes;
        bool horizontal, vertical;
    } cases[] = {{AxisOption::Both, true, true}, {AxisOption::OnlyHorizontal, true, false}, {AxisOption::OnlyVertical, false, true}};
    for (const auto& c : cases) {
        Make(c.axes);
        EXPECT_EQ(VirtualInput::AxisExists("Horizontal"), c.horizontal) << static_cast<int>(c.axes);
        EXPECT_EQ(VirtualInput::AxisExists("Vertical"), c.vertical) << static_cast<int>(c.axes);
        Finger(3, TouchPhase::Began, {300, 300});
        Finger(3, TouchPhase::Moved, {350, 350});
        // The thumb keeps the base's coordinate on the unused axis.
        const Vector2 d = thumb->position() - base->position();
        EXPECT_EQ(d, Vector2(c.horizontal ? 50.0f : 0.0f, c.vertical ? 50.0f : 0.0f)) << static_cast<int>(c.axes);
        stick->SetEnabled(false);
        EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
        EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));
        // The finger is lifted although the stick is already off, so that the next case's press
        // with the same id is a new one.
        Finger(3, TouchPhase::Ended, {350, 350});
        Destroy(stick->gameObject());
        // Runs a frame so that the destroyed stick is gone before the next case puts its own in
        // the same place.
        Step();
    }
}

TEST_F(JoystickTest, LosingFocusLetsGoAndTheNextDragTakesUpAgain) {
    Make();
    // Looked up after Make, because the axis is registered when the stick is enabled.
    const VirtualAxisRef horizontal = VirtualInput::FindAxis("Horizontal");
    Finger(4, TouchPhase::Began, {300, 300});
    Finger(4, TouchPhase::Moved, {400, 300});
    ASSERT_NEAR(horizontal.value(), 1.0f, 1e-5f);
    stick->OnApplicationFocus(false);
    EXPECT_EQ(horizontal.value(), 0.0f);
    EXPECT_EQ(thumb->position(), Vector2(300, 300));
    // No new press comes in between: the finger was still down when focus went, and its next
    // movement alone brings the stick back.
    Finger(4, TouchPhase::Moved, {400, 320});
    EXPECT_GT(horizontal.value(), 0.0f);
}

}  // namespace
