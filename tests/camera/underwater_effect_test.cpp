/*
 * Checks the look that sets in when the camera is below a reported water surface: fog and camera
 * background take the water colour, and surfacing gives back the earlier fog colour and the
 * skybox. SetDepth reports the height of the surface, and the next frame compares it with the
 * camera's height. A report lasts until the camera rises above it, after which a new one is needed
 * before the look can return. The fixture brings up the camera and an active effect, and ExpectOn
 * and ExpectOff describe the two states.
 */
#include "camera/underwater_effect.h"

#include "tests/core/quality_fixture.h"

#include <gtest/gtest.h>

using namespace engine;
using Game::GlobalComponent::UnderwaterEffect;

namespace {

const Color kWater{0.05f, 0.25f, 0.3f, 1};
const Color kAir{0.7f, 0.75f, 0.8f, 1};

// Exact comparison is enough, as the colours are expected to come through unchanged.
bool Same(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

class UnderwaterEffectTest : public core_testing::QualityTest {
protected:
    void SetUp() override {
        QualityTest::SetUp();
        // Set before the effect exists, so this is the colour it finds and the one ExpectOff wants
        // back.
        RenderSettings::SetFogColor(kAir);
        MakeCamera();
        effect = Add<UnderwaterEffect>("UnderwaterEffect");
        effect->FogColor = kWater;
        effect->FogStartDistance = 40;
        // Activated after its fields are filled in, so the water colour and distance are in place
        // by then.
        effect->gameObject()->SetActive(true);
        Step(1);
    }
    void CameraAt(float y) { camera->transform()->SetPosition({0, y, 0}); }
    void ExpectOn() {
        EXPECT_TRUE(effect->EffectEnabled());
        EXPECT_TRUE(RenderSettings::fog());
        EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 40.0f);
        // The fog begins at a quarter of its end distance: 40 / 4 = 10.
        EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 10.0f);
        EXPECT_TRUE(Same(RenderSettings::fogColor(), kWater));
        EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
        EXPECT_TRUE(Same(camera->backgroundColor, kWater));
    }
    // Holds for quality levels without fog. The test at level 7 checks the fog distances itself.
    void ExpectOff() {
        EXPECT_FALSE(effect->EffectEnabled());
        EXPECT_TRUE(Same(RenderSettings::fogColor(), kAir));
        EXPECT_FALSE(RenderSettings::fog()) << "level 6 has no fog";
        EXPECT_EQ(camera->clearFlags, CameraClearFlags::Skybox);
    }

    UnderwaterEffect* effect = nullptr;
};

TEST_F(UnderwaterEffectTest, TheLookNeedsTheSurfaceATenthAboveTheCamera) {
    struct Case {
        float camera;
        bool on;
    };
    // With the surface at 10 the camera must be below 9.9: 9.95 is too close, 9.8 is deep enough,
    // 10.5 is above the water.
    const Case cases[] = {{9.95f, false}, {9.8f, true}, {10.5f, false}};
    for (const Case& c : cases) {
        CameraAt(c.camera);
        // Reported again for each case, because a camera above the surface uses up the last
        // report.
        effect->SetDepth(10.0f);
        Step(1);
        EXPECT_EQ(effect->EffectEnabled(), c.on) << c.camera;
    }
}

TEST_F(UnderwaterEffectTest, UnderWaterTheFogAndBackgroundTakeTheWaterColourAndComeBackAtTheSurface) {
    CameraAt(8);
    effect->SetDepth(10);
    Step(1);
    ExpectOn();
    CameraAt(11);
    Step(1);
    ExpectOff();
}

TEST_F(UnderwaterEffectTest, AboveLevelSixTheSurfaceGivesBackTheQualityFog) {
    QualityManager::SetQualityLevel(7);
    // The quality fog ends at the far plane and starts at a quarter of it, so 400 gives 100 to 400
    // in place of the water's 10 to 40.
    QualityManager::SetFarClipPlane(400);
    CameraAt(8);
    effect->SetDepth(10);
    Step(1);
    CameraAt(11);
    Step(1);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 100.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 400.0f);
}

TEST_F(UnderwaterEffectTest, AfterSurfacingADiveStaysClearUntilTheSurfaceIsReportedAgain) {
    CameraAt(8);
    effect->SetDepth(10);
    Step(1);
    CameraAt(11);
    Step(1);
    CameraAt(8);
    // Back at a depth that had the look before, but the report was used up at 11, so three frames
    // change nothing.
    Step(3);
    EXPECT_FALSE(effect->EffectEnabled());
    effect->SetDepth(10);
    Step(1);
    EXPECT_TRUE(effect->EffectEnabled());
}

// Kept as it is: a sensor that stops reporting leaves the look on until the camera rises.
TEST_F(UnderwaterEffectTest, WithoutNewReportsTheLookStaysOnBelowTheLastSurface) {
    CameraAt(8);
    effect->SetDepth(10);
    Step(5);
    EXPECT_TRUE(effect->EffectEnabled());
}

TEST_F(UnderwaterEffectTest, TurningOffASecondTimeChangesNothing) {
    CameraAt(8);
    effect->SetDepth(10);
    Step(1);
    CameraAt(11);
    Step(1);
    const Color other{1, 0, 0, 1};
    // Values that neither state would set. If turning off ran again in the next frame, it would
    // replace them with the air colour and the skybox.
    RenderSettings::SetFogColor(other);
    camera->clearFlags = CameraClearFlags::Depth;
    Step(1);
    EXPECT_TRUE(Same(RenderSettings::fogColor(), other));
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::Depth);
}

TEST_F(UnderwaterEffectTest, TheLastEffectToWakeIsTheInstance) {
    EXPECT_EQ(UnderwaterEffect::Instance(), effect);
    auto* later = Add<UnderwaterEffect>("Later");
    // Waking the second effect replaces the instance, although the first one is still active.
    later->gameObject()->SetActive(true);
    EXPECT_EQ(UnderwaterEffect::Instance(), later);
}

}  // namespace
