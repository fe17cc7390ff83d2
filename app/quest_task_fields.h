// What a quest task's stored fields say, read through the task's own list of them, so that the
// bots and the report need no kind's class: its kind's short name, its point, the vehicle it
// wants and the task a loop counter returns to.
#pragma once

#include "app/quester_moves.h"
#include "platform/math.h"

#include <string_view>

namespace Game::GlobalComponent::Qwest {
class BaseTask;
}

namespace app {

struct QuestTaskFields {
    // The last part of the kind's class name: "ReachPointTask", "DriveToPointTask", ...
    std::string_view kind;
    bool hasPoint = false;
    engine::Vector3 point;
    WantedCar car;
    Game::GlobalComponent::Qwest::BaseTask* returnTask = nullptr;

    static QuestTaskFields Of(Game::GlobalComponent::Qwest::BaseTask& task);
};

}  // namespace app
