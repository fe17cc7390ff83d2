// The level's quest file: a JSON array of quests in which a record referred to from several
// places is written in full once with "$id" and elsewhere as {"$ref": id}, and each task names
// its kind in "$type". A quest that cannot be read whole (an empty task list, an unknown kind, a
// dangling "$ref") is left out with an error naming the file, the quest and the place; the rest
// of the list still loads.
#pragma once

#include "quests/base_task.h"
#include "quests/qwest.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Game::GlobalComponent::Qwest {

struct QwestList {
    // Every quest that loaded, in file order; owns the quests and all their tasks.
    std::vector<std::unique_ptr<Qwest>> qwests;
    std::vector<std::unique_ptr<BaseTask>> tasks;
    // One line per quest or record left out.
    std::vector<std::string> errors;
};

QwestList ReadQwests(std::string_view text, std::string_view fileName);
// The list in the file's form; every quest and task reachable from `qwests` is written.
std::string WriteQwests(std::span<Qwest* const> qwests);

}  // namespace Game::GlobalComponent::Qwest
