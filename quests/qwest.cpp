/*
 * Drives a quest from its first task to its reward. Init prepares the tasks, starts the countdown
 * of a timed quest and starts the first task. From there each step goes through MoveToTask, which
 * finishes the current task and starts the given one, or closes the quest when given none. The hub
 * hears of the end last.
 */
#include "quests/qwest.h"

#include "quests/base_task.h"
#include "quests/dialog_manager.h"
#include "quests/game_event_manager.h"
#include "quests/qwest_complete_panel.h"
#include "quests/qwest_timer_manager.h"
#include "ui/in_game_log_manager.h"

#include <string>

using namespace engine;

namespace Game::GlobalComponent::Qwest {

namespace {

// A scene without the timer is a content error; the quest then runs without its limit rather
// than stopping halfway through a start or a move.
QwestTimerManager* Timer() {
    QwestTimerManager* timer = QwestTimerManager::TryInstance();
    if (!timer) Debug::LogError("Qwest Timer Manager not found!");
    return timer;
}

}  // namespace

Qwest::Qwest(std::vector<BaseTask*> tasks) : TasksList(std::move(tasks)) {
    if (!TasksList.empty()) currentTask = TasksList.front();
}

void Qwest::Init() {
    if (TasksList.empty()) {
        Debug::LogError("Qwest '" + Name + "' has no task and cannot start");
        return;
    }
    StartSelectedDialog(StartDialog);
    // Every task is initialised before one starts, because the first may move on to another from
    // inside its own TaskStart. The countdown is started early for the same reason: that next task
    // may add time to it.
    for (BaseTask* task : TasksList) task->Init(this);
    if (IsTimeQwest()) {
        if (QwestTimerManager* timer = Timer()) timer->StartCountdown(TimerValue, this);
    }
    InGameLogManager::Register(MessageType::QuestStart, QwestTitle);
    moveDepth = 0;
    // A quest that is started again may still point at the task it had reached.
    currentTask = TasksList.front();
    currentTask->TaskStart();
}

void Qwest::MoveToTask(BaseTask* task) {
    // Tasks that decide at once when they start (fall-backs, counters) move on from inside
    // TaskStart; content whose links loop among such tasks would never return.
    if (moveDepth >= MaxNestedMoves) {
        Debug::LogError("Qwest '" + Name + "': its tasks move on from their start without end; the quest fails");
        if (GameEventManager* hub = GameEventManager::TryInstance()) hub->QwestFailed(this);
        return;
    }
    // Counts moves nested inside one another, not moves in total. If A's start moves to B and B's
    // start back to A, the depth climbs 1, 2, 3 up to the limit, while moves made one after
    // another each return to 0.
    ++moveDepth;
    if (currentTask) currentTask->Finished();
    if (task) {
        currentTask = task;
        if (IsTimeQwest() && task->AdditionalTimer > 0) {
            if (QwestTimerManager* timer = Timer()) timer->AddAdditionalTime(task->AdditionalTimer);
            // The log shows whole seconds: 90.5 is added in full to the timer but reads 90.
            InGameLogManager::Register(MessageType::AddQuestTime, std::to_string(static_cast<int>(task->AdditionalTimer)));
        }
        task->TaskStart();
        // Comes after TaskStart, since the start may have set a new target for the mark.
        if (GameEventManager* hub = GameEventManager::TryInstance()) hub->RefreshQwestArrow();
    } else {
        StartSelectedDialog(EndDialog);
        InGameLogManager::Register(MessageType::QuestFinished, QwestTitle);
        if (IsTimeQwest()) {
            if (QwestTimerManager* timer = Timer()) timer->EndCountdown();
        }
        Rewards.GiveReward();
        if (QwestCompletePanel* panel = QwestCompletePanel::TryInstance(); panel && ShowQwestCompletePanel) {
            panel->ShowCompletedQwestInfo(QwestCompletePanel::CompleteHeader, Rewards);
        }
        if (GameEventManager* hub = GameEventManager::TryInstance()) hub->QwestResolved(this);
    }
    --moveDepth;
}

std::string Qwest::GetQwestStatus() const { return QwestTitle + ": " + (currentTask ? currentTask->TaskStatus() : ""); }

Transform* Qwest::GetQwestTarget() const { return currentTask ? currentTask->TaskTarget() : nullptr; }

void Qwest::StartSelectedDialog(std::string_view dialog) {
    // A dialog must be longer than the limit, not equal to it, so an empty one is skipped without
    // a warning.
    if (dialog.size() <= MinCharDialogLength) return;
    if (DialogSystem::DialogManager* dialogs = DialogSystem::DialogManager::TryInstance()) {
        dialogs->StartDialog(dialog);
    } else {
        Debug::LogWarning("DialogController is not initialized: a dialog was skipped");
    }
}

}  // namespace Game::GlobalComponent::Qwest
