/*
 * Checks how the third-person preset turns virtual axes and buttons into the input manager's
 * records. A test sets axes or presses buttons, runs Frame and reads the records, so the whole
 * path from the registry through the preset to the typed lookup is covered. Frame has to step the
 * engine before the refresh, or the preset would read the state from before the change.
 */
#include "input/third_person_input.h"

#include "input/input_manager.h"
#include "input/cursor_locking.h"
#include "platform/input.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ThirdPersonInputTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        GameObject* object = GameObject::Create("CameraInput");
        object->SetActive(false);
        object->AddComponent<ThirdPersonInput>();
        manager = object->AddComponent<InputManager>();
        object->SetActive(true);
    }

    // One frame: the registry latches, then the camera manager's refresh.
    void Frame() {
        Step();
        manager->GameUpdate();
    }

    // The lock is static and would carry over into the next test, where the mouse would then turn
    // the view.
    void TearDown() override { CursorLocking::IsLocked = false; }

    // The on-screen controls register what they write; a name nobody registered reads 0.
    static void Axis(const char* name, float value) {
        if (!VirtualInput::AxisExists(name)) VirtualInput::RegisterAxis(name);
        VirtualInput::SetAxis(name, value);
    }
    static void Press(const char* name) {
        if (!VirtualInput::ButtonExists(name)) VirtualInput::RegisterButton(name);
        VirtualInput::PressButton(name);
    }

    InputManager* manager = nullptr;
};

TEST_F(ThirdPersonInputTest, RotateIsTheRightStickOrTheMouseWhileTheCursorIsLocked) {
    Axis("Mouse X", 3);
    Axis("Mouse Y", -2);
    Frame();
    EXPECT_TRUE(manager->GetInput(InputType::Rotate).Valid);
    // The record is written, with zero: a default of (9, 9) would show if the refresh had left it
    // empty.
    EXPECT_EQ(manager->GetInput<Vector2>(InputType::Rotate, {9, 9}), Vector2::zero);
    CursorLocking::IsLocked = true;
    Frame();
    EXPECT_EQ(manager->GetInput<Vector2>(InputType::Rotate, {}), Vector2(3, -2));
    Axis("Horizontal_R", 0.5f);
    Frame();
    // The mouse axes still hold (3, -2). One deflected stick axis is enough to replace the mouse
    // as a whole, y included; the two are not added.
    EXPECT_EQ(manager->GetInput<Vector2>(InputType::Rotate, {}), Vector2(0.5f, 0));
}

TEST_F(ThirdPersonInputTest, MoveIsSmoothedByTheStickFilter) {
    Axis("Horizontal", 1);
    // The same rise as in the filter's own test: weights falling by 0.6 over nine samples, so the
    // first frame gives 1 / 2.474806 and the ninth reaches 1.
    const float expected[] = {0.404072f, 0.646515f, 0.791981f};
    for (float e : expected) {
        Frame();
        EXPECT_NEAR(manager->GetInput<Vector2>(InputType::Move, {}).x, e, 1e-5f);
    }
    for (int frame = 4; frame <= 9; ++frame) Frame();
    EXPECT_FLOAT_EQ(manager->GetInput<Vector2>(InputType::Move, {}).x, 1.0f);
}

TEST_F(ThirdPersonInputTest, ButtonsMapToTheirRecordsAndTheRestStaysEmpty) {
    const std::pair<const char*, InputType> buttons[] = {
        {"Reset", InputType::Reset},         {"Aim", InputType::Aim},       {"Fire", InputType::Fire},
        {"Crouch", InputType::Crouch},       {"Walk", InputType::Walk},     {"Jump", InputType::Jump},
        {"Sprint", InputType::Sprint},       {"Jab", InputType::MeleeArm},  {"Cross", InputType::MeleeFoot},
        {"ShootRope", InputType::ShootRope}, {"Fly", InputType::Fly},       {"Action", InputType::Action},
    };
    for (auto [name, type] : buttons) {
        Press(name);
        Frame();
        // Reads the other buttons' records too, so a name wired to two records or to the wrong one
        // fails here.
        for (auto [other, otherType] : buttons) {
            EXPECT_EQ(manager->GetInput<bool>(otherType, false), otherType == type) << name << " / " << other;
        }
        // The release takes effect in the next round's Frame, together with the next press, so one
        // button is down at each check.
        VirtualInput::ReleaseButton(name);
    }
    for (InputType empty : {InputType::Pan, InputType::Zoom, InputType::Die, InputType::WaypointPos}) {
        EXPECT_FALSE(manager->GetInput(empty).Valid);
    }
}

}  // namespace

namespace {

TEST_F(ThirdPersonInputTest, AWeaponSlotButtonChoosesItsSlotOncePerPress) {
    for (std::size_t slot = 0; slot < ThirdPersonInput::WeaponSlotNames.size(); ++slot) {
        SCOPED_TRACE(slot);
        const char* name = ThirdPersonInput::WeaponSlotNames[slot];
        Press(name);
        Frame();
        // The default of -1 is no slot, which keeps an empty record apart from slot 0.
        EXPECT_FLOAT_EQ(manager->GetInput<float>(InputType::ChooseWeapon, -1), static_cast<float>(slot));
        Frame();
        EXPECT_FALSE(manager->GetInput(InputType::ChooseWeapon).Valid) << "held, not pressed again";
        VirtualInput::ReleaseButton(name);
        // The frame after the release lets the next slot start with no slot button held.
        Frame();
    }
    EXPECT_FALSE(manager->GetInput(InputType::SwitchWeapon).Valid);
}

TEST_F(ThirdPersonInputTest, TheWeaponWheelStepsByItsSignOnlyWhileTurned) {
    // The amount of turn is dropped and the sign kept: 0.1 gives a step of 1 and -0.3 a step of
    // -1.
    for (const auto& [turn, step] : {std::pair{0.1f, 1.0f}, std::pair{-0.3f, -1.0f}}) {
        Axis(ThirdPersonInput::WeaponWheelName, turn);
        Frame();
        EXPECT_FLOAT_EQ(manager->GetInput<float>(InputType::SwitchWeapon, 0), step);
    }
    Axis(ThirdPersonInput::WeaponWheelName, 0);
    Frame();
    // A wheel at rest writes no record at all, rather than a step of 0.
    EXPECT_FALSE(manager->GetInput(InputType::SwitchWeapon).Valid);
    EXPECT_FALSE(manager->GetInput(InputType::ChooseWeapon).Valid);
}

}  // namespace
