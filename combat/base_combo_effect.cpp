/*
 * Adapts combo calls to the plain buff start and stop, optionally seeding the stack count.
 */
#include "combat/base_combo_effect.h"

using namespace engine;

namespace Game::Character {

ENGINE_TYPE(ComboManager::BaseComboEffect, BaseBuff)

void ComboManager::BaseComboEffect::Describe(TypeBuilder<BaseComboEffect>& t) {
    t.Field("MultAsStackCount", &BaseComboEffect::MultAsStackCount);
    t.Field("IsFinisher", &BaseComboEffect::IsFinisher);
}

void ComboManager::BaseComboEffect::StartEffect(const ComboInfo& comboInfo) {
    // The count is set first: with a multiplier of 3 and MaxStacks of 5, the base start raises it
    // to 4.
    if (MultAsStackCount) currStacks = comboInfo.ComboMultiplier;
    StartEffect();
}

void ComboManager::BaseComboEffect::StopEffect(const ComboInfo&) { StopEffect(); }

}  // namespace Game::Character
