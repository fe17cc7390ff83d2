#include "camera/vehicle_camera_mode.h"

#include "camera/car_config.h"
#include "input/input_manager.h"
#include "input/third_person_input.h"
#include "platform/allocations.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "tests/camera/camera_rig.h"
#include "tests/camera/config_fixture.h"
#include "tests/camera/game_camera_rig.h"
#include "tests/platform/math_near.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kPitchToRadians = -0.017453292f;

float YawDegrees(Vector3 dir) { return std::atan2(dir.x, dir.z) * 57.29578f; }
// Positive down, as the configuration's pitch limits.
float Pitch(Vector3 dir) { return std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z)) * -57.29578f; }

// Fresh content and data folders, so the built-in table applies.
struct Folders {
    camera_testing::ConfigFolders folders;
};

// The camera rig following a car: a body without gravity driven at set velocities, stepped at
// `rate` physics steps a second with one step a frame.
class VehicleModeTest : protected Folders, public camera_testing::CameraRigTest {
protected:
    explicit VehicleModeTest(int rate = 50)
        : CameraRigTest(RuntimeOptions{folders.content().string()}), dt(1.0f / static_cast<float>(rate)) {
        Time::SetFixedDeltaTime(dt);
        GameObject* inputObject = GameObject::Create("CameraInput");
        inputObject->AddComponent<ThirdPersonInput>();
        inputObject->AddComponent<InputManager>();
        VirtualInput::RegisterAxis("Horizontal_R");
        VirtualInput::RegisterAxis("Vertical_R");
        target->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4});
        body = target->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        mode = AddMode<VehicleCameraMode>("VehicleMode");
        mode->gameObject()->AddComponent<CarConfig>();
    }

    void Start() { Wake(mode); }

    int Frames(float seconds) const { return static_cast<int>(std::lround(seconds / dt)); }
    void Drive(Vector3 velocity, float seconds) {
        body->SetVelocity(velocity);
        Step(Frames(seconds), dt);
    }

    Config& config() { return *mode->Configuration(); }
    Transform* camera() { return cameraObject->transform(); }
    float cameraYaw() { return YawDegrees(camera()->forward()); }

    const float dt;
    Rigidbody* body = nullptr;
    VehicleCameraMode* mode = nullptr;
};

TEST_F(VehicleModeTest, EveryVehicleKindHoldsTheFullDrivingTable) {
    using Kind = Config::ConfigValue;
    const struct {
        const char* name;
        Kind kind;
        float value = 0, min = 0, max = 0;  // Ranges only
    } parameters[] = {
        {"FOV", Kind::Range, 60, 20, 100},
        {"Distance", Kind::Range, 2, 0, 10},
        {"RotationSpeedX", Kind::Range, 8, 0, 10},
        {"RotationSpeedY", Kind::Range, 5, 0, 10},
        {"RotationYMax", Kind::Range, 80, 0, 80},
        {"RotationYMin", Kind::Range, -80, -80, 0},
        {"TargetOffset", Kind::Vector3},
        {"FollowCoef", Kind::Range, 1, 0, 10},
        {"Spring", Kind::Range, 0, 0, 1},
        {"DefaultYRotation", Kind::Range, 0, -80, 80},
        {"AutoYRotation", Kind::Range, 0, 0, 1},
        {"DeadZone", Kind::Vector2},
        {"WhenRotateSpeed", Kind::Range, 20, 0, 300},
        {"SpeedRollback", Kind::Range, 0.03f, 0.001f, 1},
        {"AutoResetTimeout", Kind::Range, 1, 0, 360},
        {"AutoTurnMinSpeed", Kind::Range, 5, 0.1f, 720},
        {"AutoTurnMaxSpeed", Kind::Range, 180, 1, 720},
        {"AutoTurnAcceleration", Kind::Range, 1.1f, 1, 10},
        {"AutoReset", Kind::Bool},
        {"Orthographic", Kind::Bool},
    };
    Start();
    const std::vector<std::string> modes = {"Default", "Bike", "Tank", "Helicopter"};
    ASSERT_EQ(config().Params.size(), modes.size());
    std::size_t m = 0;
    for (const auto& [mode, params] : config().Params) {
        EXPECT_EQ(mode, modes[m++]);
        EXPECT_FLOAT_EQ(*config().Transitions.Find(mode), 0.25f) << mode;
        ASSERT_EQ(params.size(), std::size(parameters)) << mode;
        std::size_t p = 0;
        for (const auto& [name, param] : params) {
            const auto& want = parameters[p++];
            EXPECT_EQ(name, want.name) << mode;
            EXPECT_EQ(param->Type(), want.kind) << mode << " " << name;
            if (want.kind != Kind::Range) continue;
            EXPECT_FLOAT_EQ(config().GetFloat(mode, name), want.value) << mode << " " << name;
            EXPECT_FLOAT_EQ(config().GetFloatMin(mode, name), want.min) << mode << " " << name;
            EXPECT_FLOAT_EQ(config().GetFloatMax(mode, name), want.max) << mode << " " << name;
        }
        EXPECT_TRUE(config().GetBool(mode, "AutoReset")) << mode;
        EXPECT_FALSE(config().GetBool(mode, "Orthographic")) << mode;
        EXPECT_EQ(config().GetVector3(mode, "TargetOffset"), Vector3::zero) << mode;
        EXPECT_EQ(config().GetVector2(mode, "DeadZone"), Vector2(0, 0)) << mode;
    }
    EXPECT_EQ(mode->Type(), ::Type::ThirdPersonVehicle);
}

// ---- Following a driven car at several step rates ----

class VehicleRateTest : public VehicleModeTest, public ::testing::WithParamInterface<int> {
protected:
    VehicleRateTest() : VehicleModeTest(GetParam()) {}
};

TEST_P(VehicleRateTest, TheTargetPointIsTheCarItselfAndTheVelocityItsOwn) {
    Start();
    const Vector3 velocity(0, 0, 10);
    Drive(velocity, 3);
    EXPECT_TRUE(Near(mode->targetVelocity, velocity, 1e-2f));
    // Spring 0: the point is where the car stood at the step, not the ten steps' average, which
    // would trail by four and a half steps.
    EXPECT_NEAR(Vector3::Distance(mode->targetPos, body->position()), 0, velocity.magnitude() * dt + 1e-3f);
    // 10 units/s pulls back 2 x 0.03 x 10 beyond the distance of 2, level behind the car.
    EXPECT_NEAR(Vector3::Distance(camera()->position(), mode->targetPos), 2.6f, 1e-3f);
    EXPECT_NEAR(cameraYaw(), 0, 1e-2f);
    EXPECT_NEAR(Pitch(camera()->forward()), 0, 1e-2f);
    Drive(Vector3::zero, 1);
    EXPECT_NEAR(mode->targetVelocity.magnitude(), 0, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(camera()->position(), mode->targetPos), 2, 1e-3f);
}

TEST_P(VehicleRateTest, HeldBehindTheCarForASecondThenTurnsToItsTravel) {
    // The car faces +z and slides along +x at 36 km/h, above the 20 of "WhenRotateSpeed".
    Start();
    Drive({10, 0, 0}, 0.9f);
    EXPECT_NEAR(cameraYaw(), 0, 1e-2f);
    EXPECT_FALSE(mode->autoCameraVelocityTurn);
    // The countdown ends at 1.1 s. At the minimum rate of 5 degrees a second the turn would take
    // 18 s; it speeds up and is done within 2 s at every step rate.
    Drive({10, 0, 0}, 2.1f);
    EXPECT_TRUE(mode->autoCameraVelocityTurn);
    EXPECT_NEAR(cameraYaw(), 90, 0.5f);
    EXPECT_NEAR(Pitch(camera()->forward()), 0, 0.5f);
    EXPECT_FLOAT_EQ(mode->autoRotSpeed, 5);  // the turn is done: back to the minimum rate
}

TEST_P(VehicleRateTest, ASpringTrailsTheCarAndItsLagReadsAsSpeed) {
    Start();
    config().SetFloat("Default", "Spring", 0.3f);
    Drive({0, 0, 10}, 3);
    const float behind = body->position().z - mode->targetPos.z;
    EXPECT_GT(behind, 0.5f);
    EXPECT_GT(mode->targetVelocity.z, 10.5f);
    Drive(Vector3::zero, 4);
    EXPECT_TRUE(Near(mode->targetPos, body->position(), 1e-3f));
    EXPECT_NEAR(mode->targetVelocity.magnitude(), 0, 1e-2f);
}

// With a dead zone the point is dragged along the zone's edge; the measurement must start from
// where it was the step before, or the speed grows with the way driven since the activation.
TEST_P(VehicleRateTest, WithADeadZoneTheMeasuredSpeedStaysSteadyOnALongDrive) {
    Start();
    config().SetVector2("Default", "DeadZone", {1, 2});
    config().SetFloat("Default", "Spring", 0.1f);
    const Vector3 velocity(0, 0, 10);
    Drive(velocity, 2);
    const float early = mode->targetVelocity.magnitude();
    // The point trails at about the zone's depth along the view.
    EXPECT_GT(body->position().z - mode->targetPos.z, 1.5f);
    EXPECT_LT(body->position().z - mode->targetPos.z, 5);
    Drive(velocity, 6);
    EXPECT_NEAR(mode->targetVelocity.magnitude(), early, 0.02f * early);
    EXPECT_NEAR(mode->targetVelocity.x, 0, 1e-2f);
    EXPECT_GT(mode->targetVelocity.z, 10);
}

INSTANTIATE_TEST_SUITE_P(StepRates, VehicleRateTest, ::testing::Values(30, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

// ---- The configured pitch ----

TEST_F(VehicleModeTest, TheViewIsHeldAtAndReturnsToTheDefaultPitch) {
    Start();
    for (const float pitch : {0.0f, 20.0f, -15.0f}) {
        SCOPED_TRACE(pitch);
        mode->Configuration()->SetFloat("Default", "DefaultYRotation", pitch);
        manager->SetMode(nullptr);
        manager->SetMode(mode, true);
        Step(Frames(0.8f), dt);  // past the fast switch's blend of 0.5 s, within the hold
        EXPECT_NEAR(Pitch(camera()->forward()), pitch, 1e-2f);
        Step(Frames(0.5f), dt);
        // The stick tilts the view; once let go, only the pitch returns at a standstill.
        VirtualInput::SetAxis("Horizontal_R", 0.05f);
        VirtualInput::SetAxis("Vertical_R", 30 * kPitchToRadians / 5);
        Step(1, dt);
        VirtualInput::SetAxis("Horizontal_R", 0);
        VirtualInput::SetAxis("Vertical_R", 0);
        const float yaw = cameraYaw();
        ASSERT_GT(std::fabs(Pitch(camera()->forward()) - pitch), 5);
        Step(Frames(8), dt);
        EXPECT_NEAR(Pitch(camera()->forward()), pitch, 0.2f);
        EXPECT_NEAR(cameraYaw(), yaw, 0.2f);
    }
}

// ---- Steady driving ----

TEST_F(VehicleModeTest, ASteadyFollowAllocatesNothing) {
    const struct {
        const char* name;
        Vector2 deadZone;
        float spring;
    } cases[] = {{"spring", {0, 0}, 0.2f}, {"dead zone", {1, 2}, 0.2f}};
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config().SetVector2("Default", "DeadZone", c.deadZone);
        config().SetFloat("Default", "Spring", c.spring);
        const Vector3 velocity(8, 0, 6);
        Drive(velocity, 2);
        Transform* car = target->transform();
        // The mode's own steps of a frame, apart from the rest of the runtime's frame.
        const auto frame = [&] {
            car->SetPosition(car->position() + velocity * dt);
            mode->FixedStepUpdate();
            mode->GameUpdate();
            mode->PostUpdate();
        };
        const std::uint64_t before = AllocationCount();
        VirtualInput::SetAxis("Horizontal_R", 0.02f);
        frame();
        VirtualInput::SetAxis("Horizontal_R", 0);
        const float yaw = cameraYaw();
        for (int i = 0; i < 100; ++i) frame();  // the countdown, then the turn toward the travel
        EXPECT_EQ(AllocationCount() - before, 0u);
        EXPECT_GT(std::fabs(cameraYaw() - yaw), 1);
    }
}

// The game's camera rig: a driving controller switches to it by kind and names its configuration.
class VehicleCameraRig : public camera_testing::GameCameraRigTest {};

TEST_F(VehicleCameraRig, TheGameCameraRigHoldsTheVehicleModeWithItsConfiguration) {
    manager->SetDefaultConfiguration(::Type::ThirdPersonVehicle, "Bike");
    CameraMode* vehicle = manager->SetMode(::Type::ThirdPersonVehicle);
    ASSERT_NE(dynamic_cast<VehicleCameraMode*>(vehicle), nullptr);
    ASSERT_NE(dynamic_cast<CarConfig*>(vehicle->Configuration()), nullptr);
    EXPECT_EQ(vehicle->Configuration()->GetCurrentMode(), "Bike");
    ExpectAFrameWithoutErrors();
}

}  // namespace
