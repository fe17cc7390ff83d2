#include "camera/third_person_camera_mode.h"

#include "camera/camera_collision.h"
#include "camera/collision_config.h"
#include "camera/math.h"
#include "camera/third_person_config.h"
#include "input/input_manager.h"
#include "tests/camera/camera_rig.h"
#include "tests/camera/config_fixture.h"
#include "tests/platform/math_near.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace engine;

namespace {

// The logical inputs a test scripts: Rotate on every frame (zero unless set), as the
// game's preset writes it; Move only while set.
class ScriptedInput : public GameInput {
public:
    ::InputPreset PresetType() const override { return ::InputPreset::ThirdPerson; }
    void UpdateInput(InputArray& inputs) override {
        SetInput(inputs, InputType::Rotate, rotate);
        if (move) SetInput(inputs, InputType::Move, *move);
        SetInput(inputs, InputType::Reset, reset);
    }

    Vector2 rotate;
    std::optional<Vector2> move;
    bool reset = false;
};

}  // namespace

ENGINE_TYPE(ScriptedInput, GameInput)

namespace {

constexpr float kDt = 0.02f;
constexpr float kPitchToRadians = -0.017453292f;

float Yaw(Vector3 dir) { return std::atan2(dir.x, dir.z); }
float Pitch(Vector3 dir) { return std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z)) * -57.29578f; }

// Fresh content and data folders, so the built-in table applies.
struct Folders {
    camera_testing::ConfigFolders folders;
};

class ThirdPersonModeTest : private Folders, public camera_testing::CameraRigTest {
protected:
    ThirdPersonModeTest() : CameraRigTest(RuntimeOptions{folders.content().string()}) {
        GameObject* inputObject = GameObject::Create("CameraInput");
        input = inputObject->AddComponent<ScriptedInput>();
        inputObject->AddComponent<InputManager>();
    }

    template <class Mode = ThirdPersonCameraMode, class ModeConfig = ThirdPersonConfig>
    Mode* Start(const std::string& defaultConfiguration = "Default") {
        Mode* m = AddMode<Mode>("ThirdPersonMode");
        m->gameObject()->template AddComponent<ModeConfig>();
        m->DefaultConfiguration = defaultConfiguration;
        Wake(m);
        return m;
    }

    // The hero at a place, facing a yaw in degrees; the mode (re)started and past its
    // activation hold and the manager's switch blend.
    void StartSettled(Vector3 position, float yawDegrees) {
        hero()->SetPositionAndRotation(position, Quaternion::Euler(0, yawDegrees, 0));
        if (!mode) {
            mode = Start();
        } else {
            manager->SetMode(nullptr);
            manager->SetMode(mode);
        }
        Step(60);
    }

    Config& config() { return *mode->Configuration(); }
    Transform* hero() { return target->transform(); }
    Transform* camera() { return cameraObject->transform(); }
    float cameraYaw() { return Yaw(camera()->forward()); }

    // One frame with the look input m, then frames without it.
    void Turn(Vector2 m) {
        input->rotate = m;
        Step();
        input->rotate = Vector2::zero;
    }

    ScriptedInput* input = nullptr;
    ThirdPersonCameraMode* mode = nullptr;
};

TEST_F(ThirdPersonModeTest, SitsBehindTheHeroAtTheConfiguredDistanceLookingAtTheOffsetPoint) {
    hero()->SetPositionAndRotation({10, 0, 5}, Quaternion::Euler(0, 90, 0));
    mode = Start();
    config().SetVector3("Default", "TargetOffset", {0.5f, 1.5f, 0});
    config().SetFloat("Default", "DefaultYRotation", 20);
    config().SetFloat("Default", "Distance", 3);
    Step(20);  // past the settling blend of the configuration
    // Facing +x the camera's right is -z; nothing blocks the view, so the distance is the wanted one.
    const Vector3 look = Vector3(10, 1.5f, 4.5f);
    Vector3 forward;
    Math::ToCartesian(Mathf::PI / 2, 20 * kPitchToRadians, forward);
    EXPECT_TRUE(Near(camera()->forward(), forward, 1e-5f));
    EXPECT_TRUE(Near(camera()->position(), look - forward * 3, 1e-4f));
    EXPECT_FLOAT_EQ(mode->collisionDistance, 3);
    EXPECT_EQ(lens->fieldOfView, 60.0f);
    EXPECT_EQ(mode->Type(), ::Type::ThirdPerson);
}

TEST_F(ThirdPersonModeTest, WithoutSpringTheTargetPointIsTheAveragedHeroPosition) {
    StartSettled({0, 0, 0}, 90);
    const Vector3 stepMove(0.1f, 0, 0);
    for (int i = 0; i < 30; ++i) {
        hero()->SetPosition(hero()->position() + stepMove);
        Step();
    }
    // The filter averages the nine newest samples: at a steady pace it trails four steps behind.
    EXPECT_TRUE(Near(mode->targetPos, hero()->position() - stepMove * 4, 1e-4f));
    EXPECT_NEAR(mode->targetVelocity, 0.1f / kDt, 1e-2f);
}

TEST_F(ThirdPersonModeTest, TheSpringLagsTheTargetPointAndSettlesOnTheHero) {
    StartSettled({0, 0, 0}, 0);
    config().SetFloat("Default", "Spring", 0.3f);
    Step(20);
    hero()->SetPosition({0, 0, 3});
    Step(10);
    EXPECT_GT(mode->targetPos.z, 0.1f);
    EXPECT_LT(mode->targetPos.z, 2.0f);
    Step(200);
    EXPECT_TRUE(Near(mode->targetPos, {0, 0, 3}, 1e-3f));
}

TEST_F(ThirdPersonModeTest, TheHeroMovesFreelyInsideTheDeadZoneAndDragsItsEdge) {
    const struct {
        const char* name;
        Vector3 fromTarget;  // where the hero stands from the target point; the camera looks along +z
        Vector3 expectedMove;
    } cases[] = {
        {"0.8 to the side", {0.8f, 0, 0}, {0, 0, 0}},
        {"1.5 ahead", {0, 0, 1.5f}, {0, 0, 0}},
        {"1.5 to the side", {1.5f, 0, 0}, {0.5f, 0, 0}},
    };
    StartSettled({0, 0, 0}, 0);
    config().SetVector2("Default", "DeadZone", {1, 2});
    Step(20);
    for (const auto& c : cases) {
        mode->targetPos = hero()->position() - c.fromTarget;
        mode->springVelocity = Vector3::zero;
        const Vector3 before = mode->targetPos;
        Step();
        EXPECT_TRUE(Near(mode->targetPos - before, c.expectedMove, 1e-4f)) << c.name;
    }
}

TEST_F(ThirdPersonModeTest, PitchStopsAtTheConfiguredLimits) {
    const struct {
        float wantedPitch;
        float limitedPitch;
    } cases[] = {{75, 60}, {-85, -80}, {30, 30}};
    StartSettled({0, 0, 0}, 0);
    config().SetFloat("Default", "RotationYMax", 60);
    for (const auto& c : cases) {
        const float fromPitch = Pitch(camera()->forward());
        // "RotationSpeedY" 5 radians per unit of input, positive input looks up.
        Turn({0, (c.wantedPitch - fromPitch) * kPitchToRadians / 5});
        EXPECT_NEAR(mode->rotY, c.limitedPitch * kPitchToRadians, 1e-5f) << c.wantedPitch;
        EXPECT_NEAR(Pitch(camera()->forward()), c.limitedPitch, 1e-3f) << c.wantedPitch;
    }
}

TEST_F(ThirdPersonModeTest, RecentresBehindTheHeroAFullSecondAfterTheLastTurn) {
    StartSettled({0, 0, 0}, 0);
    Turn({0.05f, 0});  // 0.4 rad to the right
    const float turned = cameraYaw();
    EXPECT_NEAR(turned, 0.4f, 1e-4f);
    Step(45);
    Turn({-0.01f, 0});  // turning again restarts the countdown
    const float second = cameraYaw();
    Step(50);
    EXPECT_NEAR(cameraYaw(), second, 1e-5f);
    Step(10);
    // Each frame turns 10 x frame time x AutoResetSpeed of what is left.
    const float left = cameraYaw();
    Step();
    EXPECT_LT(left, second);
    EXPECT_NEAR(cameraYaw() / left, 1 - 10 * kDt, 1e-3f);
    Step(100);
    // It stops once both angles are within 0.1 of behind the hero.
    EXPECT_FALSE(mode->hasRotated);
    EXPECT_LT(std::fabs(cameraYaw()), 0.1f);
    const float centred = cameraYaw();
    Step(100);
    EXPECT_FLOAT_EQ(cameraYaw(), centred);
}

TEST_F(ThirdPersonModeTest, RecentringEndsBehindAHeroFacingTheSeamOfTheYaw) {
    // Facing -z the goal yaw sits at +pi or -pi; one of the two turns comes back from the
    // other side of the seam, where the raw difference of the yaws is a whole turn.
    for (const float turn : {0.06f, -0.06f}) {
        StartSettled({0, 0, 0}, 180);
        Turn({turn, 0});
        Step(200);
        EXPECT_FALSE(mode->hasRotated) << turn;
        EXPECT_LT(Mathf::PI - std::fabs(cameraYaw()), 0.1f) << turn;
        // Once centred the camera lets the hero turn away under it.
        const float centred = cameraYaw();
        hero()->SetRotation(Quaternion::Euler(0, 90, 0));
        Step(100);
        EXPECT_FLOAT_EQ(cameraYaw(), centred) << turn;
    }
}

TEST_F(ThirdPersonModeTest, MovingSwingsTheCameraSidewaysAndBackToTheDefaultPitch) {
    const struct {
        const char* name;
        Vector2 move;
        float speed;  // units per second along +x
        float yawPerFrame;
        float pitchFactorPerFrame;  // share of the way to the default pitch per frame
    } cases[] = {
        // 0.2 x speed x "FollowCoef" x sin(move angle) x frame time; clamp01(speed x "AutoYRotation" x frame time).
        {"running sideways", {1, 0}, 5, 0.2f * 5 * kDt, 5 * 0.5f * kDt},
        {"running ahead", {0, 1}, 5, 0, 5 * 0.5f * kDt},
        {"standing", {1, 0}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        if (mode) config().SetFloat("Default", "DefaultYRotation", 0);
        StartSettled({0, 0, 0}, 0);
        config().SetFloat("Default", "AutoYRotation", 0.5f);
        input->move = c.move;
        for (int i = 0; i < 20; ++i) {  // fills the position filter at the running speed
            hero()->SetPosition(hero()->position() + Vector3(c.speed * kDt, 0, 0));
            Step();
        }
        config().SetFloat("Default", "DefaultYRotation", 20);
        const float yaw = cameraYaw(), pitch = Pitch(camera()->forward());
        hero()->SetPosition(hero()->position() + Vector3(c.speed * kDt, 0, 0));
        Step();
        EXPECT_NEAR(cameraYaw() - yaw, c.yawPerFrame, 1e-4f) << c.name;
        EXPECT_NEAR(Pitch(camera()->forward()) - pitch, (20 - pitch) * c.pitchFactorPerFrame, 1e-3f) << c.name;
        input->move.reset();
    }
}

TEST_F(ThirdPersonModeTest, ResetHoldsTheViewBehindTheHeroForATenthOfASecond) {
    StartSettled({0, 0, 0}, 0);
    Turn({0.1f, 0});
    ASSERT_GT(cameraYaw(), 0.5f);
    input->reset = true;
    input->rotate = {0.01f, 0};
    Step();
    input->reset = false;
    EXPECT_NEAR(cameraYaw(), 0, 1e-4f);
    Step(3);
    EXPECT_NEAR(cameraYaw(), 0, 1e-4f);
    Step(3);
    EXPECT_GT(cameraYaw(), 0.05f);  // the hold is over and the turn goes on
}

TEST_F(ThirdPersonModeTest, ATeleportCountsAsFiveUnitsOfMove) {
    StartSettled({0, 0, 0}, 0);
    hero()->SetPosition({100, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(mode->targetVelocity, 5 / kDt);
}

TEST_F(ThirdPersonModeTest, AFrameWithoutAPhysicsStepFollowsTheHeroRightAfterActivation) {
    hero()->SetPosition({40, 0, 40});
    mode = Start();
    Step(1, 0.005);
    EXPECT_TRUE(Near(mode->targetPos, {40, 0, 40}));
}

TEST_F(ThirdPersonModeTest, ConfigurationModesZoomAndNarrowTheView) {
    StartSettled({0, 0, 0}, 0);
    config().SetFloat("Aim", "Distance", 1);
    mode->SetCameraConfigMode("Aim");
    Step(6);  // about halfway through the 0.25 s blend
    const float midFov = lens->fieldOfView;
    const float midDistance = Vector3::Distance(camera()->position(), mode->targetPos);
    EXPECT_GT(midFov, 40);
    EXPECT_LT(midFov, 60);
    EXPECT_GT(midDistance, 1);
    EXPECT_LT(midDistance, 2);
    Step(10);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 40);
    EXPECT_NEAR(Vector3::Distance(camera()->position(), mode->targetPos), 1, 1e-5f);
    mode->SetCameraConfigMode("Default");
    Step(20);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 60);
    EXPECT_NEAR(Vector3::Distance(camera()->position(), mode->targetPos), 2, 1e-5f);
}

TEST_F(ThirdPersonModeTest, ActivationSelectsTheDefaultConfiguration) {
    mode = Start("Sprint");
    EXPECT_EQ(config().GetCurrentMode(), "Sprint");
}

TEST_F(ThirdPersonModeTest, WithoutAnInputManagerTheCameraKeepsItsPose) {
    StartSettled({0, 0, 0}, 0);
    const Vector3 position = camera()->position();
    mode->InputManager = nullptr;
    hero()->SetPosition({5, 0, 0});
    Step(10);
    EXPECT_TRUE(Near(camera()->position(), position));
    EXPECT_GT(mode->targetPos.x, 4.0f);  // the physics-step follow still runs
}

TEST_F(ThirdPersonModeTest, TheBigVariantReadsItsOwnConfiguration) {
    auto* big = Start<ThirdPersonCameraModeBIG, ThirdPersonConfigBIG>();
    big->Configuration()->SetFloat("Default", "FOV", 50);
    Step(20);
    EXPECT_EQ(big->Type(), ::Type::ThirdPersonBig);
    EXPECT_NE(dynamic_cast<ThirdPersonConfigBIG*>(big->Configuration()), nullptr);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 50);
}

// ---- Behind walls ----

class ThirdPersonCollisionTest : public ThirdPersonModeTest {
protected:
    ThirdPersonCollisionTest() {
        cameraObject->AddComponent<CollisionConfig>();
        collision = cameraObject->AddComponent<CameraCollision>();
    }

    // Behind a hero facing +z at the origin, with the default level view, the camera stands
    // this far back from the look point.
    float cameraDistance() { return -camera()->position().z; }

    CameraCollision* collision = nullptr;
};

TEST_F(ThirdPersonCollisionTest, PullsInBehindAWallAndGoesBackOutWhenItIsGone) {
    StartSettled({0, 0, 0}, 0);
    EXPECT_NEAR(cameraDistance(), 2, 1e-4f);
    EXPECT_NEAR(mode->currCollisionTargetDist, 1, 1e-4f);
    // The wall's face 1.2 behind the look point leaves 0.7 after the tolerance of 0.5.
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 0, -1.25f});
    wall->AddComponent<BoxCollider>()->SetSize({6, 6, 0.1f});
    Step();
    EXPECT_FLOAT_EQ(mode->collisionDistance, 0.7f);
    EXPECT_NEAR(cameraDistance(), 2 + (0.7f - 2) * 0.05f, 1e-4f);  // the clip speed per step
    Step(300);
    EXPECT_NEAR(cameraDistance(), 0.7f, 1e-4f);
    // Pulled in to 0.7 of 2, the camera looks 0.35 of the way from the head down to the body.
    EXPECT_NEAR(mode->currCollisionTargetDist, 0.35f, 1e-4f);
    EXPECT_NEAR(camera()->position().y, 1.6f * (1 - 0.35f), 1e-3f);
    wall->SetActive(false);
    Step();
    EXPECT_NEAR(cameraDistance(), 0.7f + (2 - 0.7f) * 0.4f, 1e-4f);  // the return speed per step
    Step(100);
    EXPECT_NEAR(cameraDistance(), 2, 1e-4f);
    EXPECT_NEAR(mode->currCollisionTargetDist, 1, 1e-4f);
}

TEST_F(ThirdPersonCollisionTest, AWantedDistanceOfZeroSetsNoLimitOnTheLookPoint) {
    const struct {
        float minDistance;
        float expectedDistance;
    } cases[] = {{0.5f, 0.5f}, {0, 0}};
    for (const auto& c : cases) {
        StartSettled({0, 0, 0}, 0);
        collision->config->SetFloat("Default", "MinDistance", c.minDistance);
        config().SetFloat("Default", "Distance", 0);
        Step(200);
        EXPECT_NEAR(mode->currCollisionTargetDist, 1, 1e-4f) << c.minDistance;
        EXPECT_TRUE(std::isfinite(camera()->position().y)) << c.minDistance;
        EXPECT_NEAR(cameraDistance(), c.expectedDistance, 1e-4f) << c.minDistance;
        config().SetFloat("Default", "Distance", 2);
        collision->config->SetFloat("Default", "MinDistance", 0.5f);
    }
}

TEST_F(ThirdPersonCollisionTest, TheHeadPointComesFromTheCollisionConfiguration) {
    StartSettled({0, 0, 0}, 0);
    collision->config->SetFloat("Default", "HeadOffset", 2.5f);
    Step(2);
    EXPECT_TRUE(Near(mode->GetTargetHeadPos(), {0, 2.5f, 0}));
}

}  // namespace
