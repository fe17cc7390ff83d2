// A street race started by a quest. Races are not in the game yet: the task reads and keeps its
// record, and its start says so in the log.
#pragma once

#include "quests/base_task.h"
#include "quests/universal_reward.h"

#include <string>
#include <vector>

namespace Code::Managers::QuestsManager::Tasks {

class RaceTask : public Game::GlobalComponent::Qwest::BaseTask {
public:
    static constexpr std::string_view SorvaleTypeName = "Code.Managers.QuestsManager.Tasks.RaceTask";
    std::string_view TypeName() const override { return SorvaleTypeName; }
    void VisitFields(Game::GlobalComponent::Qwest::TaskFieldVisitor& visit) override;
    void Loaded() override;

    void TaskStart() override;

    int RaceNumber = 0;
    // The worst place that still wins.
    int MinPlaceForWin = 0;
    std::string MarkVisualType = "None";
    // Element p - 1 is paid for place p.
    std::vector<Game::GlobalComponent::Qwest::UniversalReward> Rewards;
};

}  // namespace Code::Managers::QuestsManager::Tasks
