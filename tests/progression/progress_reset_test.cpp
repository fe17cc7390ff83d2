/*
 * Checks which profile keys a progress reset deletes and which it spares, and how clearing bought
 * items treats the two currencies. Each test fills the profile by hand, runs the reset or ClearBI,
 * and reads the profile back.
 */
#include "progression/player_store_profile.h"
#include "progression/shop_manager.h"
#include "progression/stats_list.h"

#include "core/profile_fixture.h"

#include <vector>

namespace {

using ProgressionResetTest = core_testing::ProfileTest;

TEST_F(ProgressionResetTest, DeletesEveryStatLevel) {
    // Stat levels are stored under these plain names. The list is written out here, so a new stat
    // is covered only once its name is added.
    const char* names[] = {"none", "Health", "HealthRegeneration", "Stamina", "StaminaRegeneration",
                           "DrivingMaxSpeed", "CarAcceleration", "MeleeWeaponDamage", "MeleeWeaponAttackSpeed",
                           "ScatterBullets", "SpecialWeaponDamage", "SpecialWeaponStaminaCost", "SuperFlySpeedMult",
                           "SuperFlySprintStaminaCost", "ExplosionDamageMult", "ExplosionForceMult", "BulletsDefence",
                           "EnergyDefence", "ExplosionsDefence", "SpecialStat1", "SpecialStat2", "SpecialStat3",
                           "CarHealth"};
    for (const char* name : names) BaseProfile::StoreValue(3, name);
    ResetProgressAndRestart();
    for (const char* name : names) EXPECT_FALSE(BaseProfile::HasKey(name)) << name;
}

TEST_F(ProgressionResetTest, DeletesTheLoadoutAndKeepsTheSales) {
    BaseProfile::StoreValue(1, "Loadout");
    BaseProfile::StoreValue(1, "CurrentSales");
    ResetProgressAndRestart();
    EXPECT_FALSE(BaseProfile::HasKey("Loadout"));
    EXPECT_TRUE(BaseProfile::HasKey("CurrentSales"));
}

TEST_F(ProgressionResetTest, ClearingBoughtItemsEmptiesTheKeyTablesAsAsked) {
    struct Case {
        bool coinsOnly;
        bool gemsLeft;
    };
    // With coinsOnly the gem table must survive, and without it both are emptied. The tables are
    // filled again for each case because the case before has cleared them.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        BaseProfile::StoreArray(std::vector<int>{11, 12}, "BoughtItemsKeys");
        BaseProfile::StoreArray(std::vector<int>{21}, "GemsBoughtItemsKeys");
        Game::Shop::ShopManager::ClearBI(c.coinsOnly);
        EXPECT_TRUE(BaseProfile::ResolveArray<int>("BoughtItemsKeys").empty()) << c.coinsOnly;
        EXPECT_EQ(BaseProfile::ResolveArray<int>("GemsBoughtItemsKeys").empty(), !c.gemsLeft) << c.coinsOnly;
    }
}

TEST_F(ProgressionResetTest, EmptiesBothBoughtItemTables) {
    BaseProfile::StoreArray(std::vector<int>{11, 12}, "BoughtItemsKeys");
    BaseProfile::StoreArray(std::vector<int>{21}, "GemsBoughtItemsKeys");
    ResetProgressAndRestart();
    EXPECT_TRUE(BaseProfile::ResolveArray<int>("BoughtItemsKeys").empty());
    EXPECT_TRUE(BaseProfile::ResolveArray<int>("GemsBoughtItemsKeys").empty());
    // An empty array could also be read from a length of 0 with the old elements left behind, so
    // the key of the first element is checked as well.
    EXPECT_FALSE(BaseProfile::HasKey("GemsBoughtItemsKeys0"));
}

}  // namespace
