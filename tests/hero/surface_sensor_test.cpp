#include "hero/surface_sensor.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class SurfaceSensorTest : public engine::testing::EngineTest {
protected:
    GameObject* Slab(const char* name, const char* layer, float top, bool trigger) {
        GameObject* slab = GameObject::Create(name);
        slab->SetLayer(LayerMask::NameToLayer(layer));
        slab->transform()->SetPosition({0.0f, top - 0.5f, 0.0f});
        auto* box = slab->AddComponent<BoxCollider>();
        box->SetSize({10.0f, 1.0f, 10.0f});
        box->SetIsTrigger(trigger);
        return slab;
    }

    SurfaceSensor* Sensor(float y) {
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetPosition({0.0f, y, 0.0f});
        auto* sensor = body->AddComponent<SurfaceSensor>();
        sensor->SurfaceLayerMask = LayerMask::GetMask({"Terrain", "Water"});
        return sensor;
    }
};

TEST_F(SurfaceSensorTest, GroundWithinTheRayIsSeenAndItsHeightKeptWhenLost) {
    GameObject* ground = Slab("Ground", "Terrain", 1.0f, false);
    SurfaceSensor* sensor = Sensor(2.5f);
    Step(1);
    EXPECT_TRUE(sensor->AboveGround());
    EXPECT_NEAR(sensor->CurrGroundSurfaceHeight(), 1.0f, 1e-4f);
    ground->SetActive(false);
    Step(1);
    EXPECT_FALSE(sensor->AboveGround());
    EXPECT_NEAR(sensor->CurrGroundSurfaceHeight(), 1.0f, 1e-4f);
}

TEST_F(SurfaceSensorTest, WaterBelowIsAboveWaterButNeverInsideIt) {
    Slab("Ground", "Terrain", -2.0f, false);
    GameObject* water = Slab("Water", "Water", 0.0f, true);
    SurfaceSensor* sensor = Sensor(1.0f);
    Step(1);
    EXPECT_TRUE(sensor->AboveWater());
    EXPECT_NEAR(sensor->CurrWaterSurfaceHeight(), 0.0f, 1e-4f);
    EXPECT_FALSE(sensor->InWater());

    // Entering the same volume twice counts once; leaving it once clears the count.
    Collider* volume = water->GetComponent<Collider>();
    sensor->OnTriggerEnter(volume);
    sensor->OnTriggerEnter(volume);
    Step(1);
    EXPECT_TRUE(sensor->InWater());
    EXPECT_FALSE(sensor->AboveWater());
    EXPECT_NEAR(sensor->CurrWaterSurfaceHeight(), -0.5f, 1e-4f) << "the volume's transform height";
    sensor->OnTriggerExit(volume);
    sensor->OnTriggerExit(volume);
    Step(1);
    EXPECT_FALSE(sensor->InWater());
}

}  // namespace
