// A hero switch while driving, or in the transformer's car form, first brings the hero back on foot.
#include "car_with_hero_fixture.h"
#include "hero/transformer.h"

#include <gtest/gtest.h>

using namespace hero_test;

namespace {

class HeroSwitchInACar : public CarWithHero {};

TEST_F(HeroSwitchInACar, ASwitchWhileDrivingTakesTheHeroOutOfTheCarAtOnce) {
    Seat();
    ASSERT_TRUE(interactions->inVehicle);
    ASSERT_NE(heroObject->transform()->parent(), nullptr);
    manager->SwitchPlayer(runtime.LoadTemplate("Heroes/PlayerCaptain"));
    EXPECT_FALSE(interactions->inVehicle);
    const Player* captain = manager->Player.Get();
    ASSERT_NE(captain, nullptr);
    EXPECT_EQ(captain->gameObject()->name(), "PlayerCaptain(Clone)");
    EXPECT_EQ(captain->transform()->parent(), nullptr) << "not seated in the car";
    EXPECT_LT(FlatDistance(captain->transform()->position(), car->transform()->position()), 4) << "beside the car";
    Step(5);
    EXPECT_TRUE(captain->gameObject()->activeInHierarchy());
    EXPECT_FALSE(interactions->inVehicle);
}

TEST_F(HeroSwitchInACar, ASwitchInTheCarFormFirstRestoresTheRobot) {
    auto* transformer = heroObject->AddComponent<Transformer>();
    transformer->currentForm = TransformerForm::Car;
    manager->SwitchPlayer(runtime.LoadTemplate("Heroes/PlayerCaptain"));
    // The old body goes at the end of the frame: its form can still be read.
    EXPECT_EQ(transformer->currentForm, TransformerForm::Robot);
}

}  // namespace
