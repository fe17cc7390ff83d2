#include "hero/character_sensor.h"

#include "hero/player_surface_sensor.h"
#include "hero_fixture.h"

using namespace hero_test;

namespace {

class CharacterSensorTest : public HeroWorld {
protected:
    CharacterSensorTest() : hero(HeroOnStreet(runtime)) {}

    GameObject* hero;
};

// The proximity trigger reaches 2 m round the hero; only the hero's own body is in the water.
TEST_F(CharacterSensorTest, WaterWithinReachOfTheHerosSensorIsNotWaterTheHeroIsIn) {
    const auto* sensor = hero->GetComponentInChildren<CharacterSensor>();
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->gameObject()->layer(), LayerMask::NameToLayer("HeroSensor"));
    const auto* surface = hero->GetComponent<PlayerSurfaceSensor>();
    ASSERT_NE(surface, nullptr);

    GameObject* sea = GameObject::Create("Sea");
    sea->SetLayer(LayerMask::NameToLayer("Water"));
    sea->transform()->SetPosition({6.5f, 0.5f, 0});
    auto* volume = sea->AddComponent<BoxCollider>();
    volume->SetSize({10, 2, 10});
    volume->SetIsTrigger(true);
    Step(10);
    EXPECT_FALSE(surface->InWater()) << "the sea begins 1.5 m from the hero";

    hero->transform()->SetPosition({5, 0, 0});
    Step(2);
    EXPECT_TRUE(surface->InWater());
}

}  // namespace
