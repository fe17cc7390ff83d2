/*
 * Applies a one-time heal when a combo effect starts, scaled by the combo multiplier and the
 * hero's maximum health.
 */
#include "combat/hp_regen_combo.h"

#include "hero/player.h"
#include "hero/player_interactions_manager.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace Game::Character {

ENGINE_TYPE(HPRegenCombo, ComboManager::BaseComboEffect)

void HPRegenCombo::Describe(TypeBuilder<HPRegenCombo>& t) {
    t.Field("PerKillHPRegen", &HPRegenCombo::PerKillHPRegen);
    t.Field("MaxAdditionalHPRegen", &HPRegenCombo::MaxAdditionalHPRegen);
}

void HPRegenCombo::StartEffect(const ComboManager::ComboInfo& comboInfo) {
    CharacterController::Player* hero = PlayerInteractionsManager::Player();
    if (!hero) return;
    // With the default values a multiplier of 4 gives a share of 0.2, and 12 gives 0.6, cut to
    // 0.5; for a maximum of 200 that heals 40 and 100.
    const float share = std::min(PerKillHPRegen * static_cast<float>(comboInfo.ComboMultiplier), MaxAdditionalHPRegen);
    const float amount = share * hero->Health.Max;
    hero->Health.Change(amount);
    if (DebugLog) Debug::Log("Combo health +" + std::to_string(amount), this);
}

}  // namespace Game::Character
