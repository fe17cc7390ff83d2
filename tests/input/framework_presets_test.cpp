/*
 * Drives input presets and the cursor lock with device events or static calls and checks the
 * values that come out. Make puts a preset beside an InputManager, Frame steps the engine and then
 * refreshes the manager, and Read or Valid asks the manager for the result, so Make has to come
 * before the other three. The locked state is static and shared between tests, which is why
 * TearDown clears it.
 */
#include "input/cursor_locking.h"
#include "input/custom_input.h"
#include "input/fps_input.h"
#include "input/input_manager.h"
#include "input/orbit_input.h"
#include "input/rpg_input.h"
#include "input/rts_input.h"
#include "platform/input.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// One preset on the input manager's object, refreshed once per frame as the camera manager does.
class PresetTest : public engine::testing::EngineTest {
protected:
    // Builds the object inactive so that neither component starts before both are attached and the
    // preset kind is set; switching it on comes last. A second call would replace manager.
    template <class Preset>
    Preset* Make(::InputPreset kind) {
        GameObject* object = GameObject::Create("CameraInput");
        object->SetActive(false);
        auto* preset = object->AddComponent<Preset>();
        manager = object->AddComponent<InputManager>();
        manager->InputPreset = kind;
        object->SetActive(true);
        return preset;
    }

    void Frame(double dt = 0.02) {
        Step(1, dt);
        manager->GameUpdate();
    }

    // Pass a fallback unlike the expected answer to tell a published value from a missing one:
    // false from a read with fallback true means that false was really published.
    template <class T>
    T Read(InputType type, T fallback = {}) const {
        return manager->GetInput<T>(type, fallback);
    }
    bool Valid(InputType type) const { return manager->GetInput(type).Valid; }

    void TearDown() override { CursorLocking::IsLocked = false; }

    InputSystem& devices = runtime.System<InputSystem>();
    InputManager* manager = nullptr;
};

TEST_F(PresetTest, FirstPersonAimsAlwaysWhenAskedAndCrouchesByTheCKey) {
    auto* preset = Make<FPSInput>(::InputPreset::FPS);
    Frame();
    EXPECT_FALSE(Read<bool>(InputType::Aim, true));
    EXPECT_FALSE(Read<bool>(InputType::Crouch, true));
    EXPECT_EQ(Read<Vector2>(InputType::Rotate, {9, 9}), Vector2::zero);
    preset->AlwaysAim = true;
    devices.KeyEvent(KeyCode::C, true);
    Frame();
    EXPECT_TRUE(Read<bool>(InputType::Aim));
    EXPECT_TRUE(Read<bool>(InputType::Crouch));
    devices.KeyEvent(KeyCode::Space, true);
    Frame();
    EXPECT_TRUE(Read<bool>(InputType::Jump));
}

TEST_F(PresetTest, FirstPersonTurnsByTheMouseOnlyWhileTheCursorIsLocked) {
    Make<FPSInput>(::InputPreset::FPS);
    Frame();
    devices.MouseMoveEvent({100, 0});
    Frame();
    EXPECT_EQ(Read<Vector2>(InputType::Rotate, {9, 9}), Vector2::zero);
    CursorLocking::IsLocked = true;
    // Another 100 units to the right, as before the lock, so the flag alone makes the difference.
    devices.MouseMoveEvent({200, 0});
    Frame();
    EXPECT_GT(Read<Vector2>(InputType::Rotate).x, 0.0f);
}

TEST_F(PresetTest, OrbitResetsOnAMiddleDoubleClickWithinAQuarterSecond) {
    // At 0.02 s a frame, 10 frames put the two presses 0.20 s apart, inside the 0.25 s limit, and
    // 15 put them 0.30 s apart, outside it.
    const struct {
        int framesApart;  // of 0.02 s
        bool reset;
    } cases[] = {{10, true}, {15, false}};
    for (const auto& c : cases) {
        // One preset serves both cases, so its click timing carries over from the first to the
        // second.
        if (!manager) Make<OrbitInput>(::InputPreset::Orbit);
        devices.MouseButtonEvent(2, true);
        Frame();
        devices.MouseButtonEvent(2, false);
        for (int i = 1; i < c.framesApart; ++i) {
            Frame();
            EXPECT_FALSE(Read<bool>(InputType::Reset, true));
        }
        devices.MouseButtonEvent(2, true);
        Frame();
        EXPECT_EQ(Read<bool>(InputType::Reset), c.reset) << c.framesApart;
        devices.MouseButtonEvent(2, false);
        Frame(1.0);  // the next case starts long after
    }
}

TEST_F(PresetTest, OrbitPansWithThePointerWhileThePanButtonIsHeld) {
    Make<OrbitInput>(::InputPreset::Orbit);
    manager->FilterInput = false;
    devices.MouseMoveEvent({30, 40});
    Frame();
    EXPECT_FALSE(Valid(InputType::Pan));
    devices.MouseButtonEvent(2, true);
    Frame();
    // Pan carries the pointer's position, not its movement: nothing moved in this frame.
    EXPECT_EQ(Read<Vector2>(InputType::Pan), Vector2(30, 40));
}

TEST_F(PresetTest, RTSPansOnlyAfterThePanButtonWasHeldMoreThanAHundredthOfASecond) {
    auto* preset = Make<RTSInput>(::InputPreset::RTS);
    devices.MouseButtonEvent(2, true);
    // The held time adds up as 0.004, 0.008 and 0.012 s, and only the third is past 0.01.
    Frame(0.004);
    EXPECT_FALSE(Valid(InputType::Pan));
    Frame(0.004);
    EXPECT_FALSE(Valid(InputType::Pan));
    Frame(0.004);
    EXPECT_TRUE(Valid(InputType::Pan));
    devices.MouseButtonEvent(2, false);
    Frame(0.004);
    // The release has to clear the held time; left at 0.012, it would let the next press pan at
    // once.
    EXPECT_EQ(preset->panTimeout, 0.0f);
    devices.MouseButtonEvent(2, true);
    Frame(0.004);
    EXPECT_FALSE(Valid(InputType::Pan));
}

TEST_F(PresetTest, RPGZoomsByTheKeysWhileTheWheelRestsAndMovesByTheStickOnlyWhenAsked) {
    auto* preset = Make<RPGInput>(::InputPreset::RPG);
    devices.KeyEvent(KeyCode::KeypadPlus, true);
    devices.KeyEvent(KeyCode::D, true);
    Frame();
    EXPECT_FLOAT_EQ(Read<float>(InputType::Zoom), 0.1f);
    EXPECT_FALSE(Valid(InputType::Move));  // the way-point move is the default
    // D is still down from the start, so the option alone turns the move on.
    preset->MoveOption = MoveMethod::Stick;
    Frame();
    EXPECT_GT(Read<Vector2>(InputType::Move).x, 0.0f);
    devices.KeyEvent(KeyCode::Q, true);
    Frame();
    EXPECT_EQ(Read<Vector2>(InputType::Rotate), Vector2(1, 0));
}

TEST_F(PresetTest, CustomValuesStayUntilAResetAndIgnoreDisabledGroups) {
    Make<CustomInput>(::InputPreset::Custom);
    manager->EnableInputGroup(InputGroup::Character, false);
    CustomInput::OnFire(true);
    CustomInput::OnZoom(-2);
    // Each value was written once; two refreshes with the Character group off must not drop it.
    Frame();
    Frame();
    EXPECT_TRUE(Read<bool>(InputType::Fire));
    EXPECT_EQ(Read<float>(InputType::Zoom), -2.0f);
    manager->ResetInputArray();
    EXPECT_FALSE(Valid(InputType::Fire));
}

TEST_F(PresetTest, CursorLockingFollowsItsFlagAndItsKeys) {
    GameObject* object = GameObject::Create("Cursor");
    object->SetActive(false);
    auto* locking = object->AddComponent<CursorLocking>();
    locking->LockKey = KeyCode::L;
    locking->UnlockKey = KeyCode::Escape;
    object->SetActive(true);
    // Steps directly, because Frame would use manager, which stays null in this test.
    Step();
    EXPECT_FALSE(CursorLocking::IsLocked);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Confined);
    EXPECT_TRUE(Cursor::visible());
    devices.KeyEvent(KeyCode::L, true);
    Step();
    EXPECT_TRUE(locking->LockCursor);
    EXPECT_FALSE(Cursor::visible());
    // IsLocked is checked one step after LockCursor; the unlock below gets two steps as well.
    Step();
    EXPECT_TRUE(CursorLocking::IsLocked);
    devices.KeyEvent(KeyCode::Escape, true);
    Step(2);
    EXPECT_FALSE(CursorLocking::IsLocked);
    EXPECT_TRUE(Cursor::visible());
}

}  // namespace
