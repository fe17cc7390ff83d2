/*
 * Feeds raw key, mouse and wheel events to the input system, steps frames, and checks what
 * DesktopControls then publishes in the VirtualInput registry. Data runs one way: device event,
 * component update, named axis or button, which the tests read back. Others can write or register
 * the same names, so two tests cover sharing: an idle keyboard must leave a script's values alone,
 * and disabling must remove only the component's own names.
 */
#include "input/desktop_controls.h"

#include "platform/input.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class DesktopControlsTest : public engine::testing::EngineTest {
protected:
    // Runs after the member initialisers, so the nullptr below does not overwrite the pointer set
    // here.
    DesktopControlsTest() { controls = GameObject::Create("Controls")->AddComponent<DesktopControls>(); }

    // A frame reads the devices and publishes; the next shows presses made in that Update.
    void Frames(int n = 2) { Step(n); }

    InputSystem& devices = runtime.System<InputSystem>();
    DesktopControls* controls = nullptr;
};

TEST_F(DesktopControlsTest, KeysAndButtonsArePublishedUnderTheOnScreenNames) {
    const struct {
        KeyCode key;
        const char* button;
    } cases[] = {{KeyCode::Space, "Jump"},  {KeyCode::C, "Crouch"},  {KeyCode::LeftAlt, "Walk"},      {KeyCode::LeftShift, "Sprint"},
                 {KeyCode::R, "Reset"},     {KeyCode::F, "Fly"},     {KeyCode::Q, "ShootRope"},    {KeyCode::Return, "Action"},
                 {KeyCode::Z, "Jab"},       {KeyCode::X, "Cross"},   {KeyCode::G, "GetInOut"},     {KeyCode::F1, "Settings"},
                 {KeyCode::P, "Pause"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        devices.KeyEvent(c.key, true);
        Frames();
        EXPECT_TRUE(VirtualInput::GetButton(c.button));
        devices.KeyEvent(c.key, false);
        Frames();
        EXPECT_FALSE(VirtualInput::GetButton(c.button));
    }
    devices.MouseButtonEvent(1, true);
    Frames();
    EXPECT_TRUE(VirtualInput::GetButton("Aim"));
}

TEST_F(DesktopControlsTest, MoveKeysGiveTheStickAndLookInputTurnsAtAScaledRate) {
    devices.KeyEvent(KeyCode::W, true);
    devices.KeyEvent(KeyCode::LeftArrow, true);
    // Holds both keys for 25 frames, 0.5 s at the 0.02 s frame the look check counts on, because
    // the check wants the full 1. Horizontal staying 0 shows that the left arrow turns the view
    // without also moving.
    Frames(25);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 1);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0);
    // A held arrow turns by the rate times the frame time, whatever the frame rate.
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal_R"), -controls->KeyLookRate * 0.02f);

    devices.MouseMoveEvent({100, 100});
    Frames(1);
    devices.MouseMoveEvent({150, 100});
    Frames(1);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse X"), Input::GetAxis("Mouse X") * controls->MouseLookScale);
    // Without this the scaled comparison above would also pass with both sides at 0.
    EXPECT_GT(VirtualInput::GetAxis("Mouse X"), 0);
}

// Tab holds the radio's switch: 1 while held, 0 once let go (when the station changes).
TEST_F(DesktopControlsTest, TabHoldsTheRadioAxis) {
    devices.KeyEvent(KeyCode::Tab, true);
    Frames();
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Radio"), 1);
    devices.KeyEvent(KeyCode::Tab, false);
    Frames();
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Radio"), 0);
}

// An input script or a bot writes the same names; an idle keyboard must not undo them.
TEST_F(DesktopControlsTest, AnIdleKeyboardLeavesWhatAScriptWrote) {
    Frames();
    VirtualInput::SetAxis("Vertical", 0.7f);
    VirtualInput::PressButton("Sprint");
    Frames(10);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 0.7f);
    EXPECT_TRUE(VirtualInput::GetButton("Sprint"));

    // The script's 0.7 has to give way completely: a key value added to it would stop at -0.3.
    devices.KeyEvent(KeyCode::S, true);
    Frames(25);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), -1) << "a key that moves takes over";
}

TEST_F(DesktopControlsTest, DisablingRemovesOnlyTheNamesItRegistered) {
    // Frees the names first, so that Jump can be registered by someone else before the component
    // comes back and finds it taken.
    controls->SetEnabled(false);
    ASSERT_FALSE(VirtualInput::AxisExists("Vertical"));
    // Another control already publishes "Jump".
    VirtualInput::RegisterButton("Jump");
    controls->SetEnabled(true);
    EXPECT_TRUE(VirtualInput::AxisExists("Vertical"));
    devices.KeyEvent(KeyCode::Space, true);
    Frames();
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));

    // Space is still held here. Jump outlives the component because its registration belongs to
    // another, so the component has to let go of the button on its way out.
    controls->SetEnabled(false);
    EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));
    EXPECT_FALSE(VirtualInput::ButtonExists("Fly"));
    ASSERT_TRUE(VirtualInput::ButtonExists("Jump"));
    Frames(1);
    EXPECT_FALSE(VirtualInput::GetButton("Jump")) << "released, not left held";
}

}  // namespace

namespace {

TEST_F(DesktopControlsTest, NumberKeysAndTheWheelArePublishedAsTheWeaponChoice) {
    for (std::size_t slot = 0; slot < DesktopControls::WeaponSlotButtons.size(); ++slot) {
        SCOPED_TRACE(slot);
        // Slot 0 is Alpha1 and slot 2 is Alpha3: this relies on consecutive digit codes and on at
        // most nine slots, since a tenth would step past the 9 key.
        const KeyCode key = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + static_cast<int>(slot));
        devices.KeyEvent(key, true);
        Frames();
        EXPECT_TRUE(VirtualInput::GetButton(DesktopControls::WeaponSlotButtons[slot]));
        devices.KeyEvent(key, false);
        Frames();
        EXPECT_FALSE(VirtualInput::GetButton(DesktopControls::WeaponSlotButtons[slot]));
    }
    devices.WheelEvent({0, 1});
    // One frame, not the usual two: the notch is gone by the second, as the next check shows.
    Frames(1);
    EXPECT_GT(VirtualInput::GetAxis(DesktopControls::WeaponWheel), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis(DesktopControls::WeaponWheel), 0) << "one notch, one frame";
    devices.WheelEvent({0, -1});
    Frames(1);
    EXPECT_LT(VirtualInput::GetAxis(DesktopControls::WeaponWheel), 0);
}

}  // namespace
