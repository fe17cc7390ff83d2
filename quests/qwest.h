// A quest: a small graph of tasks with a title, a reward, an optional time limit, follow-up
// quests and a start position on the map. Quests are read from the level's quest file once and
// live for the whole level; a repeated or retried quest starts the same objects again.
#pragma once

#include "platform/engine.h"
#include "quests/universal_reward.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game::GlobalComponent::Qwest {

class BaseTask;

class Qwest {
public:
    static constexpr std::string_view SorvaleTypeName = "Game.GlobalComponent.Qwest.Qwest";
    // A dialog text this long or shorter means "no dialog".
    static constexpr std::size_t MinCharDialogLength = 2;
    // Task moves nested inside task starts beyond this are a loop of the content's links.
    static constexpr int MaxNestedMoves = 64;

    Qwest() = default;
    explicit Qwest(std::vector<BaseTask*> tasks);

    bool IsTimeQwest() const { return TimerValue > 0; }

    // Dialog, every task's set-up, the countdown, the first task.
    void Init();
    // Finishes the current task and starts `task`; none completes the quest and pays it.
    void MoveToTask(BaseTask* task);
    BaseTask* GetCurrentTask() const { return currentTask; }
    // The title, ": " and the current task's status.
    std::string GetQwestStatus() const;
    engine::Transform* GetQwestTarget() const;
    static void StartSelectedDialog(std::string_view dialog);

    std::string Name;
    std::string QwestTitle;
    UniversalReward Rewards;
    bool ShowQwestCompletePanel = false;
    // More than 0 makes the quest time-limited.
    float TimerValue = 0;
    bool RepeatableQuest = false;
    // The quest's start mark among the children of the hub's mark container; -1 for none.
    int MMMarkId = -1;
    // The mark found through MMMarkId, filled on first use.
    engine::Ref<engine::GameObject> MarkForMiniMap;
    // Element 0 is where the quest starts; never empty in a file that loaded.
    std::vector<BaseTask*> TasksList;
    Qwest* ParentQwest = nullptr;
    std::vector<Qwest*> QwestTree;
    engine::Vector3 StartPosition;
    float AdditionalStartPointRadius = 0;
    std::string StartDialog;
    std::string EndDialog;

private:
    BaseTask* currentTask = nullptr;
    int moveDepth = 0;
};

}  // namespace Game::GlobalComponent::Qwest
