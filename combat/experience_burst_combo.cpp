/*
 * Turns a combo notice into bonus experience: ExperienceFor computes the amount and StartEffect
 * hands it to the level manager, if there is one.
 */
#include "combat/experience_burst_combo.h"

#include "core/game_manager.h"
#include "progression/level_manager.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace Game::Character {

ENGINE_TYPE(ExperienceBurstCombo, ComboManager::BaseComboEffect)

void ExperienceBurstCombo::Describe(TypeBuilder<ExperienceBurstCombo>& t) {
    t.Field("PerKillExpMult", &ExperienceBurstCombo::PerKillExpMult);
    t.Field("MaxAdditionalExpMult", &ExperienceBurstCombo::MaxAdditionalExpMult);
}

int ExperienceBurstCombo::ExperienceFor(const ComboManager::ComboInfo& comboInfo) const {
    const ComboManager::HitEntity* victim = comboInfo.LastVictim.Get();
    if (!victim) return 0;
    // At the default values 3 kills give a share of 0.15, so a victim worth 210 grants 31 (31.5
    // truncated). At 30 kills the share would be 1.5 and is held at 1, which grants 210.
    const float mult = std::min(PerKillExpMult * static_cast<float>(comboInfo.ComboMultiplier), MaxAdditionalExpMult);
    return static_cast<int>(mult * victim->ExperienceForAKill);
}

void ExperienceBurstCombo::StartEffect(const ComboManager::ComboInfo& comboInfo) {
    const int experience = ExperienceFor(comboInfo);
    // A notice without a victim still gets here, with 0.
    if (Stats::LevelManager* levels = Stats::LevelManager::Instance()) levels->AddExperience(experience, false);
    if (DebugLog && Managers::GameManager::ShowDebugs) Debug::Log("Combo experience " + std::to_string(experience), this);
}

}  // namespace Game::Character
