/*
 * Places a trigger point when the task starts, moves the quest forward when that point reports the
 * hero, and gives the point back when it is reached or the task finishes.
 */
#include "quests/reach_point_task.h"

#include "quests/task_moves.h"
#include "quests/task_point.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

void ReachPointTask::VisitFields(TaskFieldVisitor& visit) {
    BaseTask::VisitFields(visit);
    visit.Field("PointPosition", PointPosition);
    visit.Field("AdditionalPointRadius", AdditionalPointRadius);
}

void ReachPointTask::TaskStart() {
    StartDialog(DialogData);
    GameEventManager* hub = GameEventManager::TryInstance();
    GameObject* prefab = hub ? hub->QwestPointPrefab.Get() : nullptr;
    if (QwestPoint* taken = TakeTaskPoint(*this, prefab, PointPosition, point, Target)) {
        // An additional radius of 0 keeps the scale at 1, and 2 makes it 3.
        const float scale = AdditionalPointRadius + 1;
        taken->transform()->SetLocalScale(Vector3(scale, scale, scale));
    }
}

void ReachPointTask::PointReachedEvent(Vector3, BaseTask* task) {
    // The event names the task whose point was entered; other tasks' points are ignored.
    if (task != this) return;
    ReturnTaskPoint(point, Target);
    MoveForward(*this);
}

void ReachPointTask::Finished() {
    // Covers a task that ends without its point having been reached.
    ReturnTaskPoint(point, Target);
    BaseTask::Finished();
}

}  // namespace Game::GlobalComponent::Qwest
