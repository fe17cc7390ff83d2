/*
 * Checks the life of a pickup from drop to return: the manager places pooled copies of its
 * templates, and a copy leaves the world by being taken, by being returned, by the cap on placed
 * pickups or by its sector going inactive. Tests drop something at a chosen point, find the copy
 * again by that exact position, act on it and then compare its active state with the manager's
 * counts and its record of what was taken. The later tests cover what a pickup gives the hero, who
 * may touch it, how it spins and how the shipped templates are built.
 */
#include "hero/hero_fixture.h"

#include "combat/bullets_pickup.h"
#include "combat/energy_pickup.h"
#include "combat/health_pickup.h"
#include "combat/money_pickup.h"
#include "combat/pick_up.h"
#include "combat/pick_up_manager.h"
#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "platform/render.h"
#include "vehicles/vehicle_status.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace hero_test;
using Game::GlobalComponent::PoolManager;
using Game::PickUps::EnergyPickup;
using Game::PickUps::HealthPickup;
using Game::PickUps::MoneyPickup;
using Game::PickUps::PickUp;
using Game::PickUps::PickUpManager;
using Game::Vehicle::VehicleStatus;
using Game::Weapons::AmmoTypes;
using Pack = PickUpManager::HealthPackType;

namespace {

// The scene's pickup manager with the money, 9 mm, small pack and energy templates, and a hero.
class PickUpTest : public HeroWorld {
protected:
    PickUpTest() {
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        // The onlooker helper supplies the player. The collider is added for the touch test, which
        // passes it to the pickup as the thing that touched it.
        hero = MakeOnlooker({0, 0, 0})->Player.Get();
        hero->gameObject()->AddComponent<CapsuleCollider>();
        manager = MakeManager({"PickUps/Money", "PickUps/Bullets_mm9", "PickUps/HealthPack_Small", "PickUps/Energy"});
    }

    PickUpManager* MakeManager(const std::vector<std::string>& templates) {
        GameObject* object = GameObject::Create("PickUpManager");
        // The object is inactive while the component is added and its list filled, so the manager
        // first becomes active with all its templates in place.
        object->SetActive(false);
        auto* made = object->AddComponent<PickUpManager>();
        // The manager holds the PickUp component of the template, not its game object.
        for (const std::string& path : templates) made->Pickups.emplace_back(runtime.LoadTemplate(path)->GetComponent<PickUp>());
        object->SetActive(true);
        return made;
    }

    // The pickup placed last at `at`.
    template <class T = PickUp>
    T* Placed(Vector3 at) const {
        T* found = nullptr;
        for (PickUp* pickup : FindObjectsOfType<PickUp>()) {
            // The position has to match exactly, so tests search with the same numbers they
            // dropped at. Inactive copies are passed over, so a pickup back in its pool is not
            // found. A later match replaces an earlier one, and a match of another type than T
            // gives null.
            if (pickup->gameObject()->activeInHierarchy() && pickup->transform()->position() == at) found = dynamic_cast<T*>(pickup);
        }
        return found;
    }

    PoolManager* pools = nullptr;
    Player* hero = nullptr;
    PickUpManager* manager = nullptr;
};

TEST_F(PickUpTest, TheTwentyFirstDropSendsTheOldestBackAsTaken) {
    // The drops stand at x = 0 to 19, so the oldest is the one at the origin and the second oldest
    // the one at x = 1.
    for (int i = 0; i < PickUpManager::MaxPlacedPickups; ++i) manager->GenerateMoneyOnPoint({static_cast<float>(i), 0, 0});
    EXPECT_EQ(manager->PlacedCount(), 20);
    PickUp* oldest = Placed({0, 0, 0});
    ASSERT_NE(oldest, nullptr);
    EXPECT_FALSE(manager->PickupWasTaked(oldest));

    // Drop 21 uses a point off that row, so no search by position can confuse it with the first
    // twenty.
    manager->GenerateMoneyOnPoint({0, 0, 5});
    EXPECT_EQ(manager->PlacedCount(), 20);
    EXPECT_FALSE(oldest->gameObject()->activeSelf()) << "back in its pool";
    // A pickup pushed out by the cap is recorded as taken although nobody touched it.
    EXPECT_TRUE(manager->PickupWasTaked(oldest));
    EXPECT_NE(Placed({1, 0, 0}), nullptr) << "the second oldest stays";
    // The total counts drops and does not fall when one is pushed out: 21 dropped, 20 placed.
    EXPECT_EQ(manager->DroppedTotal(), 21);
}

TEST_F(PickUpTest, ATakenPickupIsTakenUntilItIsPlacedAgain) {
    manager->GenerateMoneyOnPoint({1, 0, 1});
    auto* money = Placed<MoneyPickup>({1, 0, 1});
    ASSERT_NE(money, nullptr);
    money->TakePickUp();
    EXPECT_TRUE(manager->PickupWasTaked(money));
    EXPECT_FALSE(money->gameObject()->activeSelf());
    EXPECT_EQ(manager->PlacedCount(), 0);
    EXPECT_EQ(manager->TakenTotal(), 1);
    // The amount is drawn from a range, so the test checks its limits and not a figure.
    EXPECT_GE(manager->MoneyTaken(), PickUpManager::MinMoney);
    EXPECT_LE(manager->MoneyTaken(), PickUpManager::MaxMoney);

    manager->GenerateMoneyOnPoint({2, 0, 2});
    // The same object comes back for the second drop, so placing it must clear the taken mark left
    // by the first. Otherwise the new pickup would count as taken while still lying there.
    EXPECT_EQ(Placed({2, 0, 2}), money) << "the pool gives the same copy";
    EXPECT_FALSE(manager->PickupWasTaked(money));
}

// A pickup that went back to its pool untaken is no longer counted against the cap, so the cap
// never sends back a copy the pool has given out again.
TEST_F(PickUpTest, APickupReturnedUntakenLeavesTheCount) {
    manager->GenerateMoneyOnPoint({1, 0, 1});
    // Returns the copy without giving anything to the hero, unlike TakePickUp.
    Placed({1, 0, 1})->ReturnPickup();
    EXPECT_EQ(manager->PlacedCount(), 0);
    EXPECT_FALSE(manager->PickupWasTaked(Placed({1, 0, 1})));
}

TEST_F(PickUpTest, AMissingTemplateIsAnErrorNamingTheKind) {
    // This manager knows the 9 mm template and nothing else, so the other kinds must fail on it.
    // The Medium case runs on the full manager instead: owning a small pack must not stand in for
    // a missing medium one.
    PickUpManager* bare = MakeManager({"PickUps/Bullets_mm9"});
    const struct {
        const char* message;
        std::function<void()> drop;
    } cases[] = {
        {"Pickup Money not assigned!", [&] { bare->GenerateMoneyOnPoint(Vector3::zero); }},
        {"Pickup bullets for weapon cal12 not assigned!", [&] { bare->GenerateBulletsOnPoint(Vector3::zero, AmmoTypes::cal12); }},
        {"Pickup for Helathpack type of Large not assigned!", [&] { bare->GenerateHealthPackOnPoint(Vector3::zero, Pack::Large); }},
        {"Pickup for Helathpack type of Medium not assigned!", [&] { manager->GenerateHealthPackOnPoint(Vector3::zero, Pack::Medium); }},
        {"Energy prefab not assigned!", [&] { bare->GenerateEnergyOnPoint(Vector3::zero); }},
    };
    for (const auto& c : cases) {
        try {
            c.drop();
            // Reached when the drop did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::runtime_error& error) {
            // The whole text is compared, so the spelling in the table has to stay the same as in
            // the manager.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // A failed drop must leave nothing in the count, and the manager must still work afterwards,
    // as the 9 mm drop shows.
    EXPECT_EQ(bare->PlacedCount(), 0);
    bare->GenerateBulletsOnPoint({3, 0, 3}, AmmoTypes::mm9);
    EXPECT_NE(Placed<Game::PickUps::BulletsPickup>({3, 0, 3}), nullptr);
}

TEST_F(PickUpTest, AHealthPackIsRefusedAtFullHealthAndHealsAShareOfTheMaximum) {
    manager->GenerateHealthPackOnPoint({1, 0, 1}, Pack::Small);
    auto* pack = Placed<HealthPickup>({1, 0, 1});
    ASSERT_NE(pack, nullptr);
    // Current and maximum are both 100, so there is nothing to heal and the pack has to refuse.
    hero->Health.Setup(100, 100);
    pack->TakePickUp();
    EXPECT_TRUE(pack->gameObject()->activeSelf()) << "it stays for later";
    EXPECT_FALSE(manager->PickupWasTaked(pack));
    EXPECT_FLOAT_EQ(hero->Health.Current, 100);

    // The same pack is tried again, which shows that the refusal did not use it up: 50 + 0.2 × 100
    // = 70.
    hero->Health.Current = 50;
    pack->TakePickUp();
    EXPECT_FLOAT_EQ(hero->Health.Current, 70) << "a small pack: 0.2 of 100";
    EXPECT_TRUE(manager->PickupWasTaked(pack));
    EXPECT_FALSE(pack->gameObject()->activeSelf());
}

TEST_F(PickUpTest, EnergyFillsTheHerosStaminaWithinItsLimit) {
    // Stamina starts at 50 of 100. The first pack brings 35, giving 85; the second would give 120
    // and is cut to 100.
    hero->stats.stamina.Setup(50, 100);
    manager->GenerateEnergyOnPoint({1, 0, 1});
    Placed<EnergyPickup>({1, 0, 1})->TakePickUp();
    EXPECT_FLOAT_EQ(hero->stats.stamina.Current, 85);
    manager->GenerateEnergyOnPoint({2, 0, 2});
    Placed<EnergyPickup>({2, 0, 2})->TakePickUp();
    EXPECT_FLOAT_EQ(hero->stats.stamina.Current, 100);
}

TEST_F(PickUpTest, TheHeroOrTheHerosCarTakesItByTouchOthersDoNot) {
    // Builds a car with its status on the root and its collider on a child, and returns the
    // collider. The pickup therefore has to find the car's faction from a part below it.
    const auto vehicle = [](const char* name, Faction faction) {
        GameObject* car = GameObject::Create(name);
        car->AddComponent<VehicleStatus>()->Faction = faction;
        return GameObject::Create("Body", car->transform())->AddComponent<BoxCollider>();
    };
    GameObject* passer = GameObject::Create("Passer");
    // The passer-by carries a HitEntity, so being a living target is not enough to take a pickup.
    passer->AddComponent<HitEntity>();
    const struct {
        const char* what;
        Collider* toucher;
        bool taken;
    } cases[] = {
        {"a passer-by", passer->AddComponent<SphereCollider>(), false},
        {"a police car", vehicle("PoliceCar", Faction::Police), false},
        {"the hero", hero->GetComponent<Collider>(), true},
        {"the hero's car", vehicle("HerosCar", Faction::Player), true},
    };
    for (const auto& c : cases) {
        manager->GenerateMoneyOnPoint({4, 0, 4});
        PickUp* money = Placed({4, 0, 4});
        // The touch is delivered by a direct call, so the result depends on the collider passed in
        // and not on where the objects stand.
        money->OnTriggerEnter(c.toucher);
        EXPECT_EQ(manager->PickupWasTaked(money), c.taken) << c.what;
        EXPECT_EQ(money->gameObject()->activeSelf(), !c.taken) << c.what;
        // An untaken pickup is sent back, or it would still lie at this point when the next case
        // searches there.
        if (!c.taken) money->ReturnPickup();
    }
}

TEST_F(PickUpTest, ItSpinsADegreeAFrameAboutTheWorldsUp) {
    manager->GenerateMoneyOnPoint({1, 0, 1});
    PickUp* money = Placed({1, 0, 1});
    ASSERT_TRUE(money->RotateCenter);
    // The turn is counted in frames: 30 steps give 30 degrees.
    Step(30);
    EXPECT_NEAR(money->RotateCenter->transform()->eulerAngles().y, 30, 0.01f);
}

// A pickup left in a sector that went inactive is gone at its next check, within 2 s.
TEST_F(PickUpTest, APickupOutsideTheActiveSectorsGoesBackWithinTwoSeconds) {
    GameObject* camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    GameObject::Create("Sectors")->AddComponent<Game::GlobalComponent::SectorManager>();
    // One step lets the sector manager run before anything is dropped.
    Step();
    manager->GenerateMoneyOnPoint({10, 0, 10});
    manager->GenerateMoneyOnPoint({-450, 0, 450});
    // Both pointers are fetched while the pickups are active, since Placed no longer finds the far
    // one after it has gone back.
    PickUp* near = Placed({10, 0, 10});
    PickUp* far = Placed({-450, 0, 450});
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    // At 0.02 s a step this is 2.02 s, just past the interval between two checks.
    Step(101);
    EXPECT_TRUE(near->gameObject()->activeSelf());
    EXPECT_FALSE(far->gameObject()->activeSelf());
    // Leaving with its sector lowers the placed count but sets no taken mark, unlike being pushed
    // out by the cap.
    EXPECT_FALSE(manager->PickupWasTaked(far)) << "gone, not taken";
    EXPECT_EQ(manager->PlacedCount(), 1);
}

// Every pickup template is a trigger of its kind with a spinning part.
TEST_F(PickUpTest, EachTemplateIsATriggerOfItsKind) {
    // The order of the rows matters. Bullet rows must follow the values of AmmoTypes and health
    // packs the values of HealthPackType, because the loop numbers them as it meets them; a new
    // row goes where its enum value stands.
    const struct {
        const char* path;
        PickUpManager::PickupType kind;
    } cases[] = {
        {"PickUps/Money", PickUpManager::PickupType::Money},
        {"PickUps/Bullets_mm9", PickUpManager::PickupType::Bullets},
        {"PickUps/Bullets_Magnum357", PickUpManager::PickupType::Bullets},
        {"PickUps/Bullets_NATO556mm", PickUpManager::PickupType::Bullets},
        {"PickUps/Bullets_mm762", PickUpManager::PickupType::Bullets},
        {"PickUps/Bullets_cal12", PickUpManager::PickupType::Bullets},
        {"PickUps/Bullets_Rocket", PickUpManager::PickupType::Bullets},
        {"PickUps/Bullets_HomingRocket", PickUpManager::PickupType::Bullets},
        {"PickUps/Bullets_Grenade", PickUpManager::PickupType::Bullets},
        {"PickUps/Bullets_Battery", PickUpManager::PickupType::Bullets},
        {"PickUps/Bullets_HVBattery", PickUpManager::PickupType::Bullets},
        {"PickUps/HealthPack_Small", PickUpManager::PickupType::HealthPack},
        {"PickUps/HealthPack_Medium", PickUpManager::PickupType::HealthPack},
        {"PickUps/HealthPack_Large", PickUpManager::PickupType::HealthPack},
        {"PickUps/Energy", PickUpManager::PickupType::EnegryPack},
    };
    // The next enum value expected of each kind. The fifth bullet row, cal12, must therefore have
    // the value 4, and the large pack the value 2.
    int bulletType = 0;
    int packType = 0;
    for (const auto& c : cases) {
        GameObject* made = runtime.LoadTemplate(c.path);
        ASSERT_NE(made, nullptr) << c.path;
        const auto* pickup = made->GetComponent<PickUp>();
        ASSERT_NE(pickup, nullptr) << c.path;
        ASSERT_TRUE(pickup->RotateCenter) << c.path;
        // The spinning part must be an object of its own and not the template's root, which
        // carries the trigger.
        EXPECT_NE(pickup->RotateCenter.Get(), made) << c.path;
        const auto* trigger = made->GetComponent<Collider>();
        ASSERT_NE(trigger, nullptr) << c.path;
        EXPECT_TRUE(trigger->isTrigger()) << c.path;
        switch (c.kind) {
        case PickUpManager::PickupType::Money: EXPECT_NE(made->GetComponent<MoneyPickup>(), nullptr) << c.path; break;
        case PickUpManager::PickupType::Bullets:
            ASSERT_NE(made->GetComponent<Game::PickUps::BulletsPickup>(), nullptr) << c.path;
            EXPECT_EQ(static_cast<int>(made->GetComponent<Game::PickUps::BulletsPickup>()->BulletType), bulletType++) << c.path;
            break;
        case PickUpManager::PickupType::HealthPack:
            ASSERT_NE(made->GetComponent<HealthPickup>(), nullptr) << c.path;
            EXPECT_EQ(static_cast<int>(made->GetComponent<HealthPickup>()->HealthPackType), packType++) << c.path;
            break;
        // The energy pack is the one kind left for this branch.
        default: EXPECT_NE(made->GetComponent<EnergyPickup>(), nullptr) << c.path; break;
        }
    }
}

}  // namespace
