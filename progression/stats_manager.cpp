/*
 * Turns stored stat levels into the values the hero plays with. Init copies the levels from the
 * profile into the upgrade list, then sizes the stamina from that list. The order matters, because
 * UpdateStats reads the copied levels and not the profile. A level changed in the profile shows
 * here only after UpdateSpentPoints has run again.
 */
#include "progression/stats_manager.h"

#include "core/base_profile.h"

#include <algorithm>

ENGINE_TYPE(Game::Character::Stats::StatsMas, void)
ENGINE_TYPE(Game::Character::Stats::UpgradeList, void)
ENGINE_TYPE(Game::Character::Stats::StatsManager, void)

namespace Game::Character::Stats {

float StatsMas::ActualValue() const {
    if (values.empty()) return bonusvalue;
    // With six values, a stored level of 7 reads index 5 and -1 reads index 0. The empty case must
    // return before this, since the upper bound would be -1, below the lower one.
    const int level = std::clamp(SpentPoints, 0, static_cast<int>(values.size()) - 1);
    return values[static_cast<std::size_t>(level)] + bonusvalue;
}

void StatsMas::Describe(engine::TypeBuilder<StatsMas>& t) {
    t.Field("name", &StatsMas::name);
    t.Field("stat", &StatsMas::stat);
    t.Field("values", &StatsMas::values);
    t.Field("SpentPoints", &StatsMas::SpentPoints);
    t.Field("bonusvalue", &StatsMas::bonusvalue);
}

StatsMas* UpgradeList::GetStatMas(StatsList typeStat) {
    for (StatsMas& entry : m_Details) {
        if (entry.stat == typeStat) return &entry;
    }
    return nullptr;
}

const StatsMas* UpgradeList::GetStatMas(StatsList typeStat) const {
    // The shared search changes nothing, and its result becomes const again on return.
    return const_cast<UpgradeList*>(this)->GetStatMas(typeStat);
}

void UpgradeList::Describe(engine::TypeBuilder<UpgradeList>& t) { t.Field("m_Details", &UpgradeList::m_Details); }

int StatsManager::GetStat(StatsList name) {
    return BaseProfile::ResolveValue(GlobalComponent::EnumName(name), 0);
}

void StatsManager::Init() {
    UpdateSpentPoints();
    UpdateStats(true);
}

void StatsManager::UpdateStats(bool resetCurrent) {
    // A hero whose data lacks the stat keeps its maximum, rather than never sprinting or jumping.
    const float stat = GetPlayerStat(StatsList::Stamina);
    const float value = stat > 0 ? stat : stamina.Max;
    stamina.Setup(resetCurrent ? value : stamina.Current, value);
    // A maximum of 100 and a time of 60 give about 1.67 per second. A larger maximum refills
    // faster, so a full refill takes the same time. The time must not be zero.
    stamina.RegenPerSecond = value / static_cast<float>(TimeForFullStaminaRegeneration);
}

float StatsManager::GetPlayerStat(StatsList stat) const {
    const StatsMas* entry = upgradeValues.GetStatMas(stat);
    return entry ? entry->ActualValue() : 0.0f;
}

void StatsManager::UpdateSpentPoints() {
    for (StatsMas& entry : upgradeValues.m_Details) entry.SpentPoints = GetStat(entry.stat);
}

void StatsManager::Describe(engine::TypeBuilder<StatsManager>& t) {
    t.Field("TimeForFullStaminaRegeneration", &StatsManager::TimeForFullStaminaRegeneration);
    t.Field("stamina", &StatsManager::stamina);
    t.Field("upgradeValues", &StatsManager::upgradeValues);
}

}  // namespace Game::Character::Stats
