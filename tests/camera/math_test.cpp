/*
 * Checks the camera math helpers against results worked out by hand. Some helpers return their
 * result and others write it through reference arguments or an array, so the tests hand in locals
 * and read them back. Nearly all cases are plain calls without engine state; the near-plane case
 * runs on an engine fixture because it has to create a game object with a camera.
 */
#include "camera/math.h"

#include "platform/render.h"
#include "tests/platform/engine_test_support.h"
#include "tests/platform/math_near.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(CameraMathTest, SphericalAnglesOfTheAxes) {
    struct Case {
        Vector3 dir;
        float yaw;
        float pitch;
    };
    // Yaw is measured from +z towards +x and pitch is positive upwards, both in radians. For {0,
    // 1, 1} the height equals the horizontal length, so the pitch is PI / 4.
    const Case cases[] = {
        {{0, 0, 1}, 0.0f, 0.0f},
        {{1, 0, 0}, Mathf::PI / 2, 0.0f},
        {{0, 0, -1}, Mathf::PI, 0.0f},
        {{0, 1, 1}, 0.0f, Mathf::PI / 4},
        {{-1, -1, 0}, -Mathf::PI / 2, -Mathf::PI / 4},
    };
    for (const auto& c : cases) {
        float yaw = 0, pitch = 0;
        Math::ToSpherical(c.dir, yaw, pitch);
        EXPECT_NEAR(yaw, c.yaw, 1e-6f) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
        EXPECT_NEAR(pitch, c.pitch, 1e-6f) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
        // The angles drop the length, so the way back gives the unit vector: {0, 1, 1} returns as
        // about {0, 0.707, 0.707}.
        Vector3 back;
        Math::ToCartesian(yaw, pitch, back);
        EXPECT_TRUE(Near(back, c.dir.normalized(), 1e-6f));
    }
}

TEST(CameraMathTest, ToPIRangeWrapsOnceEachWay) {
    // One whole turn is added or taken away at most: 7 - 6.2831853 = 0.7168147, while -10 +
    // 6.2831853 = -3.7168147 stays below -PI. PI itself is left alone.
    const std::pair<float, float> cases[] = {{7.0f, 0.7168147f}, {-10.0f, -3.7168147f}, {-4.0f, 2.2831853f},
                                             {3.0f, 3.0f}, {Mathf::PI, Mathf::PI}};
    for (auto [in, out] : cases) {
        float angle = in;
        Math::ToPIRange(angle);
        EXPECT_NEAR(angle, out, 1e-6f) << in;
    }
}

TEST(CameraMathTest, RangeHelpers) {
    // An empty or reversed range gives 1 instead of dividing by zero or by a negative width.
    EXPECT_FLOAT_EQ(Math::NormalizeValueInRange(5, 3, 3), 1.0f);
    EXPECT_FLOAT_EQ(Math::NormalizeValueInRange(5, 4, 2), 1.0f);
    // (clamp(a, min, max) - min) / (max - min); the other reading gives 0.75 here.
    EXPECT_FLOAT_EQ(Math::NormalizeValueInRange(6, 2, 10), 0.5f);
    EXPECT_FLOAT_EQ(Math::NormalizeValueInRange(15, 2, 10), 1.0f);
    EXPECT_FLOAT_EQ(Math::NormalizeValueInRange(-5, 2, 10), 0.0f);
    // The factor is clamped to 0..1 as well, so 2 ends at 20 and not at 30.
    EXPECT_FLOAT_EQ(Math::DeNormalizeValueInRange(2, 10, 20), 20.0f);
    EXPECT_FLOAT_EQ(Math::DeNormalizeValueInRange(0.25f, 10, 20), 12.5f);
    EXPECT_FLOAT_EQ(Math::DeNormalizeValueInRange(-1, 10, 20), 10.0f);
    EXPECT_TRUE(Math::IsInRange(10, 10, 20));
    EXPECT_TRUE(Math::IsInRange(20, 10, 20));
    EXPECT_FALSE(Math::IsInRange(20.001f, 10, 20));
}

TEST(CameraMathTest, ConvergeToValueNeverPassesTheTarget) {
    // The goal comes first, then the current value; the step is the product of the last two. Here
    // 9.9 + 1 would overshoot, so the result is the goal.
    EXPECT_FLOAT_EQ(Math::ConvergeToValue(10, 9.9f, 1, 1), 10.0f);
    EXPECT_FLOAT_EQ(Math::ConvergeToValue(10, 5, 0.5f, 2), 6.0f);
    EXPECT_FLOAT_EQ(Math::ConvergeToValue(0, 5, 1, 2), 3.0f);
    EXPECT_FLOAT_EQ(Math::ConvergeToValue(0, 1, 1, 2), 0.0f);
}

TEST(CameraMathTest, VectorXZFlattensAndNormalizes) {
    EXPECT_TRUE(Near(Math::VectorXZ({3, 5, 4}), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(Near(Math::VectorXZ({0, 5, 0}), Vector3::zero));
    // The flat part is only about 0.000007 long and counts as zero instead of being stretched to
    // length one.
    EXPECT_TRUE(Near(Math::VectorXZ({0.000005f, 1, 0.000005f}), Vector3::zero));
}

TEST(CameraMathTest, CorrectRotationUpRemovesRollAndKeepsForward) {
    Quaternion rolled = Quaternion::Euler(20, 30, 45);
    // Taken before the call, because the rotation is changed in place.
    const Vector3 forward = rolled * Vector3::forward;
    Math::CorrectRotationUp(rolled);
    EXPECT_TRUE(Near(rolled * Vector3::forward, forward, 1e-5f));
    EXPECT_TRUE(SameRotation(rolled, Quaternion::Euler(20, 30, 0), 1e-5f));
}

TEST(CameraMathTest, IntersectionOfThreePlanes) {
    const Plane x(Vector3(1, 0, 0), Vector3(1, 0, 0));
    const Plane y(Vector3(0, -1, 0), Vector3(0, 2, 0));
    // The planes are given by normal and point: x = 1, y = 2 and y + z = 3, which leaves z = 1.
    const Plane z(Vector3(0, 1, 1), Vector3(0, 0, 3));
    EXPECT_TRUE(Near(Math::Intersection3Planes(x, y, z), {1, 2, 1}, 1e-5f));
}

class NearPlaneTest : public engine::testing::EngineTest {};

TEST_F(NearPlaneTest, CornersInRightBottomRightTopLeftTopLeftBottomOrder) {
    auto* lens = GameObject::Create("Camera")->AddComponent<Camera>();
    lens->fieldOfView = 90;
    lens->SetAspect(2);
    lens->nearClipPlane = 1;
    lens->transform()->SetPosition({0, 0, 5});
    Vector3 corners[4];
    Math::GetNearPlanePoints(*lens, corners);
    // Half the height is tan(45 degrees) x 1 = 1, half the width is that times the aspect of 2,
    // and the plane lies at z = 5 + 1.
    EXPECT_TRUE(Near(corners[0], {2, -1, 6}, 1e-4f));
    EXPECT_TRUE(Near(corners[1], {2, 1, 6}, 1e-4f));
    EXPECT_TRUE(Near(corners[2], {-2, 1, 6}, 1e-4f));
    EXPECT_TRUE(Near(corners[3], {-2, -1, 6}, 1e-4f));
}

}  // namespace
