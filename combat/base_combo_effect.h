// A buff that a combo starts: optionally with the combo's multiplier as its stack count, and
// optionally a finisher, which pauses its controller's combos for its duration.
#pragma once

#include "combat/base_buff.h"
#include "combat/combo_manager.h"

namespace Game::Character {

class ComboManager::BaseComboEffect : public BaseBuff {
public:
    bool MultAsStackCount = false;
    bool IsFinisher = false;

    using BaseBuff::StartEffect;
    using BaseBuff::StopEffect;
    // With MultAsStackCount the buff holds the multiplier's stacks before its start adds one.
    virtual void StartEffect(const ComboInfo& comboInfo);
    virtual void StopEffect(const ComboInfo& comboInfo);

    static void Describe(engine::TypeBuilder<BaseComboEffect>& t);
};

}  // namespace Game::Character
