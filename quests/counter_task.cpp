/*
 * Counts its own starts to repeat a stretch of the quest.
 */
#include "quests/counter_task.h"

#include "quests/qwest.h"
#include "quests/task_moves.h"

namespace Game::GlobalComponent::Qwest {

void CounterTask::VisitFields(TaskFieldVisitor& visit) {
    BaseTask::VisitFields(visit);
    visit.Field("TaskChecksCount", TaskChecksCount);
    visit.Field("ReturnTask", ReturnTask);
}

void CounterTask::Init(Qwest* qwest) {
    // Cleared here and not in TaskStart, which runs on each pass and would hold the count at 1.
    checkedCount = 0;
    BaseTask::Init(qwest);
}

void CounterTask::TaskStart() {
    // With TaskChecksCount 3, starts one and two go back and start three moves on.
    if (++checkedCount < TaskChecksCount) {
        StartDialog(DialogData);
        if (CurrentQwest) CurrentQwest->MoveToTask(ReturnTask);
    } else {
        MoveForward(*this);
    }
}

}  // namespace Game::GlobalComponent::Qwest
