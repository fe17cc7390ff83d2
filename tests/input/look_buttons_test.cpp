/*
 * Checks the on-screen buttons and the switch between two look controls that write the same pair
 * of axes. Pressing the fire button turns the look pad off and the aim pad on under the same
 * finger, and holds Aim and Fire until the finger lifts or focus is lost. Further tests cover the
 * space key, a switcher that cannot find what it needs, who owns a button's name, and a virtual
 * button that clicks an interface button.
 */
#include "input/button_handler.h"
#include "input/input_button.h"
#include "input/look_controls_switcher.h"
#include "tests/input/touch_test_support.h"

#include <gtest/gtest.h>

using namespace engine;
using touch_testing::TouchTest;

namespace {

// The right half of the screen: the look pad, and over it the fire button with its aim pad.
class LookSwitchTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        // Registered ahead of the controls, so these names do not depend on which control is
        // enabled.
        for (const char* name : {"Aim", "Fire", "Jump"}) VirtualInput::RegisterButton(name);
        GameObject* area = Widget("Right", {1440, 540}, {960, 1080});
        area->SetActive(false);
        look = area->AddComponent<TouchPad>();
        look->HorizontalAxisName = "Horizontal_R";
        look->VerticalAxisName = "Vertical_R";
        // Anchored to the area's lower left corner at x = 960, so the button's centre is the
        // screen point (1600, 300) that the tests press.
        GameObject* fire = Part("Fire", area, {0, 0}, {640, 300}, {200, 200})->gameObject();
        fire->AddComponent<Image>();
        aim = fire->AddComponent<JoyPad>();
        aim->HorizontalAxisName = "Horizontal_R";
        aim->VerticalAxisName = "Vertical_R";
        aim->Base = Part("Base", area, {1, 0}, {-300, 300})->gameObject();
        aim->Thumb = Part("Thumb", area, {1, 0}, {-300, 300})->gameObject();
        // Both pads are given the same axis names, so the aim pad starts switched off and the look
        // pad has them first.
        aim->SetEnabled(false);
        handler = fire->AddComponent<ButtonHandler>();
        handler->Name = "Jump";
        switcher = fire->AddComponent<LookControlsSwitcher>();
        switcher->namessl = "Jump";
        area->SetActive(true);
        Step();
    }

    TouchPad* look = nullptr;
    JoyPad* aim = nullptr;
    ButtonHandler* handler = nullptr;
    LookControlsSwitcher* switcher = nullptr;
};

TEST_F(LookSwitchTest, HoldingTheButtonAimsAndFiresWithTheAimPadUnderTheFinger) {
    // The fixture does not set this field; the switcher finds the look pad on the object above it.
    EXPECT_EQ(switcher->TouchPad.Get(), look);
    Finger(7, TouchPhase::Began, {1600, 300});
    EXPECT_TRUE(VirtualInput::GetButton("Aim"));
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    EXPECT_FALSE(look->enabled());
    EXPECT_TRUE(aim->enabled());
    // The press that enabled the aim pad is handed on to it, so the drag goes on without the
    // finger lifting and pressing again.
    EXPECT_TRUE(aim->Dragging());
    Step(20);
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    Finger(7, TouchPhase::Moved, {1650, 300});
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal_R"), 1.0f, 1e-5f);

    Finger(7, TouchPhase::Ended, {1650, 300});
    EXPECT_FALSE(VirtualInput::GetButton("Aim"));
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
    EXPECT_TRUE(look->enabled());
    EXPECT_FALSE(aim->enabled());
    // The axis was at 1 when the aim pad was switched off, and it must not stay there or the view
    // would go on turning.
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal_R"), 0.0f);
}

TEST_F(LookSwitchTest, LosingFocusReleasesAimAndFire) {
    Finger(7, TouchPhase::Began, {1600, 300});
    // The finger is still down and no release is sent, so the loss of focus alone has to undo the
    // press.
    switcher->OnApplicationFocus(false);
    Step();
    EXPECT_FALSE(VirtualInput::GetButton("Aim"));
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
    EXPECT_TRUE(look->enabled());
}

TEST_F(LookSwitchTest, TheSpaceKeyPressesTheNamedButton) {
    input.KeyEvent(KeyCode::Space, true);
    Step(2);
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
    input.KeyEvent(KeyCode::Space, false);
    Step(2);
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));
}

TEST_F(TouchTest, ASwitcherWithoutItsPadsOrButtonIsReportedAndSwitchedOff) {
    LogCapture log;
    GameObject* lone = Widget("Fire", {1600, 300}, {200, 200});
    lone->SetActive(false);
    auto* switcher = lone->AddComponent<LookControlsSwitcher>();
    lone->SetActive(true);
    EXPECT_TRUE(log.Contains(LogType::Error, "Can't find `TouchPad`"));
    EXPECT_FALSE(switcher->enabled());
    // A press on the switched-off switcher must not set off Fire.
    Finger(1, TouchPhase::Began, {1600, 300});
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
}

// The button's name exists while it is enabled, unless another control registered it first.
TEST_F(TouchTest, AButtonHoldsItsNameWhileTheFingerIsOnIt) {
    GameObject* object = Widget("Jump", {1700, 200}, {150, 150});
    object->SetActive(false);
    auto* jump = object->AddComponent<ButtonHandler>();
    jump->Name = "Jump";
    object->SetActive(true);
    Finger(2, TouchPhase::Began, {1700, 200});
    EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
    Step(5);
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
    // Disabled with the finger still on it: the name goes with the button that registered it.
    jump->SetEnabled(false);
    EXPECT_FALSE(VirtualInput::ButtonExists("Jump"));

    // Now the name is there before the button is enabled, so the button does not own it and must
    // leave it behind.
    VirtualInput::RegisterButton("Jump");
    jump->SetEnabled(true);
    jump->SetEnabled(false);
    EXPECT_TRUE(VirtualInput::ButtonExists("Jump"));
}

class InputButtonTest : public engine::testing::EngineTest {};

TEST_F(InputButtonTest, TheNamedButtonGoingDownClicksTheInterfaceButton) {
    VirtualInput::RegisterButton("GetOut");
    GameObject* object = GameObject::Create("GetOut");
    object->AddComponent<RectTransform>();
    auto* button = object->AddComponent<Button>();
    // The name is set after the component has joined a live object, so it has to be read later
    // than waking.
    object->AddComponent<InputButton>()->InputButtonName = "GetOut";
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    VirtualInput::PressButton("GetOut");
    // Held for five frames but one click: the click comes from going down, not from being down.
    Step(5);
    EXPECT_EQ(clicks, 1);
    // The release has to be seen before the next press can count as going down again.
    VirtualInput::ReleaseButton("GetOut");
    Step(2);
    VirtualInput::PressButton("GetOut");
    Step();
    Step();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
