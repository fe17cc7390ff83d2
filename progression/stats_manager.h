// The hero's upgradable stats: a stored level (0 to 5) per stat picks that stat's value from the
// upgrade list, plus the bonus of equipped items. It also owns the hero's stamina.
#pragma once

#include "progression/character_stat.h"
#include "progression/stats_list.h"

#include <vector>

namespace Game::Character::Stats {

// One stat of the upgrade list: its value at each level.
struct StatsMas {
    std::string name;
    StatsList stat = StatsList::none;
    std::vector<float> values = std::vector<float>(6, 0.0f);
    // The stored level; a stored level outside the list reads the nearest level the list has.
    int SpentPoints = 0;
    float bonusvalue = 0;

    float ActualValue() const;

    static void Describe(engine::TypeBuilder<StatsMas>& t);
};

struct UpgradeList {
    std::vector<StatsMas> m_Details;

    // The first entry for that stat, or null.
    StatsMas* GetStatMas(StatsList typeStat);
    const StatsMas* GetStatMas(StatsList typeStat) const;

    static void Describe(engine::TypeBuilder<UpgradeList>& t);
};

class StatsManager {
public:
    // The stored level of a stat; 0 when none is stored.
    static int GetStat(StatsList name);

    // Reads the stored levels, then fills the stamina to its maximum.
    void Init();
    // Takes the stamina maximum and regeneration from the stat (a missing stat keeps the maximum);
    // keeps the current value unless `resetCurrent`.
    void UpdateStats(bool resetCurrent);
    // The stat's value at its level with the item bonus; 0 for a stat the list lacks.
    float GetPlayerStat(StatsList stat) const;
    void UpdateSpentPoints();

    static void Describe(engine::TypeBuilder<StatsManager>& t);

    int TimeForFullStaminaRegeneration = 60;
    CharacterStat stamina{"Stamina", 100, 0};
    UpgradeList upgradeValues;
};

}  // namespace Game::Character::Stats
