/*
 * Checks how a driven car turns speed and input into gears, wheel torque, braking and steering. A
 * car is made and Drive gives it a controller; the tests then either set the controller's state
 * and call ShiftGears directly, or set the body's velocity and the input axes and run steps.
 * Speeds are written in km/h and converted, as the rigid body takes metres per second.
 */
#include "car_test_support.h"

#include "platform/allocations.h"

#include <cmath>

// Registers the probe as a type derived from CarController. The car effects tests add the same
// probe without registering it themselves.
ENGINE_TYPE(vehicles_testing::ProbeCarController, Game::Vehicle::CarController)

namespace {

using namespace engine;
using Game::Vehicle::CarController;
using Game::Vehicle::DrivableCar;
using vehicles_testing::CarTest;
using vehicles_testing::ProbeCarController;

constexpr float Kmh = 1.0f / 3.6f;

class CarControllerTest : public CarTest {
protected:
    // A driven car held in the air without gravity, so that the speed set before a step is the
    // speed the controller reads.
    ProbeCarController* Floating(float maxSpeed = 100) {
        car = MakeCar();
        // The max speed is set before Drive, so the controller finds it when it works out its
        // gears.
        car->MaxSpeed = maxSpeed;
        car->MainRigidbody()->SetUseGravity(false);
        car->transform()->SetPosition(Vector3(0, 20, 0));
        car->Drive(nullptr);
        return Controller(car);
    }

    DrivableCar* car = nullptr;
};

TEST_F(CarControllerTest, GearsAreSpacedByTheMaxSpeed) {
    ProbeCarController* controller = Floating(100);
    ASSERT_NE(controller, nullptr);
    // (100 - 0.3 × 100) / 5 and 100 / (14 × 6).
    EXPECT_FLOAT_EQ(controller->SpeedToNextGear(), 14.0f);
    EXPECT_NEAR(controller->ShiftGearTimeOut(), 100.0f / 84.0f, 1e-5f);
    EXPECT_EQ(controller->CurrentGear(), 0);
}

// With a max speed of 0 the time-out formula would divide 0 by 0, so both values are held at 0 and
// even 20 km/h does not shift out of neutral. The steps at full throttle show that no NaN reaches
// the position either.
TEST_F(CarControllerTest, ACarWithNoMaxSpeedHasNoGearsAndNoNaN) {
    ProbeCarController* controller = Floating(0);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->SpeedToNextGear(), 0.0f);
    EXPECT_EQ(controller->ShiftGearTimeOut(), 0.0f);
    controller->SetState(20, 0, 0);
    controller->ShiftGears(1);
    EXPECT_EQ(controller->CurrentGear(), 0);
    EXPECT_FALSE(std::isnan(controller->GearEffect()));
    VirtualInput::SetAxis("Vertical", 1);
    Step(10);
    EXPECT_FALSE(std::isnan(car->transform()->position().z));
}

// Gear g is left upwards above S × g, and downwards below S × (g - 1) - S / 2; the extra half
// keeps it from flipping between two gears. In gear 3 the lower bound is 28 - 7 = 21, so 20 drops
// to gear 2 and 21 holds. In gear 6 it is 70 - 7 = 63, so 60 drops to 5, while 95, though past 84,
// has no gear to go to. The timer, low speed and low throttle cases use values that would shift
// otherwise.
TEST_F(CarControllerTest, GearRules) {
    struct Case {
        const char* what;
        float kmh;
        int gear;
        float timer;
        float throttle;
        int expected;
        bool shifted;
    };
    // S = 14 for a max speed of 100.
    const Case cases[] = {
        {"up from neutral past S", 15, 0, 0, 1, 1, true},
        {"up past S × gear", 15, 1, 0, 1, 2, true},
        {"holds between S × (g - 1) and S × g", 27, 2, 0, 1, 2, false},
        {"down when S / 2 below S × (g - 1)", 20, 3, 0, 1, 2, true},
        {"holds at S / 2 below exactly", 21, 3, 0, 1, 3, false},
        {"no seventh gear", 95, 6, 0, 1, 6, false},
        {"down from the top", 60, 6, 0, 1, 5, true},
        {"rolling back is neutral", -5, 3, 0, 1, 0, true},
        {"waits out the timer", 15, 1, 0.5f, 1, 1, false},
        {"not below 0.1 km/h", 0.05f, 3, 0, 1, 3, false},
        {"not below 0.2 throttle", 15, 1, 0, 0.19f, 1, false},
        {"reverse throttle counts", 15, 1, 0, -0.5f, 2, true},
    };
    ProbeCarController* controller = Floating(100);
    ASSERT_NE(controller, nullptr);
    for (const Case& c : cases) {
        controller->SetState(c.kmh, c.gear, c.timer);
        controller->ShiftGears(c.throttle);
        EXPECT_EQ(controller->CurrentGear(), c.expected) << c.what;
        if (c.shifted && c.expected > c.gear) {
            EXPECT_NEAR(controller->GearEffect(), 0.5f, 0.05f) << c.what;
        }
    }
}

TEST_F(CarControllerTest, AnUpshiftHalvesThePullAndTheNextWaitsTheTimeOut) {
    ProbeCarController* controller = Floating(100);
    ASSERT_NE(controller, nullptr);
    VirtualInput::SetAxis("Vertical", 1);
    // The speed is put back to 15 before each step, so the throttle cannot build it up. 15 is
    // above the limit of 14 that holds for neutral and for gear 1 alike, so what delays the second
    // shift is the time-out.
    auto stepAt15 = [&] {
        car->MainRigidbody()->SetVelocity(Vector3(0, 0, 15 * Kmh));
        Step(1);
    };
    stepAt15();
    ASSERT_EQ(controller->CurrentGear(), 1);
    EXPECT_NEAR(controller->GearEffect(), 0.5f, 0.01f) << "an upshift halves the pull";
    int steps = 0;
    // The limit of 200 ends the loop should the shift not come. 1.19 s makes 59.5 steps, so it is
    // due on the 60th.
    while (controller->CurrentGear() == 1 && steps < 200) {
        stepAt15();
        ++steps;
    }
    EXPECT_EQ(controller->CurrentGear(), 2);
    // 100 / 84 s of 0.02 s steps.
    EXPECT_EQ(steps, 60);
}

// The speed is compared in whole km/h, cut towards zero. 0.9 becomes 0, so the car simply drives
// backwards; 1.05 and -1.05 become 1 and -1, and an opposite throttle brakes.
TEST_F(CarControllerTest, ThrottleAgainstTheMotionBrakesFromOneKmh) {
    struct Case {
        float kmh;
        float throttle;
        bool brakes;
    };
    const Case cases[] = {
        {0.9f, -1, false},  // truncates to 0
        {1.05f, -1, true},
        {-1.05f, 1, true},
        {5, 1, false},
        {5, 0, false},
    };
    ProbeCarController* controller = Floating(100);
    ASSERT_NE(controller, nullptr);
    for (const Case& c : cases) {
        car->MainRigidbody()->SetVelocity(Vector3(0, 0, c.kmh * Kmh));
        VirtualInput::SetAxis("Vertical", c.throttle);
        Step(1);
        EXPECT_EQ(controller->IsBraking(), c.brakes) << c.kmh << " km/h, throttle " << c.throttle;
        for (const auto& wheel : car->wheels) {
            if (c.brakes) {
                EXPECT_EQ(wheel->brakeTorque(), CarController::ThrottleBrakeTorque);
                EXPECT_EQ(wheel->motorTorque(), 0.0f);
            } else {
                // Driving cases follow braked ones on the same car, so this also shows that the
                // brake is released.
                EXPECT_EQ(wheel->brakeTorque(), 0.0f);
                // 0.02 × throttle × 30000 / 4 wheels.
                EXPECT_NEAR(wheel->motorTorque(), 0.02f * c.throttle * 30000.0f / 4, 1e-3f);
            }
        }
    }
}

TEST_F(CarControllerTest, AtMaxSpeedOnlyTheOppositeThrottleDrivesTheWheels) {
    ProbeCarController* controller = Floating(10);
    ASSERT_NE(controller, nullptr);
    // The 7 marks wheels that the controller left alone: past the max speed the motor torque is
    // not written at all, not even to 0.
    for (const auto& wheel : car->wheels) wheel->SetMotorTorque(7);
    car->MainRigidbody()->SetVelocity(Vector3(0, 0, 20 * Kmh));
    VirtualInput::SetAxis("Vertical", 1);
    Step(1);
    for (const auto& wheel : car->wheels) EXPECT_EQ(wheel->motorTorque(), 7.0f) << "no drive past the max speed";

    car->MainRigidbody()->SetVelocity(Vector3(0, 0, 20 * Kmh));
    VirtualInput::SetAxis("Vertical", -1);
    Step(1);
    for (const auto& wheel : car->wheels) EXPECT_EQ(wheel->brakeTorque(), CarController::ThrottleBrakeTorque);

    // Reverse has half the max speed: 6 km/h backwards is past 5.
    for (const auto& wheel : car->wheels) wheel->SetMotorTorque(7);
    // The axis is still -1, so the throttle now goes with the motion and does not brake.
    car->MainRigidbody()->SetVelocity(Vector3(0, 0, -6 * Kmh));
    Step(1);
    for (const auto& wheel : car->wheels) EXPECT_EQ(wheel->motorTorque(), 7.0f) << "no drive past the reverse max speed";
}

// Same drive at every frame rate: steering follows the axis each frame, forces the physics step.
TEST_F(CarControllerTest, SteersAndDrivesTheSameAtEveryFrameRate) {
    struct Outcome {
        float z, x;
        int gear;
    };
    auto drive = [this](double fps) {
        DrivableCar* driven = MakeCar("Car" + std::to_string(static_cast<int>(fps)));
        driven->Drive(nullptr);
        VirtualInput::SetAxis("Horizontal", 0.5f);
        VirtualInput::SetAxis("Vertical", 0);
        // A single frame at these rates is shorter than a 0.02 s physics step, so the angle has to
        // come from the frame update. Half the axis gives 15 degrees.
        Step(1, 1.0 / fps);
        EXPECT_FLOAT_EQ(driven->wheels[0]->steerAngle(), 15.0f) << fps;
        EXPECT_FLOAT_EQ(driven->wheels[1]->steerAngle(), 15.0f) << fps;
        EXPECT_FLOAT_EQ(driven->wheels[2]->steerAngle(), 0.0f) << "rear wheels do not steer";
        VirtualInput::SetAxis("Horizontal", 0);
        Step(static_cast<int>(fps), 1.0 / fps);  // settle on the wheels
        VirtualInput::SetAxis("Vertical", 1);
        Step(static_cast<int>(4 * fps), 1.0 / fps);
        const Vector3 at = driven->transform()->position();
        const Outcome outcome{at.z, at.x, Controller(driven)->CurrentGear()};
        // The car is switched off so that it does not stand in the way of the next one.
        driven->gameObject()->SetActive(false);
        return outcome;
    };
    const Outcome at60 = drive(60);
    EXPECT_GT(at60.z, 5) << "the car drives forward";
    EXPECT_GE(at60.gear, 1) << "and shifts up";
    for (double fps : {30.0, 144.0}) {
        const Outcome other = drive(fps);
        EXPECT_NEAR(other.z, at60.z, 0.05f * at60.z) << fps;
        EXPECT_NEAR(other.x, at60.x, 0.5f) << fps;
        EXPECT_EQ(other.gear, at60.gear) << fps;
    }
}

// The pooled controller comes back to the next drive in neutral, not in the gear it was left in.
TEST_F(CarControllerTest, EachDriveStartsFromNeutral) {
    car = MakeCar();
    Step(50);  // settle on the wheels
    const Vector3 start = car->transform()->position();
    const Quaternion heading = car->transform()->rotation();
    auto drive = [&] {
        car->Drive(nullptr);
        VirtualInput::SetAxis("Vertical", 1);
        Step(150);
        VirtualInput::SetAxis("Vertical", 0);
        const float driven = Vector3::Distance(car->transform()->position(), start);
        const int gear = Controller(car)->CurrentGear();
        // Distance and gear are read before this call, while the car still has its controller.
        // Stopping the body and restoring the pose afterwards lets the second drive begin like the
        // first.
        car->GetOut();
        Step(1);
        car->MainRigidbody()->SetVelocity(Vector3::zero);
        car->MainRigidbody()->SetAngularVelocity(Vector3::zero);
        car->transform()->SetPositionAndRotation(start, heading);
        Step(50);
        return std::make_pair(driven, gear);
    };
    const auto first = drive();
    ASSERT_GE(first.second, 2) << "the first drive shifts up";
    const auto second = drive();
    // Left in a high gear, the second went half as far again.
    EXPECT_NEAR(second.first, first.first, 0.05f * first.first);
}

TEST_F(CarControllerTest, ASteadyDrivingStepAllocatesNothing) {
    car = MakeCar();
    car->Drive(nullptr);
    VirtualInput::SetAxis("Vertical", 1);
    VirtualInput::SetAxis("Horizontal", 0.3f);
    // The warm-up gets first-time allocations, such as growing buffers, out of the way before the
    // count is taken.
    Step(100);
    const std::uint64_t before = AllocationCount();
    Step(60);
    EXPECT_EQ(AllocationCount() - before, 0u);
}

}  // namespace
