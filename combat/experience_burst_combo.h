// Grants the last victim's experience again, a share per combo kill up to a bound.
#pragma once

#include "combat/base_combo_effect.h"

namespace Game::Character {

class ExperienceBurstCombo : public ComboManager::BaseComboEffect {
public:
    float PerKillExpMult = 0.05f;
    float MaxAdditionalExpMult = 1;

    // Leaves the visual effect's own timing: this kind never starts it.
    void Start() override {}
    // Starts no stack, timing or visual effect of its own.
    void StartEffect(const ComboManager::ComboInfo& comboInfo) override;
    void StopEffect(const ComboManager::ComboInfo&) override {}
    // The experience a notice grants: the share of the victim's, truncated.
    int ExperienceFor(const ComboManager::ComboInfo& comboInfo) const;

    static void Describe(engine::TypeBuilder<ExperienceBurstCombo>& t);
};

}  // namespace Game::Character
