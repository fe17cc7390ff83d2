/*
 * Fills UniversalReward objects by hand, calls GiveReward, and reads the outcome back from the
 * places it pays into: the player's money and gems, the ammunition reserve, the shop's stored
 * items and the faction relations. The lines queued in the in-game log are checked beside them,
 * since the text and the sum paid can differ. IsHaveReward is asked before paying, to show that it
 * agrees with what GiveReward then does. The log, the item catalogue and the item helper come from
 * the base fixture.
 */
#include "quests/universal_reward.h"

#include "reward_world.h"

#include "combat/ammo_manager.h"
#include "combat/joint_ammo_container.h"
#include "combat/ranged_weapon.h"
#include "hero/factions_manager.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "progression/game_item_ammo.h"
#include "progression/game_item_weapon.h"
#include "progression/level_manager.h"

#include <gtest/gtest.h>

using namespace engine;
using Game::Character::PlayerInfoManager;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::FactionsManager;
using Game::GlobalComponent::Qwest::UniversalReward;
using Game::Shop::ShopManager;
using Game::Weapons::AmmoTypes;

namespace {

// Adds levels, a hero and a player manager to the base world. The base set-up has to run first,
// because these objects are created in that world.
class RewardTest : public reward_testing::RewardWorld {
protected:
    void SetUp() override {
        RewardWorld::SetUp();
        GameObject::Create("Levels")->AddComponent<Game::Character::Stats::LevelManager>();
        hero = GameObject::Create("Hero")->AddComponent<Game::Character::CharacterController::Player>();
        GameObject::Create("Players")->AddComponent<Game::Character::CharacterController::PlayerManager>();
    }

    // Not owned here: the component belongs to its game object. Tests switch its IsTransformer
    // flag to change how a reward is worded.
    Game::Character::CharacterController::Player* hero = nullptr;
};

// Each case pays one reward and compares its log line with the balances. The robot form changes
// only the wording: 1000 is still paid as money though the line reads as experience.
TEST_F(RewardTest, MoneyAndGemsArePaidAndLoggedWithTheVipBonusInTheirText) {
    struct Case {
        const char* name;
        int amount;
        bool inGems;
        int vip;
        bool transformer;
        std::string logged;
        int money;
        int gems;
    };
    // For 333 at VIP 1 the bonus is 33.3, which the text shows in full, while the balance drops
    // the fraction of 366.3 and holds 366. For gems the text shows + 100 but the balance stays at
    // 500.
    const Case cases[] = {
        {"money", 1000, false, 0, false, "1000 money", 1000, 0},
        // The multiplier of money is 10 % per VIP level, and the value applies it itself.
        {"money at VIP 2", 1000, false, 2, false, "1000 + 200 money", 1200, 0},
        {"gems take no bonus but show it", 500, true, 2, false, "+500 + 100 Gems", 0, 500},
        {"a bonus with a fraction reads shortest", 333, false, 1, false, "333 + 33.3 money", 366, 0},
        {"the robot form reads it as experience", 1000, false, 0, true, "+1000 EXP", 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both balances start at zero in each case, so the expected figures are what this one
        // reward paid.
        PlayerInfoManager::SetMoney(0);
        PlayerInfoManager::SetGems(0);
        PlayerInfoManager::SetVipLevel(c.vip);
        hero->IsTransformer = c.transformer;
        // The queue is not emptied between cases, so the test counts from here and takes the last
        // line as its own.
        const std::size_t before = log->Queued().size();
        UniversalReward reward;
        reward.MoneyReward = c.amount;
        reward.RewardInGems = c.inGems;
        EXPECT_TRUE(reward.IsHaveReward());
        reward.GiveReward();
        ASSERT_EQ(log->Queued().size(), before + 1);
        EXPECT_EQ(log->Queued().back()->text, c.logged);
        EXPECT_EQ(PlayerInfoManager::Money(), c.money);
        EXPECT_EQ(PlayerInfoManager::Gems(), c.gems);
    }
}

// The same reward is given twice, so paying must not use it up. Logged gathers lines over the
// whole test, which is why the first "+50 EXP" is still there at the end. At VIP 1 the bonus shown
// is 10 on 50, or 20 %, twice the rate of money.
TEST_F(RewardTest, ExperienceIsLoggedOnceAndTwiceInTheRobotForm) {
    UniversalReward reward;
    reward.ExperienceReward = 50;
    reward.GiveReward();
    EXPECT_EQ(Logged(), std::vector<std::string>{"+50 EXP"});
    hero->IsTransformer = true;
    PlayerInfoManager::SetVipLevel(1);
    reward.GiveReward();
    EXPECT_EQ(Logged(), (std::vector<std::string>{"+50 EXP", "+50 + 10 EXP", "+50 + 10 EXP"}));
}

// The pack is found through a chain: item 108 holds the gun, the gun's AmmoType is mm9, and the
// ammunition item of that type gives PerStackAmount, here 30. Break one link and there is nothing
// to look the pack up by.
TEST_F(RewardTest, AnOwnedWeaponGivesAnAmmunitionPackAndANewItemIsGiven) {
    auto* ammo = GameObject::Create("Ammo")->AddComponent<Game::Weapons::AmmoManager>();
    auto* pistolAmmo = MakeItem<Game::Items::GameItemAmmo>(101, "9mm");
    pistolAmmo->AmmoType = AmmoTypes::mm9;
    pistolAmmo->ShopVariables.PerStackAmount = 30;
    GameObject* gunTemplate = GameObject::Create("Glock");
    // Switched off before the weapon is added, because the gun serves as the item's template and
    // not as a weapon in the scene.
    gunTemplate->SetActive(false);
    auto* gun = gunTemplate->AddComponent<Game::Weapons::RangedWeapon>();
    gun->AmmoType = AmmoTypes::mm9;
    auto* glock = MakeItem<Game::Items::GameItemWeapon>(108, "Glock");
    glock->Weapon = gun;
    auto* jacket = MakeItem(300, "Jacket");
    catalogue->Init();
    GameObject::Create("Shop")->AddComponent<ShopManager>();
    // A stored value of 1 is what makes the Glock count as owned before the reward is given.
    ShopManager::SetBIValue(108, 1);
    // Read beforehand so that the test checks the gain of 30, whatever the container starts with.
    const int reserve = ammo->GetContainer(AmmoTypes::mm9)->AmmoCount();

    UniversalReward owned;
    owned.ItemRewardID = 108;
    EXPECT_TRUE(owned.IsHaveReward());
    owned.GiveReward();
    EXPECT_EQ(ammo->GetContainer(AmmoTypes::mm9)->AmmoCount(), reserve + 30);
    EXPECT_EQ(ShopManager::GetBIValue(108, false), 1) << "no second copy";

    UniversalReward fresh;
    fresh.ItemRewardID = 300;
    fresh.GiveReward();
    EXPECT_TRUE(ShopManager::BoughtAlredy(jacket));
    // The line for the pack carries the weapon's name, not "9mm", so it reads the same as if the
    // gun itself had been given.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"Glock", "Jacket"}));
}

TEST_F(RewardTest, RelationsChangeAndAreStoredWithoutALogLine) {
    auto* factions = GameObject::Create("Factions")->AddComponent<FactionsManager>();
    // Starting values are read, not assumed, because the rewards are signed changes added to them:
    // -10 for the police, +5 for the gang.
    const float police = factions->GetPlayerRelationsValue(Faction::Police);
    const float gang = factions->GetPlayerRelationsValue(Faction::Gang);
    UniversalReward reward;
    reward.RelationRewards = {{Faction::Police, -10}, {Faction::Gang, 5}};
    EXPECT_TRUE(reward.IsHaveReward());
    reward.GiveReward();
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), police - 10);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Gang), gang + 5);
    EXPECT_TRUE(Logged().empty());
    Destroy(factions->gameObject());
    // A frame passes so that the old manager is gone before the next one wakes; the value read
    // below can then come only from storage.
    Step();
    auto* reread = GameObject::Create("Factions2")->AddComponent<FactionsManager>();
    EXPECT_FLOAT_EQ(reread->GetPlayerRelationsValue(Faction::Gang), gang + 5) << "stored";
}

TEST_F(RewardTest, NothingToPayPaysNothing) {
    catalogue->Init();
    const struct {
        const char* name;
        UniversalReward reward;
    } cases[] = {
        {"all zero", {}},
        {"amounts below 1", {-5, -100, false, 0, {}}},
        {"an item the catalogue lacks", {0, 0, false, 999, {}}},
    };
    // A balance other than zero lets a negative amount show up as well: paying -100 would change
    // the 10.
    PlayerInfoManager::SetMoney(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.reward.IsHaveReward());
        // Called even though IsHaveReward said no, so GiveReward has to hold back by itself and
        // not count on its caller.
        c.reward.GiveReward();
        EXPECT_TRUE(Logged().empty());
        EXPECT_EQ(PlayerInfoManager::Money(), 10);
    }
}

}  // namespace
