// Heals the hero by a share of its maximum health per combo kill, up to a bound.
#pragma once

#include "combat/base_combo_effect.h"

namespace Game::Character {

class HPRegenCombo : public ComboManager::BaseComboEffect {
public:
    float PerKillHPRegen = 0.05f;
    float MaxAdditionalHPRegen = 0.5f;

    // Leaves the visual effect's own timing: this kind never starts it.
    void Start() override {}
    // Starts no stack, timing or visual effect of its own; the health stays within its maximum.
    void StartEffect(const ComboManager::ComboInfo& comboInfo) override;
    void StopEffect(const ComboManager::ComboInfo&) override {}

    static void Describe(engine::TypeBuilder<HPRegenCombo>& t);
};

}  // namespace Game::Character
