#include "camera/fly_camera_mode.h"

#include "camera/camera_collision.h"
#include "camera/collision_config.h"
#include "camera/fly_config.h"
#include "input/input_manager.h"
#include "platform/allocations.h"
#include "platform/input.h"
#include "tests/camera/camera_rig.h"
#include "tests/camera/config_fixture.h"
#include "tests/camera/game_camera_rig.h"
#include "tests/platform/math_near.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// The Reset input; the fly camera reads nothing else through the input manager.
class ResetInput : public GameInput {
public:
    ::InputPreset PresetType() const override { return ::InputPreset::ThirdPerson; }
    void UpdateInput(InputArray& inputs) override { SetInput(inputs, InputType::Reset, reset); }

    bool reset = false;
};

}  // namespace

ENGINE_TYPE(ResetInput, GameInput)

namespace {

constexpr float kDt = 0.02f;
constexpr float kPitchToRadians = -0.017453292f;

float YawDegrees(Vector3 dir) { return std::atan2(dir.x, dir.z) * 57.29578f; }
// Positive down, as the configuration's pitch limits.
float Pitch(Vector3 dir) { return std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z)) * -57.29578f; }
// The turn from a to b in degrees, the short way round.
float YawStep(float a, float b) { return std::remainder(b - a, 360.0f); }

// Fresh content and data folders, so the built-in table applies unless a test writes a file.
struct Folders {
    camera_testing::ConfigFolders folders;
};

class FlyModeTest : protected Folders, public camera_testing::CameraRigTest {
protected:
    FlyModeTest() : CameraRigTest(RuntimeOptions{folders.content().string()}) {
        GameObject* inputObject = GameObject::Create("CameraInput");
        input = inputObject->AddComponent<ResetInput>();
        inputObject->AddComponent<InputManager>();
        VirtualInput::RegisterAxis("Horizontal_R");
        VirtualInput::RegisterAxis("Vertical_R");
    }

    void Start(const std::string& defaultConfiguration = "Default") {
        mode = AddMode<FlyCameraMode>("FlyMode");
        mode->gameObject()->AddComponent<FlyConfig>();
        mode->DefaultConfiguration = defaultConfiguration;
        Wake(mode);
    }

    // Switches the mode off and on again, as a new glide does.
    void Reactivate() {
        manager->SetMode(nullptr);
        manager->SetMode(mode);
    }

    // Frames with the hero moving at a steady velocity.
    void Fly(Vector3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            hero()->SetPosition(hero()->position() + velocity * kDt);
            Step();
        }
    }

    void Stick(float horizontal, float vertical) {
        VirtualInput::SetAxis("Horizontal_R", horizontal);
        VirtualInput::SetAxis("Vertical_R", vertical);
    }

    // One frame with the right stick at (h, v), moving at `velocity`, then the stick let go.
    void Nudge(float h, float v, Vector3 velocity = Vector3::zero) {
        Stick(h, v);
        Fly(velocity, 1);
        Stick(0, 0);
    }

    Config& config() { return *mode->Configuration(); }
    Transform* hero() { return target->transform(); }
    Transform* camera() { return cameraObject->transform(); }
    float cameraYaw() { return YawDegrees(camera()->forward()); }

    ResetInput* input = nullptr;
    FlyCameraMode* mode = nullptr;
};

TEST_F(FlyModeTest, FlyingAndGlidingHoldTheChaseTableInOrder) {
    using Kind = Config::ConfigValue;
    const std::vector<std::pair<std::string, Kind>> parameters = {
        {"FOV", Kind::Range},          {"Distance", Kind::Range},         {"RotationSpeedX", Kind::Range},
        {"RotationSpeedY", Kind::Range}, {"RotationYMax", Kind::Range},   {"RotationYMin", Kind::Range},
        {"TargetOffset", Kind::Vector3}, {"FollowCoef", Kind::Range},      {"Spring", Kind::Range},
        {"AutoYRotation", Kind::Range}, {"DeadZone", Kind::Vector2},      {"WhenRotateSpeed", Kind::Range},
        {"SpeedRollback", Kind::Range}, {"AutoResetTimeout", Kind::Range}, {"AutoTurnMinSpeed", Kind::Range},
        {"AutoTurnMaxSpeed", Kind::Range}, {"AutoTurnAcceleration", Kind::Range}, {"AutoReset", Kind::Bool},
        {"Orthographic", Kind::Bool},
    };
    const struct {
        const char* name;
        float value, min, max;
    } chase[] = {
        {"WhenRotateSpeed", 20, 0, 300},     {"SpeedRollback", 0.03f, 0.001f, 1}, {"AutoResetTimeout", 1, 0, 360},
        {"AutoTurnMinSpeed", 5, 0.1f, 720}, {"AutoTurnMaxSpeed", 180, 1, 720},   {"AutoTurnAcceleration", 1.1f, 1, 10},
    };
    Start();
    const std::vector<std::string> modes = {"Default", "Glide"};
    ASSERT_EQ(config().Params.size(), modes.size());
    std::size_t m = 0;
    for (const auto& [mode, params] : config().Params) {
        EXPECT_EQ(mode, modes[m++]);
        EXPECT_FLOAT_EQ(*config().Transitions.Find(mode), 0.25f) << mode;
        ASSERT_EQ(params.size(), parameters.size()) << mode;
        std::size_t p = 0;
        for (const auto& [name, param] : params) {
            EXPECT_EQ(name, parameters[p].first) << mode;
            EXPECT_EQ(param->Type(), parameters[p].second) << mode << " " << name;
            ++p;
        }
        for (const auto& c : chase) {
            EXPECT_FLOAT_EQ(config().GetFloat(mode, c.name), c.value) << mode << " " << c.name;
            EXPECT_FLOAT_EQ(config().GetFloatMin(mode, c.name), c.min) << mode << " " << c.name;
            EXPECT_FLOAT_EQ(config().GetFloatMax(mode, c.name), c.max) << mode << " " << c.name;
        }
        EXPECT_TRUE(config().GetBool(mode, "AutoReset")) << mode;
    }
}

TEST_F(FlyModeTest, SitsBehindTheHeroAtTheDistanceLookingAtTheOffsetPoint) {
    hero()->SetPositionAndRotation({10, 0, 5}, Quaternion::Euler(0, 90, 0));
    Start();
    config().SetVector3("Default", "TargetOffset", {0.5f, 1.5f, 0});
    config().SetFloat("Default", "Distance", 3);
    Step(100);  // past the activation hold and the automatic turn's countdown
    // Facing +x the camera's right is -z; at rest the view is level.
    EXPECT_TRUE(Near(camera()->forward(), {1, 0, 0}, 1e-5f));
    EXPECT_TRUE(Near(camera()->position(), Vector3(10, 1.5f, 4.5f) - Vector3(3, 0, 0), 1e-4f));
    EXPECT_TRUE(Near(mode->targetPos, hero()->position()));
    EXPECT_FLOAT_EQ(lens->fieldOfView, 60);
    EXPECT_EQ(mode->Type(), ::Type::Fly);
}

TEST_F(FlyModeTest, TheTargetPointFollowsTheHeroAndMeasuresItsVelocity) {
    Start();
    Step(10);
    const Vector3 velocity(0, -3, 12);
    Fly(velocity, 3);
    // Without spring and dead zone the target point is the hero's own position each frame.
    EXPECT_TRUE(Near(mode->targetPos, hero()->position()));
    EXPECT_TRUE(Near(mode->targetVelocity, velocity, 1e-3f));
    // With a spring it trails and settles on the hero.
    config().SetFloat("Default", "Spring", 0.3f);
    Step(20);
    hero()->SetPosition(hero()->position() + Vector3(0, 0, 3));
    Step(10);
    const float behind = hero()->position().z - mode->targetPos.z;
    EXPECT_GT(behind, 0.5f);
    EXPECT_LT(behind, 2.9f);
    Step(200);
    EXPECT_TRUE(Near(mode->targetPos, hero()->position(), 1e-3f));
}

TEST_F(FlyModeTest, TheStickTurnsTheViewWithinThePitchLimits) {
    Start();
    Step(60);
    const float yaw = cameraYaw();
    Nudge(0.05f, 0);  // "RotationSpeedX" 8 radians per unit
    EXPECT_NEAR(YawStep(yaw, cameraYaw()), 0.4f * 57.29578f, 1e-2f);
    config().SetFloat("Default", "RotationYMax", 60);
    Nudge(0, 75 * kPitchToRadians / 5);  // would look 75 degrees down
    EXPECT_NEAR(Pitch(camera()->forward()), 60, 1e-3f);
}

TEST_F(FlyModeTest, ResetHoldsTheViewBehindTheHeroForATenthOfASecond) {
    Start();
    Step(60);
    Nudge(0.1f, 0);
    ASSERT_GT(std::fabs(cameraYaw()), 30);
    input->reset = true;
    Step();
    input->reset = false;
    EXPECT_NEAR(cameraYaw(), 0, 1e-3f);
    Stick(0.01f, 0);
    Step(3);
    EXPECT_NEAR(cameraYaw(), 0, 1e-3f);
    Step(3);
    EXPECT_GT(cameraYaw(), 2);  // the hold is over and the stick turns again
    Stick(0, 0);
}

// A scene or a teardown without an input manager loses the Reset input only: the camera goes
// on following and the stick still turns it.
TEST_F(FlyModeTest, WithoutAnInputManagerTheCameraStillFollowsAndTurns) {
    Start();
    Step(60);
    mode->InputManager = nullptr;
    Fly({0, 0, 5}, 10);
    // 5 units/s pulls the camera back by 2 x 0.03 x 5.
    EXPECT_TRUE(Near(camera()->position(), mode->targetPos - camera()->forward() * 2.3f, 1e-3f));
    EXPECT_NEAR(mode->targetPos.z, 5 * 10 * kDt, 1e-4f);
    const float yaw = cameraYaw();
    Nudge(0.05f, 0, {0, 0, 5});
    EXPECT_NEAR(YawStep(yaw, cameraYaw()), 0.4f * 57.29578f, 1e-2f);
}

// ---- Pull-back with speed ----

class FlyCollisionTest : public FlyModeTest {
protected:
    FlyCollisionTest() {
        cameraObject->AddComponent<CollisionConfig>();
        cameraObject->AddComponent<CameraCollision>();
    }
};

TEST_F(FlyCollisionTest, TheCameraPullsBackWithTheAveragedSpeedUpToTwiceTheDistance) {
    const struct {
        float speed;  // units per second; "SpeedRollback" 0.03 and "Distance" 2
        float distance;
    } cases[] = {{0, 2}, {1 / 0.03f / 2, 3}, {1 / 0.03f, 4}, {100, 4}};
    Start();
    Step(60);
    for (const auto& c : cases) {
        Fly({0, 0, c.speed}, 200);  // fills the velocity filter and settles the distance
        EXPECT_NEAR(mode->rollbackDistance, c.distance - 2, 1e-3f) << c.speed;
        EXPECT_NEAR(mode->collisionDistance, c.distance, 1e-3f) << c.speed;
        EXPECT_NEAR(Vector3::Distance(camera()->position(), mode->targetPos), c.distance, 1e-2f) << c.speed;
        // The look point stays at the body: the free distance is the whole wanted one.
        EXPECT_NEAR(mode->currCollisionTargetDist, 1, 1e-4f) << c.speed;
    }
}

TEST_F(FlyCollisionTest, AWallPullsTheFastCameraInFrontOfIt) {
    Start();
    Step(60);
    Fly({0, 0, 1 / 0.03f}, 100);
    ASSERT_NEAR(mode->collisionDistance, 4, 1e-3f);
    // The next step looks from where the hero is now: the wall's face 1.75 behind it leaves
    // 1.25 after the tolerance of 0.5.
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(hero()->position() - Vector3(0, 0, 1.8f));
    wall->AddComponent<BoxCollider>()->SetSize({6, 6, 0.1f});
    Fly({0, 0, 1 / 0.03f}, 1);
    EXPECT_NEAR(mode->collisionDistance, 1.25f, 1e-3f);
    // A camera pulled in to 1.25 of 4 looks that share of the way from the head to the body.
    EXPECT_NEAR(mode->collisionTargetDist, 1.25f / 4, 1e-4f);
}

// ---- The automatic turn ----

TEST_F(FlyModeTest, AfterThePauseTheTurnRateGrowsByTheAccelerationUpToTheMaximum) {
    const struct {
        float maxRate;
        float rates[6];  // degrees per second, frame by frame from the first turning frame
    } cases[] = {
        {200, {33, 36.3f, 39.93f, 43.923f, 48.3153f, 53.14683f}},
        {40, {33, 36.3f, 39.93f, 40, 40, 40}},
    };
    // Travel along +x while the hero faces +z: after the pause the camera turns 90 degrees.
    hero()->SetRotation(Quaternion::identity);
    Start();
    for (const auto& c : cases) {
        Reactivate();
        config().SetFloat("Default", "AutoTurnMinSpeed", 30);
        config().SetFloat("Default", "AutoTurnAcceleration", 1.1f);
        config().SetFloat("Default", "AutoTurnMaxSpeed", c.maxRate);
        Step(60);
        ASSERT_NEAR(cameraYaw(), 0, 1e-3f);
        const Vector3 velocity(10, 0, 0);  // 36 km/h, above the 20 of "WhenRotateSpeed"
        Nudge(0, 1e-4f, velocity);         // restarts the countdown and the rate
        EXPECT_FLOAT_EQ(mode->autoRotSpeed, 30) << c.maxRate;
        int idle = 0;
        float yaw = cameraYaw();
        for (; idle < 100 && std::fabs(YawStep(yaw, cameraYaw())) < 1e-3f; ++idle) {
            yaw = cameraYaw();
            Fly(velocity, 1);
        }
        // About "AutoResetTimeout" (1 s) passes without a turn.
        EXPECT_GE(idle, 50) << c.maxRate;
        EXPECT_LE(idle, 56) << c.maxRate;
        for (int k = 0; k < 6; ++k) {
            if (k > 0) {
                yaw = cameraYaw();
                Fly(velocity, 1);
            }
            EXPECT_NEAR(mode->autoRotSpeed, c.rates[k], 1e-3f) << c.maxRate << " frame " << k;
            EXPECT_NEAR(YawStep(yaw, cameraYaw()), c.rates[k] * kDt, 1e-3f) << c.maxRate << " frame " << k;
        }
        // Touching the stick mid-turn drops the rate and pauses the turn again.
        Nudge(0, 1e-4f, velocity);
        EXPECT_FLOAT_EQ(mode->autoRotSpeed, 30) << c.maxRate;
        yaw = cameraYaw();
        Fly(velocity, 40);
        EXPECT_NEAR(cameraYaw(), yaw, 1e-3f) << c.maxRate;
        // The turn ends along the travel, and the rate falls back to the minimum.
        Fly(velocity, 200);
        EXPECT_NEAR(cameraYaw(), 90, 0.2f) << c.maxRate;
        EXPECT_FLOAT_EQ(mode->autoRotSpeed, 30) << c.maxRate;
        // The next run starts behind the hero again.
        hero()->SetPosition(Vector3::zero);
    }
}

TEST_F(FlyModeTest, TheTurnFollowsTheTravelFromAboveTheSpeedUntilBelowATenthOfIt) {
    const struct {
        const char* name;
        Vector3 velocity;
        bool following;
        float yaw;  // where the camera ends
    } phases[] = {
        // "WhenRotateSpeed" 30 km/h: 2.5 units/s is 9 km/h, 10 is 36, 0.5 is 1.8.
        {"slow from rest", {2.5f, 0, 0}, false, 0},
        {"fast", {10, 0, 0}, true, 90},
        {"slow after fast", {0, 0, -2.5f}, true, 180},
        {"below a tenth", {0.5f, 0, 0}, false, 180},
        {"slow again", {2.5f, 0, 0}, false, 180},
    };
    Start();
    config().SetFloat("Default", "WhenRotateSpeed", 30);
    config().SetFloat("Default", "AutoTurnMinSpeed", 30);
    Step(60);
    for (const auto& p : phases) {
        Fly(p.velocity, 300);
        EXPECT_EQ(mode->autoCameraVelocityTurn, p.following) << p.name;
        EXPECT_NEAR(std::fabs(YawStep(p.yaw, cameraYaw())), 0, 0.2f) << p.name;
        // Only a level pitch returns for horizontal travel.
        EXPECT_NEAR(Pitch(camera()->forward()), 0, 0.2f) << p.name;
    }
}

TEST_F(FlyModeTest, WithoutAutoResetTheViewStaysWhereTheStickLeftIt) {
    Start();
    config().SetBool("Default", "AutoReset", false);
    Step(60);
    Nudge(0.05f, 0);
    const float yaw = cameraYaw();
    Fly({10, 0, 0}, 200);
    EXPECT_NEAR(cameraYaw(), yaw, 1e-3f);
}

// ---- Activation ----

struct HeldPitch {
    const char* name;
    float climbDegrees;  // of the travel; negative dives
    float heldPitch;     // positive down
};

void PrintTo(const HeldPitch& c, std::ostream* os) { *os << c.name; }

// A fresh rig per case: a reactivation would blend the camera from its last pose.
class FlyActivationTest : public FlyModeTest, public ::testing::WithParamInterface<HeldPitch> {};

TEST_P(FlyActivationTest, HoldsThePitchOfTheAveragedVelocityForASecond) {
    const HeldPitch& c = GetParam();
    const float a = c.climbDegrees / 57.29578f;
    const Vector3 velocity = Vector3(std::cos(a), std::sin(a), 0) * 15;
    hero()->SetRotation(Quaternion::Euler(0, 90, 0));
    // The stick held all along cannot turn the view while it is held behind the hero.
    Stick(0.01f, 0.01f);
    Start();
    Fly(velocity, 12);  // fills the velocity filter
    for (int frame = 12; frame < 45; ++frame) {
        EXPECT_NEAR(Pitch(camera()->forward()), c.heldPitch, 1e-2f) << "frame " << frame;
        EXPECT_NEAR(cameraYaw(), 90, 1e-2f) << "frame " << frame;
        Fly(velocity, 1);
    }
    Fly(velocity, 10);
    EXPECT_GT(std::fabs(cameraYaw() - 90), 1);  // the hold is over
}

INSTANTIATE_TEST_SUITE_P(Travel, FlyActivationTest,
                         ::testing::Values(HeldPitch{"dive", -30, 30}, HeldPitch{"climb", 20, -20},
                                           HeldPitch{"level", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlyModeTest, ActivationReloadsTheConfigurationThenSelectsTheDefaultConfiguration) {
    folders.WriteFile("FlyConfig", R"({"Default":{"Distance":["Range",3.0,0.0,10.0]}})");
    Start("Glide");
    EXPECT_EQ(config().GetCurrentMode(), "Glide");
    // What a flight changes lasts for that flight only.
    config().SetFloat("Default", "Distance", 7);
    config().SetFloat("Glide", "FOV", 90);
    config().AddMode("Extra");
    Step(30);
    ASSERT_NEAR(lens->fieldOfView, 90, 1e-3f);
    Reactivate();
    EXPECT_FLOAT_EQ(config().GetFloat("Default", "Distance"), 3);  // the file over the built-in 2
    EXPECT_FLOAT_EQ(config().GetFloat("Glide", "FOV"), 60);
    EXPECT_FALSE(config().Params.Contains("Extra"));
    // The blend into "Glide" starts from "Default" again.
    EXPECT_EQ(config().GetCurrentMode(), "Glide");
    EXPECT_FLOAT_EQ(config().GetTransitionTime("Glide"), 0);
    Step(60);  // past the manager's switch blend
    EXPECT_NEAR(lens->fieldOfView, 60, 1e-3f);
    EXPECT_NEAR(mode->collisionDistance, 2, 1e-4f);
}

TEST_F(FlyModeTest, ASteadyFlightAllocatesNothing) {
    Start();
    config().SetVector2("Default", "DeadZone", {1, 2});
    config().SetFloat("Default", "Spring", 0.2f);
    const Vector3 velocity(8, -2, 6);
    Fly(velocity, 100);
    // The mode's own steps of a frame, apart from the rest of the runtime's frame.
    const auto frame = [&] {
        hero()->SetPosition(hero()->position() + velocity * kDt);
        mode->FixedStepUpdate();
        mode->GameUpdate();
        mode->PostUpdate();
    };
    const std::uint64_t before = AllocationCount();
    Stick(0.02f, 0.01f);
    frame();
    Stick(0, 0);
    const float yaw = cameraYaw();
    for (int i = 0; i < 100; ++i) frame();  // the countdown, then the turn toward the travel
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_GT(std::fabs(YawStep(yaw, cameraYaw())), 1);
}

// Every glide switches to the mode again; the switch must not allocate in the middle of play.
TEST_F(FlyModeTest, ASecondActivationAllocatesNothing) {
    Start();
    Step(5);
    Reactivate();
    Step(5);
    config().SetFloat("Default", "Distance", 7);
    manager->SetMode(nullptr);
    const std::uint64_t before = AllocationCount();
    manager->SetMode(mode);
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_FLOAT_EQ(config().GetFloat("Default", "Distance"), 2);
}

// The game's camera rig: the glide and the rope flight switch to it by kind.
class FlyCameraRig : public camera_testing::GameCameraRigTest {};

TEST_F(FlyCameraRig, TheGameCameraRigHoldsTheFlyModeWithItsConfiguration) {
    CameraMode* fly = manager->SetMode(::Type::Fly);
    ASSERT_NE(dynamic_cast<FlyCameraMode*>(fly), nullptr);
    ASSERT_NE(dynamic_cast<FlyConfig*>(fly->Configuration()), nullptr);
    EXPECT_TRUE(fly->Configuration()->Params.Contains("Glide"));
    ExpectAFrameWithoutErrors();
}

}  // namespace
