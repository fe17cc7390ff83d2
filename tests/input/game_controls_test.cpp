// The Game scene's interface template: the on-screen controls where the game looks for them,
// fingers on them writing the names the hero and the car read (each finger by its id), the panel
// switch between walking and driving, and the vehicle buttons, which work on a desktop too.
#include "hero/player.h"
#include "hero/player_interactions_manager.h"
#include "hero/player_manager.h"
#include "input/axis_touch_button.h"
#include "input/character_control_panels.h"
#include "input/controls.h"
#include "input/controls_panel_manager.h"
#include "input/desktop_controls.h"
#include "input/input_button.h"
#include "input/joy_pad.h"
#include "input/joystick.h"
#include "input/touch_pad.h"
#include "input/vehicle_control_panels.h"
#include "input/wheel.h"
#include "platform/allocations.h"
#include "tests/input/touch_test_support.h"
#include "vehicles/drivable_vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;
using Game::Character::PlayerInteractionsManager;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::PlayerManager;
using touch_testing::kFrameRates;

namespace {

constexpr float kPi = 3.14159265f;

// The template's places on the 1920 x 1080 reference screen (one canvas unit a pixel here).
constexpr Vector2 kMoveStick{300, 300};
constexpr Vector2 kLookArea{1300, 900};
constexpr Vector2 kWheelCentre{330, 330};
constexpr float kWheelRim = 200;
constexpr Vector2 kGas{1750, 250};
constexpr Vector2 kBrake{1490, 190};

// The interface copied into the scene, with or without a device's touch screen.
class GameControlsTest : public touch_testing::TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        Application::SetMobilePlatform(Mobile());
        // As in the scene: the desktop stand-ins first, holding the names the sticks share, then
        // the interface, named as the scene names it.
        GameObject::Create("CameraInput")->AddComponent<DesktopControls>();
        ui = Instantiate(runtime.LoadTemplate("UI/GameUI"));
        ui->SetName("UI");
        Step();
    }
    virtual bool Mobile() const { return true; }

    GameObject* Panel(const char* path) const {
        Transform* found = ui->transform()->Find(std::string("Canvas/Game/Controls/") + path);
        return found ? found->gameObject() : nullptr;
    }
    static float Axis(const char* name) { return VirtualInput::GetAxis(name); }
    static Vector2 Rim(float degrees) {
        const float a = degrees * kPi / 180.0f;
        return kWheelCentre + Vector2(std::cos(a), std::sin(a)) * kWheelRim;
    }

    GameObject* ui = nullptr;
};

TEST_F(GameControlsTest, TheControlsStandWhereTheGameLooksForThemWithTheirSticksWired) {
    ControlsPanelManager* manager = ControlsPanelManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject(), GameObject::Find(ControlsPanelManager::ControlsPath));
    ASSERT_NE(manager->ActivePanel(), nullptr);
    EXPECT_EQ(manager->ActivePanel()->GetPanelType(), ControlsType::Character);

    // Each sub-panel's three sticks are the stick kinds, on the names the third-person input reads.
    for (const char* sub : {"Character/OnFoot", "Character/OnFly"}) {
        SCOPED_TRACE(sub);
        const auto* panel = Panel(sub)->GetComponent<SubCharacterPanel>();
        ASSERT_NE(panel, nullptr);
        const auto* move = dynamic_cast<Joystick*>(panel->MoveJoystick.Get());
        const auto* look = dynamic_cast<TouchPad*>(panel->RotatePad.Get());
        const auto* aim = dynamic_cast<JoyPad*>(panel->AimJoystick.Get());
        ASSERT_TRUE(move && look && aim);
        EXPECT_EQ(move->horizontalAxisName, "Horizontal");
        EXPECT_EQ(move->verticalAxisName, "Vertical");
        EXPECT_EQ(look->HorizontalAxisName, "Horizontal_R");
        EXPECT_EQ(aim->VerticalAxisName, "Vertical_R");
    }
    EXPECT_TRUE(Panel("Character/OnFoot")->activeSelf());
    EXPECT_FALSE(Panel("Character/OnFly")->activeSelf());

    GameObject* car = Panel("Car");
    ASSERT_NE(car->GetComponent<CarControlPanel>(), nullptr);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_EQ(car->GetComponentInChildren<Wheel>(true)->horizontalAxisName, "Horizontal");
    const auto touchButtons = car->GetComponentsInChildren<AxisTouchButton>(true);
    ASSERT_EQ(touchButtons.size(), 3u);
    EXPECT_EQ(touchButtons[0]->axisName, "Vertical");
    EXPECT_EQ(touchButtons[1]->axisName, "Vertical");
    EXPECT_EQ(touchButtons[2]->axisName, "Radio") << "and the radio's switch";

    // The vehicle buttons are the manager's, outside the touch-only controls, hidden until offered.
    auto* interactions = PlayerInteractionsManager::Instance();
    ASSERT_NE(interactions, nullptr);
    const struct {
        Button* button;
        const char* method;
    } buttons[] = {{interactions->GetInVehicleButton.Get(), "GetIntoVehicle"}, {interactions->GetOutVehicleButton.Get(), "GetOutFromVehicle"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.method);
        ASSERT_NE(b.button, nullptr);
        EXPECT_FALSE(b.button->gameObject()->activeSelf());
        EXPECT_FALSE(b.button->transform()->IsChildOf(manager->transform()));
        ASSERT_EQ(b.button->onClick.persistentCalls.size(), 1u);
        EXPECT_EQ(b.button->onClick.persistentCalls[0].target.Get(), interactions->gameObject());
        EXPECT_EQ(b.button->onClick.persistentCalls[0].method, b.method);
        EXPECT_NE(interactions->type().FindMethod(b.method), nullptr) << "the manager answers the button";
        EXPECT_EQ(b.button->GetComponent<InputButton>()->InputButtonName, "GetInOut");
    }
    ASSERT_GT(interactions->GetInVehicleButton->transform()->childCount(), 0);
    EXPECT_NE(interactions->GetInVehicleButton->transform()->GetChild(0)->gameObject()->GetComponent<Image>(), nullptr);
}

// On foot the stick walks and the look pad turns the camera, two fingers at once, each followed
// by its own id whatever order the fingers came down in.
TEST_F(GameControlsTest, OnFootTheStickAndTheLookPadFollowTheirOwnFingers) {
    Finger(9, TouchPhase::Began, kLookArea);
    Finger(3, TouchPhase::Began, kMoveStick);
    Finger(3, TouchPhase::Moved, kMoveStick + Vector2(0, 40));
    Finger(3, TouchPhase::Moved, kMoveStick + Vector2(0, 80));
    EXPECT_NEAR(Axis("Vertical"), 0.8f, 1e-3f);
    EXPECT_NEAR(Axis("Horizontal"), 0.0f, 1e-3f);
    Finger(9, TouchPhase::Moved, kLookArea + Vector2(96, 0));
    EXPECT_NEAR(Axis("Horizontal_R"), 96.0f / 1920.0f * 2.0f, 1e-4f);
    // The look finger still stands where it was, the stick is held.
    Step();
    EXPECT_NEAR(Axis("Horizontal_R"), 0.0f, 1e-6f);
    EXPECT_NEAR(Axis("Vertical"), 0.8f, 1e-3f);
    Finger(3, TouchPhase::Ended, kMoveStick + Vector2(0, 80));
    EXPECT_EQ(Axis("Vertical"), 0.0f);
}

// Driving, the pedals and the wheel write the car's axes while each is held, at every frame rate:
// one press takes a pedal all the way, and the wheel turns with the finger on its rim.
TEST_F(GameControlsTest, DrivingThePedalsAndTheWheelWriteTheCarsAxes) {
    Controls::SetControlsByVehicle(VehicleType::Car);
    ASSERT_TRUE(Panel("Car")->activeSelf());
    ASSERT_FALSE(Panel("Character")->activeSelf());
    for (double fps : kFrameRates) {
        SCOPED_TRACE(fps);
        const double dt = 1.0 / fps;
        Finger(5, TouchPhase::Began, kGas, dt);
        EXPECT_FLOAT_EQ(Axis("Vertical"), 1.0f);
        // The wheel, turned counter-clockwise from its right side while the gas is held: to the left.
        Finger(2, TouchPhase::Began, Rim(0), dt);
        for (float a = 10; a <= 60; a += 10) Finger(2, TouchPhase::Moved, Rim(a), dt);
        EXPECT_NEAR(Axis("Horizontal"), -60.0f / 540.0f, 1e-3f);
        EXPECT_FLOAT_EQ(Axis("Vertical"), 1.0f);
        // And back the other way past the middle: the steering changes side.
        for (float a = 50; a >= -60; a -= 10) Finger(2, TouchPhase::Moved, Rim(a), dt);
        EXPECT_NEAR(Axis("Horizontal"), 60.0f / 540.0f, 1e-3f);
        Finger(5, TouchPhase::Ended, kGas, dt);
        EXPECT_EQ(Axis("Vertical"), 0.0f);
        Finger(7, TouchPhase::Began, kBrake, dt);
        EXPECT_FLOAT_EQ(Axis("Vertical"), -1.0f);
        Finger(7, TouchPhase::Ended, kBrake, dt);
        Finger(2, TouchPhase::Ended, Rim(-60), dt);
        EXPECT_EQ(Axis("Vertical"), 0.0f);
        // Let go, the wheel comes back to the middle.
        Step(static_cast<int>(fps * 20), dt);
        EXPECT_NEAR(Axis("Horizontal"), 0.0f, 1e-3f);
    }
}

// Getting out opens the walking panel again: the car's fingers write nothing, the stick walks.
TEST_F(GameControlsTest, GettingOutOpensTheWalkingPanelAgain) {
    Controls::SetControlsByVehicle(VehicleType::Car);
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    EXPECT_FALSE(Panel("Car")->activeSelf());
    EXPECT_TRUE(Panel("Character")->activeSelf());
    EXPECT_TRUE(Panel("Character/OnFoot")->activeSelf());
    EXPECT_EQ(ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(), ControlsType::Character);
    Finger(5, TouchPhase::Began, kGas);
    EXPECT_EQ(Axis("Vertical"), 0.0f);
    Finger(5, TouchPhase::Ended, kGas);
    Finger(1, TouchPhase::Began, kMoveStick);
    Finger(1, TouchPhase::Moved, kMoveStick + Vector2(150, 0));
    EXPECT_NEAR(Axis("Horizontal"), 1.0f, 1e-3f);
    // Flying shows the other sub-panel; its stick writes the same names.
    Controls::SetControlsSubPanel(ControlsType::Character, 1);
    EXPECT_FALSE(Panel("Character/OnFoot")->activeSelf());
    EXPECT_TRUE(Panel("Character/OnFly")->activeSelf());
}

// Taking off and landing, and getting in and out, switch panels in play: once each panel has been
// open, switching allocates nothing.
TEST_F(GameControlsTest, SwitchingPanelsInPlayAllocatesNothing) {
    auto round = [this] {
        Controls::SetControlsSubPanel(ControlsType::Character, 1);
        Step();
        Controls::SetControlsSubPanel(ControlsType::Character, 0);
        Step();
        Controls::SetControlsByVehicle(VehicleType::Car);
        Step();
        Controls::SetControlsSubPanel(ControlsType::Character, 0);
        Step();
    };
    round();
    const std::uint64_t before = AllocationCount();
    for (int i = 0; i < 3; ++i) round();
    EXPECT_EQ(AllocationCount() - before, 0u);
}

// On a desktop the controls are there but neither drawn nor touched; the vehicle buttons work,
// shown near a car and pressed with the G key.
class DesktopGameControlsTest : public GameControlsTest {
protected:
    bool Mobile() const override { return false; }
};

TEST_F(DesktopGameControlsTest, TheControlsTakeNoPointerWhileTheVehicleButtonsWork) {
    GameObject* controls = GameObject::Find(ControlsPanelManager::ControlsPath);
    ASSERT_NE(controls, nullptr);
    const auto* group = controls->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    input.MouseMoveEvent(kMoveStick);
    input.MouseButtonEvent(0, true);
    Step();
    input.MouseMoveEvent(kMoveStick + Vector2(0, 80));
    Step();
    EXPECT_EQ(Axis("Vertical"), 0.0f);
    input.MouseButtonEvent(0, false);
    Step();

    // A hero near a parked car: the next search offers it.
    GameObject* heroObject = GameObject::Create("Hero");
    heroObject->SetActive(false);
    GameObject::Create("Managers")->AddComponent<PlayerManager>()->Player = heroObject->AddComponent<Player>();
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({3, 0, 0});
    auto* vehicle = car->AddComponent<Game::Vehicle::DrivableVehicle>();
    auto* interactions = PlayerInteractionsManager::Instance();
    interactions->NewNearestVehicle(vehicle);
    Step(10);
    Button* getIn = interactions->GetInVehicleButton.Get();
    ASSERT_TRUE(getIn->gameObject()->activeInHierarchy());
    EXPECT_EQ(interactions->LastDrivableVehicle.Get(), vehicle);

    int clicks = 0;
    getIn->onClick.AddListener([&] { ++clicks; });
    input.KeyEvent(KeyCode::G, true);
    Step();
    input.KeyEvent(KeyCode::G, false);
    Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
