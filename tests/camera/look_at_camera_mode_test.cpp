#include "camera/look_at_camera_mode.h"

#include "camera/look_at_config.h"
#include "tests/camera/camera_rig.h"
#include "tests/camera/config_fixture.h"
#include "tests/platform/math_near.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class LookAtModeTest : public camera_testing::CameraRigTest {
protected:
    LookAtCameraMode* Start(bool interpolate) {
        LookAtCameraMode* mode = AddMode<LookAtCameraMode>("LookAtMode");
        mode->gameObject()->AddComponent<LookAtConfig>();
        Wake(mode);
        mode->Configuration()->SetBool("Default", "InterpolateTarget", interpolate);
        mode->RegisterFinishCallback([this] { ++finished; });
        return mode;
    }
    Transform* camera() { return cameraObject->transform(); }
    float AngleTo(Vector3 point) { return Vector3::Angle(camera()->forward(), point - camera()->position()); }

    camera_testing::ConfigFolders folders;
    int finished = 0;
};

TEST_F(LookAtModeTest, ActivationLooksAlongTheCameraAndTakesTheConfigurationsFieldOfView) {
    camera()->SetPositionAndRotation({0, 5, 0}, Quaternion::Euler(0, 90, 0));
    target->transform()->SetPosition({0, 5, 30});
    auto* mode = Start(true);
    // Turned to the target first; nothing in front, so the look point is 100 ahead.
    EXPECT_TRUE(Near(mode->CameraTarget(), {0, 5, 100}, 1e-3f));
    mode->Configuration()->SetFloat("Default", "FOV", 45);
    Step(20);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 45);
    EXPECT_EQ(mode->Type(), ::Type::LookAt);
}

// With a target in the scene the mode keeps aiming above it, yet a scripted look-at runs to its
// end: the physics steps leave its goal alone, and it reports once, after its time.
TEST_F(LookAtModeTest, AScriptedLookAtIsNotOverriddenByTheTargetAimAndReportsOnce) {
    camera()->SetPositionAndRotation({0, 2, 0}, Quaternion::identity);
    target->transform()->SetPosition({0, 0, 10});
    auto* mode = Start(false);
    Step(5);
    EXPECT_TRUE(Near(mode->newTarget, {0, 1, 10}, 1e-4f));  // one unit above the target
    EXPECT_EQ(finished, 0);  // the mode's own aim reports nothing

    const Vector3 point{10, 2, 0};
    mode->LookAt(point, 1);
    const float startAngle = AngleTo(point);
    Step(25);  // 0.5 s
    EXPECT_TRUE(mode->IsLookingAt());
    EXPECT_TRUE(Near(mode->newTarget, point, 1e-4f));
    EXPECT_LT(AngleTo(point), startAngle);
    Step(24);
    EXPECT_EQ(finished, 0);
    Step(3);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(mode->IsLookingAt());
    Step(10);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Near(mode->newTarget, {0, 1, 10}, 1e-4f));  // back to the target
}

TEST_F(LookAtModeTest, WithoutATargetALookAtGlidesThePointAndAZeroTimeFinishesAtOnce) {
    camera()->SetPositionAndRotation({0, 0, 0}, Quaternion::identity);
    auto* mode = Start(true);
    mode->Target = nullptr;
    const Vector3 before = mode->CameraTarget();
    mode->LookAt({50, 0, 100}, 0.5f);
    Step();
    EXPECT_GT(mode->CameraTarget().x, before.x);
    EXPECT_TRUE(Near(camera()->forward(), (mode->CameraTarget() - camera()->position()).normalized(), 1e-4f));
    Step(30);
    EXPECT_EQ(finished, 1);
    mode->LookFrom({0, 0, -1}, 0);
    Step();
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(Near(camera()->position(), {0, 0, 0}, 1e-6f));  // the mode never moves the camera
}

}  // namespace
