/*
 * Lists the fields of a race task's record and checks its mark type in Loaded. Starting the task
 * opens its dialog and logs a warning with the race number and the task text.
 */
#include "quests/race_task.h"

#include "quests/task_search.h"

using namespace engine;
using Game::GlobalComponent::Qwest::CheckMarkType;

namespace Code::Managers::QuestsManager::Tasks {

void RaceTask::VisitFields(Game::GlobalComponent::Qwest::TaskFieldVisitor& visit) {
    // Without this call the visitor would not see the fields shared with other tasks.
    BaseTask::VisitFields(visit);
    visit.Field("RaceNumber", RaceNumber);
    visit.Field("MinPlaceForWin", MinPlaceForWin);
    visit.Field("MarkVisualType", MarkVisualType);
    visit.Field("Rewards", Rewards);
}

void RaceTask::Loaded() { CheckMarkType(MarkVisualType, "MarkVisualType", *this); }

void RaceTask::TaskStart() {
    StartDialog(DialogData);
    Debug::LogWarning("Race " + std::to_string(RaceNumber) + " of quest task \"" + TaskText +
                      "\": races are not in the game yet");
}

}  // namespace Code::Managers::QuestsManager::Tasks
