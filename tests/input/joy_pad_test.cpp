/*
 * Checks the two look controls of the right half of the screen, a pad with a thumb and a trailing
 * base and a plain touch pad. Simulated fingers go down, move and lift over a widget, and the
 * results are read from the virtual axes that the control writes and from where its parts end up.
 * The fixtures set names and parts while the widget is inactive, since enabling a control
 * registers its axes. Several tests keep a second finger down to show that a pad follows the
 * finger that pressed it.
 */
#include "input/joy_pad.h"
#include "input/touch_pad.h"
#include "tests/input/touch_test_support.h"

#include <gtest/gtest.h>

using namespace engine;
using touch_testing::kFrameRates;
using touch_testing::TouchTest;

namespace {

// The dead zone is cut out and the rest stretched over the full range: for 30 of 100 with a limit
// of 0.2 the zone is 20, and (30 - 20) / 80 * 100 = 12.5. Values beyond the range stop at its end
// with their sign kept. A limit of 1 leaves no range to stretch, and it gives 0, as do a negative
// limit and a range of 0.
TEST(ClampTwoSided, TheDeadZoneAndTheFullRange) {
    const struct {
        float subject, maxVal, minLimit, expected;
    } cases[] = {
        {30, 100, 0.2f, 12.5f}, {15, 100, 0.2f, 0},   {-100, 100, 0.2f, -100}, {-150, 100, 0.2f, -100},
        {50, 100, 0, 50},       {150, 100, 0, 100},   {10, 100, 1, 0},         {10, 100, -0.1f, 0},
        {10, 0, 0.2f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(JoyPad::ClampTwoSided(c.subject, c.maxVal, c.minLimit), c.expected, 1e-4f)
            << c.subject << " " << c.maxVal << " " << c.minLimit;
    }
}

// The aim pad over the right half of the screen; its thumb and base are placed from the
// screen's lower right corner.
class JoyPadTest : public TouchTest {
protected:
    // Wires the pad before it wakes. On the 1920-wide screen the parts' anchored (-300, 300) is
    // the screen point (1620, 300), so anchored and screen positions in the tests differ by 1920
    // in x.
    void Make(ControlStyle style) {
        GameObject* area = Widget("Aim", {1440, 540}, {960, 1080});
        area->SetActive(false);
        base = Part("Base", area, {1, 0}, {-300, 300});
        thumb = Part("Thumb", area, {1, 0}, {-300, 300});
        pad = area->AddComponent<JoyPad>();
        pad->Base = base->gameObject();
        pad->Thumb = thumb->gameObject();
        pad->PadControlStyle = style;
        pad->HorizontalAxisName = "Horizontal_R";
        pad->VerticalAxisName = "Vertical_R";
        area->SetActive(true);
        Step();
    }
    static Vector2 Axes() { return {VirtualInput::GetAxis("Horizontal_R"), VirtualInput::GetAxis("Vertical_R")}; }

    JoyPad* pad = nullptr;
    RectTransform* base = nullptr;
    RectTransform* thumb = nullptr;
};

TEST_F(JoyPadTest, ASwipeGivesAUnitDeltaAtAnySpeedAndARestingFingerTheStick) {
    Make(ControlStyle::Swipe);
    Finger(0, TouchPhase::Began, {1600, 500});
    Finger(0, TouchPhase::Moved, {1603, 500});
    EXPECT_NEAR(Axes().x, 1.0f, 1e-5f);
    // A move of 300 pixels after one of 3: both come out with length 1, so the delta carries
    // direction and not speed.
    Finger(0, TouchPhase::Moved, {1603, 200});
    EXPECT_NEAR(Axes().x, 0.0f, 1e-5f);
    EXPECT_NEAR(Axes().y, -1.0f, 1e-5f);
    // At rest the thumb's lead over the base is the stick: the base trailed the fast move by the
    // range, so the stick is full down.
    Step();
    EXPECT_NEAR(Axes().y, -1.0f, 1e-4f);
    EXPECT_NEAR((thumb->position() - base->position()).magnitude(), 100.0f, 1e-3f);
    // Lifting the finger clears the axes and sends the base back to its resting place, not to
    // where the drag left it.
    Finger(0, TouchPhase::Ended, {1603, 200});
    EXPECT_EQ(Axes(), Vector2::zero);
    EXPECT_EQ(base->anchoredPosition(), Vector2(-300, 300));
    EXPECT_FALSE(pad->Dragging());
}

// Finger 1 comes down first, so it is the first in the engine's touch list; the pad is held by
// finger 0, the second.
TEST_F(JoyPadTest, ThePadFollowsItsOwnFingerWhereverItIsInTheTouchList) {
    Make(ControlStyle::Swipe);
    Finger(1, TouchPhase::Began, {300, 300});
    Finger(0, TouchPhase::Began, {1600, 500});
    Step();
    Finger(1, TouchPhase::Moved, {500, 300});  // the other finger swipes
    // The pad's finger rests where it pressed, so its stick is zero too; anything else here would
    // be the other finger's swipe.
    EXPECT_EQ(Axes(), Vector2::zero);
    Finger(0, TouchPhase::Moved, {1600, 540});
    EXPECT_NEAR(Axes().y, 1.0f, 1e-5f);
    // With finger 1 gone, finger 0 moves from second to first in the touch list. A pad that kept
    // the index instead of the finger's id would lose it here.
    Finger(1, TouchPhase::Ended, {500, 300});
    Step();
    Finger(0, TouchPhase::Moved, {1550, 540});
    EXPECT_NEAR(Axes().x, -1.0f, 1e-5f);
    EXPECT_EQ(thumb->position(), Vector2(1550, 540));
}

TEST_F(JoyPadTest, AFingerThatIsGoneLeavesThePadWhereItWasLastSeen) {
    Make(ControlStyle::Swipe);
    // A real touch elsewhere keeps the touch list filled, so a pad that fell back to some other
    // entry would jump to (300, 300).
    Finger(2, TouchPhase::Began, {300, 300});
    PointerEventData press;
    press.pointerId = 5;  // no such touch
    press.position = {1600, 500};
    pad->OnPointerDown(press);
    Step(3);
    EXPECT_EQ(thumb->position(), Vector2(1600, 500));
    EXPECT_EQ(Axes(), Vector2::zero);
}

TEST_F(JoyPadTest, TheBaseKeepsARangeFromTheScreensEdges) {
    Make(ControlStyle::Swipe);
    Finger(0, TouchPhase::Began, {1600, 500});
    Finger(0, TouchPhase::Moved, {1910, 1075});
    // Screen point (1820, 980): the base stops 100 pixels short of the right and upper edges of
    // the 1920 by 1080 screen, while the thumb goes on to the finger.
    EXPECT_EQ(base->anchoredPosition(), Vector2(-100, 980));
    EXPECT_EQ(thumb->anchoredPosition(), Vector2(-10, 1075));
}

TEST_F(JoyPadTest, WithoutThePadTheStickIsScaledAndTheDeadZoneHolds) {
    Make(ControlStyle::Swipe);
    pad->UsePad = false;
    pad->JoySensitivity = 2.0f;
    pad->JoySensitivityLimit = 0.2f;
    pad->Multipler = 0.5f;
    Finger(0, TouchPhase::Began, {1600, 500});
    Finger(0, TouchPhase::Moved, {1615, 500});
    EXPECT_EQ(Axes().x, 0.0f);  // inside the dead zone of 20
    Finger(0, TouchPhase::Moved, {1630, 500});
    // A lead of 30 passes the dead zone of 20 as 12.5 of 100, or 0.125, before the sensitivity and
    // the multiplier are applied.
    EXPECT_NEAR(Axes().x, 0.125f * 2.0f * 0.5f, 1e-5f);
}

// A steady drag of 480 pixels over one second on a 1920-wide screen looks 0.25 in all, however
// many frames it is spread over; a frame without movement looks nothing.
TEST_F(JoyPadTest, ALookAddsUpToTheSameTurnAtEveryFrameRate) {
    Make(ControlStyle::Look);
    // Leaves the look as the one source of the axes, so that the sum below holds nothing from the
    // stick.
    pad->UseJoy = false;
    for (double fps : kFrameRates) {
        const int frames = static_cast<int>(fps);
        Finger(0, TouchPhase::Began, {1000, 500}, 1.0 / fps);
        float sum = 0;
        for (int i = 1; i <= frames; ++i) {
            // Each position is worked out from the start rather than added up, so the last one is
            // 1480 at any rate. At 60 frames a step is 8 pixels and looks 8 / 1920.
            Finger(0, TouchPhase::Moved, {1000.0f + 480.0f * static_cast<float>(i) / static_cast<float>(frames), 500}, 1.0 / fps);
            sum += Axes().x;
        }
        EXPECT_NEAR(sum, 0.25f, 1e-4f) << fps;
        Step(1, 1.0 / fps);
        EXPECT_EQ(Axes().x, 0.0f) << fps;
        // The finger lifts so that the next rate begins with a new press at 1000 and not with a
        // jump back from 1480.
        Finger(0, TouchPhase::Ended, {1480, 500}, 1.0 / fps);
    }
}

class TouchPadTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        GameObject* area = Widget("Look", {1440, 540}, {960, 1080});
        area->SetActive(false);
        pad = area->AddComponent<TouchPad>();
        pad->HorizontalAxisName = "Horizontal_R";
        pad->VerticalAxisName = "Vertical_R";
        pad->Sensitivity = 2.0f;
        area->SetActive(true);
    }
    TouchPad* pad = nullptr;
};

TEST_F(TouchPadTest, ALookIsTheMovementOverTheLargerSideAndItsOwnFingerCounts) {
    // Goes down first and outside the pad, which begins at x = 960, so the pad's own finger is the
    // second touch in the list.
    Finger(3, TouchPhase::Began, {200, 200});
    Finger(0, TouchPhase::Began, {1000, 500});
    Finger(0, TouchPhase::Moved, {1048, 500});
    // 48 pixels over the larger screen side, 1920, is 0.025, then times the sensitivity of 2.
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal_R"), 0.025f * 2.0f, 1e-5f);
    Step();
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal_R"), 0.0f);
    Finger(3, TouchPhase::Moved, {400, 200});
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal_R"), 0.0f);
    Finger(0, TouchPhase::Ended, {1048, 500});
    pad->SetEnabled(false);
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal_R"));
    EXPECT_FALSE(VirtualInput::AxisExists("Vertical_R"));
}

}  // namespace
