/*
 * Checks how the hero's water sensor drives the underwater look. Each test lays a thin trigger
 * slab as water, places a bare body with the sensor and moves the camera. Stepping the world then
 * lets the height reported by the sensor meet the camera's own height. The look should switch on
 * only when the camera is below a surface that the sensor still reports.
 */
#include "hero/player_surface_sensor.h"

#include "camera/underwater_effect.h"
#include "tests/core/quality_fixture.h"

#include "platform/physics.h"

#include <gtest/gtest.h>

using namespace engine;
using Game::GlobalComponent::UnderwaterEffect;

namespace {

// The hero's sensor tells the underwater look the surface of the water it is in or above.
class PlayerSurfaceSensorTest : public core_testing::QualityTest {
protected:
    void SetUp() override {
        QualityTest::SetUp();
        MakeCamera();
        effect = Add<UnderwaterEffect>("UnderwaterEffect");
        effect->gameObject()->SetActive(true);
    }
    // The slab is 0.2 thick and centred on the given height, so its top lies 0.1 higher: Water(0)
    // ends at 0.1.
    GameObject* Water(float surface) {
        GameObject* water = GameObject::Create("Water");
        water->SetLayer(LayerMask::NameToLayer("Water"));
        water->transform()->SetPosition({0, surface, 0});
        auto* box = water->AddComponent<BoxCollider>();
        box->SetSize({20, 0.2f, 20});
        box->SetIsTrigger(true);
        return water;
    }
    PlayerSurfaceSensor* Sensor(float y) {
        GameObject* body = GameObject::Create("Hero");
        body->transform()->SetPosition({0, y, 0});
        auto* sensor = body->AddComponent<PlayerSurfaceSensor>();
        sensor->SurfaceLayerMask = LayerMask::GetMask({"Water"});
        return sensor;
    }

    UnderwaterEffect* effect = nullptr;
};

TEST_F(PlayerSurfaceSensorTest, WaterBelowTheHeroIsReportedToTheLook) {
    Water(0);
    Sensor(1);
    camera->transform()->SetPosition({0, -1, 0});
    Step(2);
    EXPECT_TRUE(effect->EffectEnabled());
}

TEST_F(PlayerSurfaceSensorTest, InTheWaterItsVolumeHeightIsReported) {
    GameObject* water = Water(2);
    PlayerSurfaceSensor* sensor = Sensor(1.5f);
    // The body has no collider of its own, so the trigger entry is delivered by hand.
    sensor->OnTriggerEnter(water->GetComponent<Collider>());
    camera->transform()->SetPosition({0, 1.5f, 0});
    Step(2);
    EXPECT_TRUE(sensor->InWater());
    EXPECT_TRUE(effect->EffectEnabled());
}

// The sensor keeps the height of the water it left; only water in or below the hero is reported.
TEST_F(PlayerSurfaceSensorTest, TheSurfaceOfWaterLeftBehindIsNotReported) {
    Water(0);
    PlayerSurfaceSensor* sensor = Sensor(1);
    camera->transform()->SetPosition({0, 5, 0});
    Step(2);
    // The slab reaches 10 from its centre, so at x = 100 there is no water below the hero.
    sensor->transform()->SetPosition({100, 1, 0});
    Step(1);
    EXPECT_FALSE(sensor->AboveWater());
    EXPECT_NEAR(sensor->CurrWaterSurfaceHeight(), 0.1f, 1e-4f) << "the top of the volume";
    // The camera goes under the remembered 0.1 only now; a sensor still reporting that height
    // would switch the look on.
    camera->transform()->SetPosition({0, -1, 0});
    Step(2);
    EXPECT_FALSE(effect->EffectEnabled());
}

}  // namespace
