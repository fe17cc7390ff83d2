/*
 * Follows the combo manager's events while the task runs and completes on a high enough new best.
 * TaskStart subscribes OnCombo, which mirrors each accepted combo on the meter; Finished
 * unsubscribes and blanks the meter.
 */
#include "quests/combo_task.h"

#include "quests/task_moves.h"

using namespace engine;
using Game::Character::ComboManager;
using Game::Shop::WeaponNameList;

namespace Game::GlobalComponent::Qwest {

void ComboTask::VisitFields(TaskFieldVisitor& visit) {
    BaseTask::VisitFields(visit);
    visit.Field("WeaponDependent", WeaponDependent);
    visit.Field("RequiredWeapon", RequiredWeapon);
    visit.Field("RequiredComboCount", RequiredComboCount);
}

// TaskStart and Finished both pick the event here, so WeaponDependent must not change between
// them, or the token would go to the wrong event.
ComboManager::ComboEvent* ComboTask::ComboEvent(ComboManager& manager) const {
    return WeaponDependent ? &manager.WeaponComboEvent : &manager.OverallComboEvent;
}

void ComboTask::TaskStart() {
    StartDialog(DialogData);
    maxComboAchieved = 0;
    combos = ComboManager::Instance();
    if (combos) comboToken = ComboEvent(*combos)->Subscribe([this](const ComboManager::ComboInfo& info) { OnCombo(info); });
}

void ComboTask::OnCombo(const ComboManager::ComboInfo& info) {
    if (WeaponDependent && RequiredWeapon != WeaponNameList::Any && info.WeaponNameInList != RequiredWeapon) {
        // A combo with another weapon blanks the meter but leaves the best as it is.
        if (combos) combos->UpdateComboMeter(0, "", true);
        return;
    }
    if (combos) combos->UpdateComboMeter(info.ComboMultiplier, EnumName(info.WeaponNameInList), false);
    // With a goal of 10, combos of 9 and then 12 complete the task at 12; a later 11 is ignored.
    if (info.ComboMultiplier <= maxComboAchieved) return;
    maxComboAchieved = info.ComboMultiplier;
    if (maxComboAchieved >= RequiredComboCount) MoveForward(*this);
}

std::string ComboTask::TaskStatus() const {
    return TaskText + "\nMax combo achieved with " + std::string(EnumName(RequiredWeapon)) + ": X" +
           std::to_string(maxComboAchieved) + "/" + std::to_string(RequiredComboCount);
}

void ComboTask::Finished() {
    BaseTask::Finished();
    if (!combos) return;
    ComboEvent(*combos)->Unsubscribe(comboToken);
    combos->UpdateComboMeter(0, "", true);
    combos = nullptr;
}

}  // namespace Game::GlobalComponent::Qwest
