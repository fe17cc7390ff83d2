/*
 * Checks the shop's counts of bought items, the stored loadout and the item catalogue. Tests
 * change the state through the static shop and profile calls, often restart the store and load
 * again, and then compare, so that a check sees what was stored and not what was left in memory.
 * The shop state is static and shared between tests, so the fixture loads and clears it before
 * each one. Items are built in code with only the fields that the shop rules need.
 */
#include "core/profile_fixture.h"

#include "platform/engine.h"
#include "progression/game_item.h"
#include "progression/items_manager.h"
#include "progression/loadout.h"
#include "progression/player_info_manager.h"
#include "progression/player_store_profile.h"
#include "progression/shop_manager.h"

#include <gtest/gtest.h>

using Game::Items::GameItem;
using Game::Shop::Loadout;
using Game::Shop::ShopManager;

namespace {

class ShopAndLoadoutTest : public core_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The counts and the loadout are static and outlive a test. Both calls come after the base
        // setup, so they work on this test's profile.
        ShopManager::LoadBI();
        PlayerStoreProfile::ClearLoadout();
    }

    // In these tests a maxAmount of 0 lets an item pile up and 1 makes it owned once. The gems
    // flag decides which currency's table holds its count.
    GameItem* MakeItem(int id, int maxAmount, int perStack, bool gems = false) {
        auto* item = engine::GameObject::Create("Item")->AddComponent<GameItem>();
        item->ID = id;
        item->ShopVariables.MaxAmount = maxAmount;
        item->ShopVariables.PerStackAmount = perStack;
        item->ShopVariables.gemPrice = gems;
        return item;
    }

    engine::Runtime runtime;
};

TEST_F(ShopAndLoadoutTest, BoughtCountsLiveInTheTableOfTheirCurrencyAndSurviveARestart) {
    ShopManager::SetBIValue(640, 1);
    ShopManager::SetBIValue(101, 90);
    GameItem* gemItem = MakeItem(7, 0, 3, true);
    ShopManager* shop = engine::GameObject::Create("Shop")->AddComponent<ShopManager>();
    // The grant stores a whole stack, so item 7 counts 3 in the gem table and still 0 in the money
    // table.
    shop->Give(gemItem, false);
    store->Restart();
    ShopManager::LoadBI();
    EXPECT_EQ(ShopManager::GetBIValue(101, false), 90);
    EXPECT_EQ(ShopManager::GetBIValue(640, false), 1);
    EXPECT_EQ(ShopManager::GetBIValue(7, true), 3);
    EXPECT_EQ(ShopManager::GetBIValue(7, false), 0);
    EXPECT_EQ(ShopManager::GetBIValue(999, false), 0);
    EXPECT_TRUE(ShopManager::BoughtAlredy(gemItem));
    EXPECT_FALSE(ShopManager::BoughtAlredy(MakeItem(7, 0, 1, false))) << "the same ID in the money table";
    EXPECT_FALSE(ShopManager::BoughtAlredy(nullptr));
}

TEST_F(ShopAndLoadoutTest, AGrantAddsAStackUnlessTheItemIsOwnedOnce) {
    ShopManager* shop = engine::GameObject::Create("Shop")->AddComponent<ShopManager>();
    GameItem* once = MakeItem(1, 1, 1);
    GameItem* stack = MakeItem(2, 0, 30);
    // Three grants of 30 make 90, while the item with a maximum of 1 stays at 1.
    for (int i = 0; i < 3; ++i) {
        shop->Give(once, true);
        shop->Give(stack, true);
    }
    EXPECT_EQ(ShopManager::GetBIValue(1, false), 1);
    EXPECT_EQ(ShopManager::GetBIValue(2, false), 90);
}

TEST_F(ShopAndLoadoutTest, AStackNeverReachesItsCap) {
    // The level check further down needs a player level, which this manager supplies as the
    // starting level 1.
    engine::GameObject::Create("Info")->AddComponent<Game::Character::PlayerInfoManager>();
    ShopManager* shop = engine::GameObject::Create("Shop")->AddComponent<ShopManager>();
    GameItem* item = MakeItem(3, 5, 2);
    // The counts before the three checks are 0, 2 and 4. One more stack of 2 would make 6, over
    // the cap of 5, so the third check refuses.
    const bool expected[] = {true, true, false};
    for (bool available : expected) {
        EXPECT_EQ(shop->ItemAvailableForBuy(item), available) << ShopManager::GetBIValue(3, false);
        if (available) shop->Give(item, true);
    }
    GameItem* needsLevel = MakeItem(5, 1, 1);
    needsLevel->ShopVariables.playerLvl = 5;
    EXPECT_FALSE(shop->ItemAvailableForBuy(needsLevel)) << "level 1";
}

TEST_F(ShopAndLoadoutTest, ClearedTablesAreNotWrittenBackByTheNextSave) {
    ShopManager::SetBIValue(11, 5);
    ShopManager::ClearBI(false);
    // This save writes the table from memory. If the clearing had reached only the profile, item
    // 11 would come back here with its 5.
    ShopManager::SetBIValue(12, 3);
    store->Restart();
    ShopManager::LoadBI();
    EXPECT_EQ(ShopManager::GetBIValue(11, false), 0);
    EXPECT_EQ(ShopManager::GetBIValue(12, false), 3);
}

// Keys and values are two separate arrays matched by position. Key 1 gets the 5, and key 2 has no
// partner, so it is dropped and reported instead of being given a made-up count.
TEST_F(ShopAndLoadoutTest, ValuesShorterThanTheirKeysKeepThePairsThatExist) {
    BaseProfile::StoreArray(std::vector<int>{1, 2}, "BoughtItemsKeys");
    BaseProfile::StoreArray(std::vector<int>{5}, "BoughtItemsValues");
    engine::LogCapture log;
    ShopManager::LoadBI();
    EXPECT_EQ(ShopManager::BoughtItemsCoins(), (std::map<int, int>{{1, 5}}));
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "ShopManager: 1 stored BoughtItemsValues for 2 BoughtItemsKeys; the keys without a count are dropped"));
}

TEST_F(ShopAndLoadoutTest, WeaponSlotKeys) {
    EXPECT_EQ(Loadout::KeyFromWeaponSlot(0), "WeaponSlot0");
    EXPECT_EQ(Loadout::KeyFromWeaponSlot(12), "WeaponSlot12");
    // Only the prefix followed by nothing but digits gives a slot. A missing number, a letter
    // after the digits or another key gives -1.
    const std::pair<const char*, int> keys[] = {
        {"WeaponSlot3", 3}, {"WeaponSlot10", 10}, {"WeaponSlot", -1}, {"WeaponSlotX", -1}, {"HatID", -1}, {"WeaponSlot4a", -1},
    };
    for (const auto& [key, slot] : keys) EXPECT_EQ(Loadout::WeaponSlotFromKey(key), slot) << key;
}

TEST_F(ShopAndLoadoutTest, TheLoadoutIsStoredWholeAndReadBack) {
    // The capture must begin before the first access, because that access creates the loadout and
    // logs the warning.
    engine::LogCapture log;
    Loadout& fresh = PlayerStoreProfile::CurrentLoadout();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Cant find saved loadout. Creating new one."));
    EXPECT_TRUE(fresh.Weapons.empty());
    EXPECT_EQ(fresh.Skin.size(), 23u);
    EXPECT_EQ(fresh.Skin.at("UpperLegsID"), 0);
    EXPECT_EQ(fresh.ActiveSuperpowers.size(), 3u);
    EXPECT_EQ(fresh.PasiveSuperpowers.size(), 5u);

    // One entry is changed in each of three containers, including the last of the five passive
    // slots, so a container left out of the stored text would show.
    fresh.Weapons["WeaponSlot2"] = 8;
    fresh.Skin["HatID"] = 31;
    fresh.PasiveSuperpowers[4] = 77;
    PlayerStoreProfile::SaveLoadout();
    store->Restart();
    PlayerStoreProfile::LoadLoadout();
    const Loadout& read = PlayerStoreProfile::CurrentLoadout();
    EXPECT_EQ(read.Weapons.at("WeaponSlot2"), 8);
    EXPECT_EQ(read.Skin.at("HatID"), 31);
    EXPECT_EQ(read.PasiveSuperpowers[4], 77);

    // The profile still holds the loadout with the 8 in WeaponSlot2. If clearing did not reach the
    // profile, the load would bring it back.
    PlayerStoreProfile::ClearLoadout();
    PlayerStoreProfile::SaveLoadout();
    PlayerStoreProfile::LoadLoadout();
    EXPECT_TRUE(PlayerStoreProfile::CurrentLoadout().Weapons.empty()) << "the cleared loadout is not written back";
}

// The stored text cannot be parsed. Loading must then give the same defaults as a missing loadout,
// with no weapons and all 23 skin entries.
TEST_F(ShopAndLoadoutTest, ADamagedStoredLoadoutGivesAFreshOne) {
    BaseProfile::StoreValue(std::string("{not a loadout"), "Loadout");
    PlayerStoreProfile::LoadLoadout();
    EXPECT_TRUE(PlayerStoreProfile::CurrentLoadout().Weapons.empty());
    EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().Skin.size(), 23u);
}

}  // namespace

namespace {

TEST_F(ShopAndLoadoutTest, ACollidingItemIDIsReplacedAndBothItemsAreListed) {
    engine::GameObject* root = engine::GameObject::Create("Items");
    auto* catalogue = root->AddComponent<Game::Items::ItemsManager>();
    GameItem* first = MakeItem(5, 1, 1);
    GameItem* second = MakeItem(5, 1, 1);
    // The items must be below the catalogue's object before Init runs. The first keeps ID 5, and
    // the second takes its object's instance ID, so both can still be found.
    first->transform()->SetParent(root->transform());
    second->transform()->SetParent(root->transform());
    catalogue->Init();
    EXPECT_EQ(first->ID, 5);
    EXPECT_EQ(second->ID, second->gameObject()->GetInstanceID());
    EXPECT_EQ(catalogue->GetItem(5), first);
    EXPECT_EQ(catalogue->GetItem(second->ID), second);
    EXPECT_EQ(catalogue->GetItem(6), nullptr);
}

}  // namespace
