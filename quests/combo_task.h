// Reach a kill combo of `RequiredComboCount` (with one weapon, or any), as a new best: a best
// above the count completes it too.
#pragma once

#include "combat/combo_manager.h"
#include "combat/weapon_name_list.h"
#include "platform/engine.h"
#include "quests/base_task.h"

#include <string>

namespace Game::GlobalComponent::Qwest {

class ComboTask : public BaseTask {
public:
    static constexpr std::string_view SorvaleTypeName = "Game.GlobalComponent.Qwest.ComboTask";
    std::string_view TypeName() const override { return SorvaleTypeName; }
    void VisitFields(TaskFieldVisitor& visit) override;

    void TaskStart() override;
    void Finished() override;
    std::string TaskStatus() const override;

    int MaxComboAchieved() const { return maxComboAchieved; }

    bool WeaponDependent = true;
    Shop::WeaponNameList RequiredWeapon = Shop::WeaponNameList::Any;
    int RequiredComboCount = 10;

private:
    void OnCombo(const Character::ComboManager::ComboInfo& info);
    Character::ComboManager::ComboEvent* ComboEvent(Character::ComboManager& combos) const;

    int maxComboAchieved = 0;
    engine::Ref<Character::ComboManager> combos;
    engine::EventToken comboToken = 0;
};

}  // namespace Game::GlobalComponent::Qwest
