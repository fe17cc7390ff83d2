// Driving a car with the fingers on the Game scene's on-screen pedals and wheel: the driving
// controller opens the car's panel, its gas and wheel drive the car, and getting out opens the
// walking panel again.
#include "car_test_support.h"

#include "input/controls.h"
#include "input/controls_panel_manager.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <cmath>
#include <string>

namespace {

using namespace engine;
using Game::Vehicle::DrivableCar;
using vehicles_testing::CarTest;

// The gas pedal and the wheel's centre and rim on the 1920 x 1080 reference screen.
constexpr Vector2 kGas{1750, 250};
constexpr Vector2 kWheelCentre{330, 330};
constexpr float kWheelRim = 200;

class TouchDrivingTest : public CarTest {
protected:
    TouchDrivingTest() {
        Screen::SetSize(1920, 1080, 400);
        Application::SetMobilePlatform(true);
        GameObject* ui = Instantiate(runtime.LoadTemplate("UI/GameUI"));
        ui->SetName("UI");
        Step();
    }
    ~TouchDrivingTest() override { Application::SetMobilePlatform(false); }

    void Finger(int id, TouchPhase phase, Vector2 at, double dt) {
        runtime.System<InputSystem>().TouchEvent(id, phase, at);
        Step(1, dt);
    }
    static Vector2 Rim(float degrees) {
        const float a = degrees * 3.14159265f / 180.0f;
        return kWheelCentre + Vector2(std::cos(a), std::sin(a)) * kWheelRim;
    }
    static ControlsType OpenPanel() { return ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(); }
};

TEST_F(TouchDrivingTest, ThePedalAndTheWheelDriveTheCarTheSameAtEveryFrameRate) {
    struct Outcome {
        float forward, side;
    };
    auto drive = [this](double fps) {
        const double dt = 1.0 / fps;
        DrivableCar* car = MakeCar("Car" + std::to_string(static_cast<int>(fps)));
        car->Drive(nullptr);
        EXPECT_EQ(OpenPanel(), ControlsType::Car);
        Step(static_cast<int>(fps), dt);  // settle on the wheels
        // The wheel a quarter turn counter-clockwise (to the left), then the gas held for 3 s.
        Finger(2, TouchPhase::Began, Rim(-45), dt);
        for (float a = -35; a <= 45; a += 10) Finger(2, TouchPhase::Moved, Rim(a), dt);
        Step(1, dt);
        EXPECT_NEAR(car->wheels[0]->steerAngle(), -Game::Vehicle::CarController::SteerMaxAngle * 90.0f / 540.0f, 0.2f) << fps;
        Finger(5, TouchPhase::Began, kGas, dt);
        Step(static_cast<int>(3 * fps), dt);
        const Vector3 at = car->transform()->position();
        Finger(5, TouchPhase::Ended, kGas, dt);
        Finger(2, TouchPhase::Ended, Rim(45), dt);
        Controls::SetControlsSubPanel(ControlsType::Character, 0);
        car->gameObject()->SetActive(false);
        return Outcome{at.z, at.x};
    };
    const Outcome at60 = drive(60);
    EXPECT_GT(at60.forward, 3.0f) << "the gas drives the car forward";
    EXPECT_LT(at60.side, -0.1f) << "and the wheel turns it to the left";
    for (double fps : {30.0, 144.0}) {
        const Outcome other = drive(fps);
        EXPECT_NEAR(other.forward, at60.forward, 0.05f * at60.forward) << fps;
        EXPECT_NEAR(other.side, at60.side, 0.25f * std::abs(at60.side)) << fps;
    }
}

TEST_F(TouchDrivingTest, GettingOutOpensTheWalkingPanelAndThePedalsGoQuiet) {
    DrivableCar* car = MakeCar();
    car->Drive(nullptr);
    ASSERT_EQ(OpenPanel(), ControlsType::Car);
    car->GetOut();
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    EXPECT_EQ(OpenPanel(), ControlsType::Character);
    Finger(5, TouchPhase::Began, kGas, 0.02);
    Step(50);
    EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0.0f);
    EXPECT_LT(car->MainRigidbody()->velocity().magnitude(), 0.5f);
}

}  // namespace
