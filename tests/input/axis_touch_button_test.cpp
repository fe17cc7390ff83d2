/*
 * Presses on-screen axis buttons with simulated fingers and reads the outcome back through
 * VirtualInput. The two AxisTouchButton widgets share one axis, which exists as long as either is
 * enabled, so the tests switch them off in different orders. A second fixture, without touch,
 * checks that ControlButtonManager writes its axis and takes it away when disabled.
 */
#include "input/axis_touch_button.h"
#include "input/control_button_manager.h"
#include "tests/input/touch_test_support.h"

#include <gtest/gtest.h>

using namespace engine;
using touch_testing::TouchTest;

namespace {

// Left and right buttons on the bottom of the screen, both on "Horizontal".
class AxisTouchButtonTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        left = Widget("Left", {100, 100}, {150, 150})->AddComponent<AxisTouchButton>();
        // Only the left button is given a value; the right one keeps its default, which steps the
        // axis upward.
        left->axisValue = -1;
        right = Widget("Right", {300, 100}, {150, 150})->AddComponent<AxisTouchButton>();
        Step();
    }
    static float Axis() { return VirtualInput::GetAxis("Horizontal"); }

    AxisTouchButton* left = nullptr;
    AxisTouchButton* right = nullptr;
    LogCapture log;
};

// One step per press event: held, the axis stays where the press left it.
TEST_F(AxisTouchButtonTest, APressMovesTheAxisOneStepAndHoldingAddsNothing) {
    Finger(0, TouchPhase::Began, {300, 100});
    EXPECT_NEAR(Axis(), 0.06f, 1e-5f);
    Step(50);
    EXPECT_NEAR(Axis(), 0.06f, 1e-5f);
    // The release has to bring the axis back to 0: if it stayed at 0.06, the left button's step
    // would end at 0 instead of -0.06.
    Finger(0, TouchPhase::Ended, {300, 100});
    EXPECT_NEAR(Axis(), 0.0f, 1e-5f);
    Finger(1, TouchPhase::Began, {100, 100});
    EXPECT_NEAR(Axis(), -0.06f, 1e-5f);
}

TEST_F(AxisTouchButtonTest, ThePairSharesTheAxisUntilBothAreDisabled) {
    EXPECT_EQ(left->PairedWith(), right);
    EXPECT_EQ(right->PairedWith(), left);
    left->SetEnabled(false);
    ASSERT_TRUE(VirtualInput::AxisExists("Horizontal"));
    Finger(0, TouchPhase::Began, {300, 100});
    EXPECT_NEAR(Axis(), 0.06f, 1e-5f);
    Finger(0, TouchPhase::Ended, {300, 100});
    left->SetEnabled(true);
    right->SetEnabled(false);
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));
    left->SetEnabled(false);
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
    // A panel closing takes both at once, in either order.
    left->SetEnabled(true);
    right->SetEnabled(true);
    // With the left button under the right one, hiding a single object disables both, and the
    // error count shows that neither complains about an axis already gone.
    left->gameObject()->transform()->SetParent(right->transform(), false);
    right->gameObject()->SetActive(false);
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

class PedalsTest : public engine::testing::EngineTest {};

TEST_F(PedalsTest, ThePedalButtonsWriteTheAxisWhileTheManagerIsEnabled) {
    GameObject* object = GameObject::Create("Pedals");
    auto* pedals = object->AddComponent<ControlButtonManager>();
    // SetAxis is reached by name first, then by a direct call.
    object->SendMessage("SetAxis", MessageArg(-1.0f));
    EXPECT_EQ(VirtualInput::GetAxis("Vertical"), -1.0f);
    pedals->SetAxis(0.5f);
    EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0.5f);
    pedals->SetEnabled(false);
    EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));
}

}  // namespace
