/*
 * Checks how stored upgrade levels become stat values and how those fill the stamina pool. The
 * fixture gives the manager a single row, for stamina, and a test that needs other data changes
 * the profile or the row before it calls Init.
 */
#include "progression/stats_manager.h"

#include "core/profile_fixture.h"

#include "platform/engine.h"

#include <gtest/gtest.h>

using Game::Character::Stats::StatsList;
using Game::Character::Stats::StatsManager;
using Game::Character::Stats::StatsMas;

namespace {

class StatsManagerTest : public core_testing::ProfileTest {
protected:
    StatsManagerTest() {
        StatsMas entry;
        entry.stat = StatsList::Stamina;
        entry.values = {100, 120, 140, 160, 180, 200};
        entry.bonusvalue = 15;
        stats.upgradeValues.m_Details = {entry};
    }

    engine::Runtime runtime;
    StatsManager stats;
};

TEST_F(StatsManagerTest, StaminaTakesTheStatAtItsStoredLevelWithTheItemBonus) {
    // Level 2 picks the third value, 140, and the bonus of 15 makes 155. The regeneration rate
    // refills the whole pool in 60 seconds.
    BaseProfile::StoreValue(2, "Stamina");
    stats.Init();
    EXPECT_FLOAT_EQ(stats.stamina.Max, 155);
    EXPECT_FLOAT_EQ(stats.stamina.Current, 155);
    EXPECT_FLOAT_EQ(stats.stamina.RegenPerSecond, 155.0f / 60.0f);
    EXPECT_FLOAT_EQ(stats.GetPlayerStat(StatsList::Health), 0) << "a stat the list lacks";
}

TEST_F(StatsManagerTest, UpdateStatsKeepsTheCurrentValueUnlessAskedToRefill) {
    stats.Init();
    // No level is stored, so level 0 applies and a refill gives 100 + 15 = 115.
    stats.stamina.Current = 40;
    stats.UpdateStats(false);
    EXPECT_FLOAT_EQ(stats.stamina.Current, 40);
    stats.UpdateStats(true);
    EXPECT_FLOAT_EQ(stats.stamina.Current, 115);
}

TEST_F(StatsManagerTest, AHeroWithoutAStaminaStatKeepsTheDefaultMaximumAndRegenerates) {
    // The bonus goes with the row, so the default is a plain 100.
    stats.upgradeValues.m_Details.clear();
    stats.Init();
    EXPECT_FLOAT_EQ(stats.stamina.Max, 100);
    EXPECT_FLOAT_EQ(stats.stamina.Current, 100);
    EXPECT_FLOAT_EQ(stats.stamina.RegenPerSecond, 100.0f / 60.0f);
}

TEST_F(StatsManagerTest, AStoredLevelOutsideTheListReadsTheNearestLevel) {
    // Level 9 reads the last value, 200 + 15, and level -3 the first, 100 + 15.
    const struct {
        int stored;
        float value;
    } cases[] = {{9, 215}, {-3, 115}};
    for (const auto& c : cases) {
        BaseProfile::StoreValue(c.stored, "Stamina");
        stats.Init();
        EXPECT_FLOAT_EQ(stats.GetPlayerStat(StatsList::Stamina), c.value) << "stored " << c.stored;
    }
}

}  // namespace
