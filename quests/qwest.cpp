#include "quests/qwest.h"

#include "quests/base_task.h"

namespace Game::GlobalComponent::Qwest {

Qwest::Qwest(std::vector<BaseTask*> tasks) : TasksList(std::move(tasks)) {
    if (!TasksList.empty()) currentTask = TasksList.front();
}

void Qwest::Init() {
    for (BaseTask* task : TasksList) task->Init(this);
    currentTask = TasksList.front();
    currentTask->TaskStart();
}

void Qwest::MoveToTask(BaseTask* task) {
    currentTask->Finished();
    if (!task) return;
    currentTask = task;
    task->TaskStart();
}

std::string Qwest::GetQwestStatus() const { return QwestTitle + ": " + (currentTask ? currentTask->TaskStatus() : ""); }

engine::Transform* Qwest::GetQwestTarget() const { return currentTask ? currentTask->TaskTarget() : nullptr; }

void Qwest::StartSelectedDialog(std::string_view) {}

}  // namespace Game::GlobalComponent::Qwest
