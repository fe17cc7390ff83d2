// Every task kind the quest file may name in "$type".
#pragma once

#include "quests/base_task.h"

#include <memory>
#include <string_view>

namespace Game::GlobalComponent::Qwest {

// A new task of the named kind; none for a name that is no kind.
std::unique_ptr<BaseTask> MakeTask(std::string_view typeName);

}  // namespace Game::GlobalComponent::Qwest
