/*
 * Gives the task kinds their shared behaviour: the dialogs at start and finish, the link to the
 * quest and the stored fields. Cancel and Finished drop the marker target but keep CurrentQwest,
 * as a task object is used again.
 */
#include "quests/base_task.h"

#include "quests/qwest.h"

namespace Game::GlobalComponent::Qwest {

void BaseTask::VisitFields(TaskFieldVisitor& visit) {
    visit.Field("TaskText", TaskText);
    visit.Field("NextTask", NextTask);
    visit.Field("PrevTask", PrevTask);
    visit.Field("AdditionalTimer", AdditionalTimer);
    visit.Field("DialogData", DialogData);
    visit.Field("EndDialogData", EndDialogData);
}

void BaseTask::TaskStart() { StartDialog(DialogData); }

void BaseTask::Init(Qwest* qwest) { CurrentQwest = qwest; }

void BaseTask::Cancel() { Target = nullptr; }

void BaseTask::Finished() {
    StartDialog(EndDialogData);
    Target = nullptr;
}

void BaseTask::StartDialog(std::string_view dialog) { Qwest::StartSelectedDialog(dialog); }

}  // namespace Game::GlobalComponent::Qwest
