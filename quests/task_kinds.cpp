/*
 * Turns a stored type name into a new task object. A constant table pairs the name each task class
 * declares with a function that builds it, and the lookup walks the table and calls the function
 * of the first match. A class without a row here can't be created by name.
 */
#include "quests/task_kinds.h"

#include "quests/buy_game_item_task.h"
#include "quests/collect_items_task.h"
#include "quests/combo_task.h"
#include "quests/counter_task.h"
#include "quests/drive_to_point_task.h"
#include "quests/leave_a_car_at_point_task.h"
#include "quests/massacre_task.h"
#include "quests/race_task.h"
#include "quests/reach_point_task.h"
#include "quests/steal_a_vehicle_task.h"
#include "quests/teleport_player_to_position_task.h"

#include <array>
#include <utility>

namespace Game::GlobalComponent::Qwest {

namespace {
// Gives every kind a plain function of one signature, so the table can hold its address; the
// caller owns the result through the base class.
template <class Kind>
std::unique_ptr<BaseTask> Make() {
    return std::make_unique<Kind>();
}

using Maker = std::unique_ptr<BaseTask> (*)();
// The count is written out, so a new kind needs a row and a higher count. Too many rows don't
// compile, but too high a count leaves rows with an empty name and a null function.
constexpr std::array<std::pair<std::string_view, Maker>, 12> kinds{{
    {BaseTask::SorvaleTypeName, &Make<BaseTask>},
    {ReachPointTask::SorvaleTypeName, &Make<ReachPointTask>},
    {DriveToPointTask::SorvaleTypeName, &Make<DriveToPointTask>},
    {LeaveACarAtPointTask::SorvaleTypeName, &Make<LeaveACarAtPointTask>},
    {StealAVehicleTask::SorvaleTypeName, &Make<StealAVehicleTask>},
    {CollectItemsTask::SorvaleTypeName, &Make<CollectItemsTask>},
    {MassacreTask::SorvaleTypeName, &Make<MassacreTask>},
    {ComboTask::SorvaleTypeName, &Make<ComboTask>},
    {CounterTask::SorvaleTypeName, &Make<CounterTask>},
    {BuyGameItemTask::SorvaleTypeName, &Make<BuyGameItemTask>},
    {TeleportPlayerToPositionTask::SorvaleTypeName, &Make<TeleportPlayerToPositionTask>},
    {Code::Managers::QuestsManager::Tasks::RaceTask::SorvaleTypeName, &Make<Code::Managers::QuestsManager::Tasks::RaceTask>},
}};
}  // namespace

// The whole dotted name must match, case included; "StealAVehicleTask" alone gives null.
std::unique_ptr<BaseTask> MakeTask(std::string_view typeName) {
    for (const auto& [name, make] : kinds) {
        if (name == typeName) return make();
    }
    return nullptr;
}

}  // namespace Game::GlobalComponent::Qwest
