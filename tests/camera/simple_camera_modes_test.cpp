/*
 * Runs the small camera modes in a test rig with a manager, a target and a lens, and checks the
 * pose and lens state they leave after stepped frames. A test starts a mode through the fixture,
 * adjusts its configuration or feeds it input, steps the runtime and then reads the camera. The
 * same fixture also serves the checks of the centroid, zoom factor and head point helpers.
 */
#include "camera/simple_camera_modes.h"

#include "camera/debug.h"
#include "camera/math.h"
#include "camera/simple_mode_configs.h"
#include "platform/input.h"
#include "tests/camera/camera_rig.h"
#include "tests/camera/config_fixture.h"
#include "tests/platform/math_near.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

class SimpleModesTest : public camera_testing::CameraRigTest {
protected:
    template <class Mode, class ModeConfig>
    Mode* Start(const std::string& name) {
        Mode* mode = AddMode<Mode>(name);
        // The configuration has to be on the mode's object before Wake, so that it is there when
        // the mode starts. The template keyword is needed because the type of the mode is itself a
        // template parameter.
        mode->gameObject()->template AddComponent<ModeConfig>();
        Wake(mode);
        return mode;
    }

    Transform* camera() { return cameraObject->transform(); }

    // The runtime belongs to the base class, so it exists by the time this reference is bound.
    InputSystem& keys = runtime.System<InputSystem>();
    camera_testing::ConfigFolders folders;
    LogCapture log;
};

TEST_F(SimpleModesTest, DeadModeCirclesTheTargetLookingFiftyDegreesDown) {
    target->transform()->SetPosition({0, 0, 0});
    camera()->SetPosition({0, 0, -5});
    auto* mode = Start<DeadCameraMode, DeadConfig>("DeadMode");
    Step(1, 0.02);
    float yaw0 = 0, pitch = 0;
    Math::ToSpherical(camera()->forward(), yaw0, pitch);
    // The pitch is in radians and positive upwards; the negative factor turns it into degrees
    // downwards.
    EXPECT_NEAR(pitch * -Mathf::Rad2Deg, 50.0f, 1e-3f);
    Step(50, 0.02);
    float yaw1 = 0;
    Math::ToSpherical(camera()->forward(), yaw1, pitch);
    // 50 steps of 0.02 s make one second. The plain difference works because the yaw starts near
    // zero and does not cross the seam at PI.
    EXPECT_NEAR(yaw1 - yaw0, 0.5f, 1e-3f);  // 0.5 rad per second
    EXPECT_NEAR(Vector3::Distance(camera()->position(), target->transform()->position()), 5.0f, 1e-4f);
    EXPECT_EQ(lens->fieldOfView, 60.0f);
    EXPECT_EQ(mode->Type(), ::Type::Dead);
}

TEST_F(SimpleModesTest, FirstPersonPitchStopsAtTheLimit) {
    auto* mode = Start<FPSCameraMode, FPSConfig>("FPSMode");
    mode->Configuration()->SetFloat("Default", "RotationYMax", 60);
    Step(20, 0.02);
    // The expression undoes the mode's scaling of 5 / 100 radians per unit of input: about -24.4
    // units ask for -1.22 rad, and the limit of 60 degrees stops it at -1.05.
    mode->RotateCamera(0, -70.0f / 57.29578f / 5.0f * 100.0f);  // pitch 70 degrees down
    EXPECT_FLOAT_EQ(mode->rotY, -60 * 0.017453292f);
    mode->RotateCamera(0, 1000);
    // The upward limit is separate and keeps its default of 80 degrees here.
    EXPECT_FLOAT_EQ(mode->rotY, 80 * 0.017453292f);
}

TEST_F(SimpleModesTest, FirstPersonSitsAtTheEyeAndFacesTheTargetsHeadingAtFirst) {
    target->transform()->SetPosition({1, 0, 2});
    target->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* mode = Start<FPSCameraMode, FPSConfig>("FPSMode");
    mode->Configuration()->SetVector3("Default", "TargetOffset", {0, 1.7f, 0});
    Step(20, 0.02);  // past the configuration's settling blend
    // The offset is purely vertical, so the target's turn of 90 degrees does not change where the
    // eye ends up.
    EXPECT_TRUE(Near(camera()->position(), {1, 1.7f, 2}, 1e-4f));
    EXPECT_TRUE(Near(camera()->forward(), {1, 0, 0}, 1e-4f));
}

TEST_F(SimpleModesTest, DebugModeMovesDiagonallyAtTheStraightSpeed) {
    Start<DebugCameraMode, DebugConfig>("DebugMode");
    Step();
    const Vector3 start = camera()->position();
    keys.KeyEvent(KeyCode::W, true);
    Step();
    const float straight = Vector3::Distance(camera()->position(), start);
    EXPECT_NEAR(straight, 0.5f * 0.02f * 10, 1e-5f);
    const Vector3 middle = camera()->position();
    keys.KeyEvent(KeyCode::D, true);
    Step();
    // W is still held, so both keys act. Adding two full axis moves of 0.1 would give about 0.141;
    // the direction has to be normalized to stay at 0.1.
    EXPECT_NEAR(Vector3::Distance(camera()->position(), middle), straight, 1e-5f);
}

TEST_F(SimpleModesTest, TheOKeyIsUndoneByTheConfigurationInTheSameFrame) {
    target->transform()->SetPosition({0, 0, 10});
    Start<EmptyCameraMode, EmptyConfig>("EmptyMode");
    Step();
    keys.KeyEvent(KeyCode::O, true);
    Step();
    EXPECT_FALSE(lens->orthographic);
    EXPECT_TRUE(Near(camera()->position(), Vector3::zero, 1e-4f));
}

TEST_F(SimpleModesTest, FirstPersonHidesTheTargetOnceSettledAndShowsItAgainOnLeavingOrRetargeting) {
    auto* body = target->AddComponent<MeshRenderer>();
    GameObject* limb = GameObject::Create("Arm", target->transform());
    auto* arm = limb->AddComponent<MeshRenderer>();
    limb->SetActive(false);
    GameObject* other = GameObject::Create("Other");
    auto* otherBody = other->AddComponent<MeshRenderer>();

    auto* mode = Start<FPSCameraMode, FPSConfig>("FPSMode");
    // 0.08 s have passed here, still inside the hold; the next four frames bring it to 0.16 s.
    Step(4, 0.02);  // the 0.1 s after the switch
    EXPECT_TRUE(body->enabled());
    Step(4, 0.02);
    EXPECT_FALSE(body->enabled());
    EXPECT_FALSE(arm->enabled());  // inactive parts too

    manager->SetCameraTarget(other->transform());
    // The old target is shown again by the call itself, without a frame in between, so it cannot
    // stay hidden once the mode has lost track of it.
    EXPECT_TRUE(body->enabled());
    EXPECT_TRUE(arm->enabled());
    Step();
    // The hold after the switch is long over, so a single frame hides the new target.
    EXPECT_FALSE(otherBody->enabled());

    manager->SetMode(static_cast<CameraMode*>(nullptr));
    EXPECT_TRUE(otherBody->enabled());
    EXPECT_EQ(mode->Type(), ::Type::FPS);
}

TEST_F(SimpleModesTest, CentroidOfTheRenderersOrThePosition) {
    GameObject* root = GameObject::Create("Prop");
    root->transform()->SetPosition({5, 0, 0});
    EXPECT_TRUE(Near(::Debug::GetCentroid(root), {5, 0, 0}));
    for (Vector3 at : {Vector3(0, 0, 0), Vector3(2, 4, 0)}) {
        GameObject* part = GameObject::Create("Part", root->transform());
        part->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh(PrimitiveType::Cube));
        part->AddComponent<MeshRenderer>();
        part->transform()->SetPosition(at);
    }
    // The mean of the two parts in world space; the root's own x of 5 no longer counts once there
    // are renderers.
    EXPECT_TRUE(Near(::Debug::GetCentroid(root), {1, 2, 0}));
    EXPECT_TRUE(Near(::Debug::GetCentroid(nullptr), Vector3::zero));
}

TEST_F(SimpleModesTest, ZoomFactorAndHeadPoint) {
    auto* mode = Start<EmptyCameraMode, EmptyConfig>("EmptyMode");
    target->transform()->SetPosition({0, 0, 0});
    mode->Init();
    const struct {
        float distance;
        // Up to a distance of 1 the factor is the distance itself, beyond that d / (ln d + 1).
        // Both give 1 at d = 1, so there is no jump.
        float factor;
    } cases[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {std::exp(1.0f) - 1.0f, 1.11483f}, {10.0f, 10.0f / (std::log(10.0f) + 1)}};
    for (const auto& c : cases) {
        camera()->SetPosition({0, 0, -c.distance});
        EXPECT_NEAR(mode->GetZoomFactor(), c.factor, 1e-4f) << c.distance;
    }
    // No camera collision in the rig: the head stands 1.6 above the target.
    target->transform()->SetPosition({1, 2, 3});
    EXPECT_TRUE(Near(mode->GetTargetHeadPos(), {1, 3.6f, 3}));
}

}  // namespace
