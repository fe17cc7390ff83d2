/*
 * Moves a task's quest to the next or previous task, and does nothing for a task without a quest.
 */
#include "quests/task_moves.h"

#include "quests/base_task.h"
#include "quests/game_event_manager.h"
#include "quests/qwest.h"

namespace Game::GlobalComponent::Qwest {

void MoveForward(BaseTask& task) {
    if (Qwest* qwest = task.GetQwest()) qwest->MoveToTask(task.NextTask);
}

void FallBack(BaseTask& task) {
    Qwest* qwest = task.GetQwest();
    if (!qwest) return;
    // Tested here because MoveToTask with a null task would complete the quest instead of failing
    // it.
    if (task.PrevTask) {
        qwest->MoveToTask(task.PrevTask);
    } else if (GameEventManager* hub = GameEventManager::TryInstance()) {
        hub->QwestFailed(qwest);
    }
}

}  // namespace Game::GlobalComponent::Qwest
