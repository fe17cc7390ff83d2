#include "combat/driver_status.h"
#include "core/pool_manager.h"
#include "hero/car_with_hero_fixture.h"
#include "hero/player_die_manager.h"

#include <gtest/gtest.h>

using namespace hero_test;
using Game::GlobalComponent::PoolManager;

namespace {

class DriverStatusTest : public CarWithHero {
protected:
    GameObject* Status() const { return hero->initiatedDriverStatusGO.Get(); }
};

// A status taken with a delay takes no hits for that long, then it does.
TEST_F(DriverStatusTest, ADelayedStatusWakesAfterItsDelay) {
    hero->ProceedDriverStatus(car, true, 0.5f);
    ASSERT_NE(Status(), nullptr);
    EXPECT_EQ(car->CurrentDriver.Get(), hero->InitiatedDriverStatus.Get());
    Step(20);
    EXPECT_FALSE(Status()->activeSelf()) << "0.4 s";
    Step(10);
    EXPECT_TRUE(Status()->activeSelf()) << "0.6 s";
}

// Out before the delay ran out and in again with a new delay: the first entry's switch-on is
// gone with it, so the new status keeps its own delay.
TEST_F(DriverStatusTest, AnEarlierDelayNeverWakesALaterStatus) {
    hero->ProceedDriverStatus(car, true, 2);
    Step(25);
    hero->ProceedDriverStatus(car, false, 0);
    EXPECT_EQ(hero->InitiatedDriverStatus.Get(), nullptr);
    Step(25);
    hero->ProceedDriverStatus(car, true, 2);
    Step(60);
    ASSERT_NE(Status(), nullptr);
    EXPECT_FALSE(Status()->activeSelf()) << "2.2 s after the first entry, 1.2 s after this one";
    Step(45);
    EXPECT_TRUE(Status()->activeSelf());
}

// Given back, the status is forgotten with both references: whoever takes the pooled copy next
// is not healed with the hero.
TEST_F(DriverStatusTest, AStatusGivenBackIsForgottenWhole) {
    hero->ProceedDriverStatus(car, true, 0);
    GameObject* status = Status();
    ASSERT_NE(status, nullptr);
    hero->ProceedDriverStatus(car, false, 0);
    EXPECT_EQ(hero->InitiatedDriverStatus.Get(), nullptr);
    EXPECT_EQ(hero->initiatedDriverStatusGO.Get(), nullptr);
    GameObject* reused = PoolManager::Instance().GetFromPool(hero->DriverStatusPrefab.Get());
    ASSERT_EQ(reused, status) << "the pool hands out the same copy";
    auto* other = reused->GetComponent<Game::Enemy::DriverStatus>();
    other->Health.Setup(40, 100);
    hero->AddHealth(30);
    EXPECT_EQ(other->Health.Current, 40);
}

// The hero's death on foot: a ragdoll that stays down, announced once to the death manager, with
// no died event and the hero kept out of every pool. The reset input's resurrection of a living
// hero still fills health and stamina.
TEST_F(DriverStatusTest, TheHerosDeathOnFootAndTheResurrection) {
    auto* deaths = GameObject::Create("Deaths")->AddComponent<Game::Character::CharacterController::PlayerDieManager>();
    // A slow fade keeps the death manager's resurrection back while the test looks at the dead hero.
    deaths->Links.BlackScreen = GameObject::Create("BlackScreen")->AddComponent<Image>();
    deaths->BlackScreenLevel = 1;
    deaths->FadeSpeed = 0.001f;
    int announced = 0, diedEvents = 0;
    deaths->PlayerDiedEvent.Subscribe([&](float) { ++announced; });
    hero->DiedEvent.Subscribe([&] { ++diedEvents; });
    hero->OnHit(DamageType::Instant, nullptr, 100000, Vector3::zero, Vector3::zero, 0);
    EXPECT_TRUE(hero->Dead);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(deaths->dieInCar);
    EXPECT_EQ(diedEvents, 0);
    ASSERT_NE(hero->CurrentRagdoll(), nullptr);
    EXPECT_EQ(PoolManager::Instance().PrefabOf(heroObject), nullptr);
    hero->Resurrect();
    EXPECT_FALSE(hero->Dead);
    EXPECT_EQ(hero->CurrentRagdoll(), nullptr);
    EXPECT_TRUE(heroObject->activeSelf());

    hero->Health.Current = 10;
    hero->stats.stamina.Current = 5;
    hero->Resurrect();
    EXPECT_EQ(hero->Health.Current, hero->Health.Max);
    EXPECT_EQ(hero->stats.stamina.Current, hero->stats.stamina.Max);
}

}  // namespace
