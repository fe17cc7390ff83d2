#include "input/third_person_input.h"

#include "input/input_manager.h"
#include "input/virtual_input.h"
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

    VirtualInput& input = VirtualInput::Current();
    InputManager* manager = nullptr;
};

TEST_F(ThirdPersonInputTest, RotateIsTheRightStickOrTheMouseWhileTheCursorIsLocked) {
    input.SetAxis("Mouse X", 3);
    input.SetAxis("Mouse Y", -2);
    Frame();
    EXPECT_TRUE(manager->GetInput(InputType::Rotate).Valid);
    EXPECT_EQ(manager->GetInput<Vector2>(InputType::Rotate, {9, 9}), Vector2::zero);
    input.SetCursorLocked(true);
    Frame();
    EXPECT_EQ(manager->GetInput<Vector2>(InputType::Rotate, {}), Vector2(3, -2));
    input.SetAxis("Horizontal_R", 0.5f);
    Frame();
    EXPECT_EQ(manager->GetInput<Vector2>(InputType::Rotate, {}), Vector2(0.5f, 0));
}

TEST_F(ThirdPersonInputTest, MoveIsSmoothedByTheStickFilter) {
    input.SetAxis("Horizontal", 1);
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
        input.SetButtonDown(name);
        Frame();
        for (auto [other, otherType] : buttons) {
            EXPECT_EQ(manager->GetInput<bool>(otherType, false), otherType == type) << name << " / " << other;
        }
        input.SetButtonUp(name);
    }
    for (InputType empty : {InputType::Pan, InputType::Zoom, InputType::Die, InputType::WaypointPos}) {
        EXPECT_FALSE(manager->GetInput(empty).Valid);
    }
}

}  // namespace
