#include "quests/task_kinds.h"

namespace Game::GlobalComponent::Qwest {

std::unique_ptr<BaseTask> MakeTask(std::string_view typeName) {
    if (typeName == BaseTask::SorvaleTypeName) return std::make_unique<BaseTask>();
    return nullptr;
}

}  // namespace Game::GlobalComponent::Qwest
