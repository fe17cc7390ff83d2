/*
 * A quest task that waits for a fitting vehicle to reach its point. TaskStart places the point,
 * the arrival event moves the quest forward, and death or leaving the vehicle falls back.
 * HeroDrives and PlaceVehiclePoint are free functions, usable by other tasks too.
 */
#include "quests/drive_to_point_task.h"

#include "hero/player_interactions_manager.h"
#include "quests/task_moves.h"
#include "quests/task_point.h"
#include "quests/vehicle_match.h"

using namespace engine;
using Game::Character::PlayerInteractionsManager;

namespace Game::GlobalComponent::Qwest {

bool HeroDrives() {
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    return interactions && interactions->IsDrivingAVehicle();
}

void PlaceVehiclePoint(BaseTask& task, Vector3 position, float radius, Ref<QwestVehiclePoint>& point,
                       Ref<Transform>& target) {
    GameEventManager* hub = GameEventManager::TryInstance();
    GameObject* prefab = hub ? hub->QwestVehiclePointPrefab.Get() : nullptr;
    // Without a hub the prefab is null; the radius is set only when a point was really taken.
    if (QwestVehiclePoint* taken = TakeTaskPoint(task, prefab, position, point, target)) taken->SetRadius(radius);
}

void DriveToPointTask::VisitFields(TaskFieldVisitor& visit) {
    BaseTask::VisitFields(visit);
    visit.Field("PointPosition", PointPosition);
    visit.Field("SpecificVehicleName", SpecificVehicleName);
    visit.Field("PointRadius", PointRadius);
    visit.Field("VehicleType", VehicleType);
}

void DriveToPointTask::TaskStart() {
    // Tested before the dialog and the point, so a fallback here has neither to undo.
    if (!HeroDrives()) {
        FallBack(*this);
        return;
    }
    StartDialog(DialogData);
    PlaceVehiclePoint(*this, PointPosition, PointRadius, point, Target);
}

void DriveToPointTask::PointReachedByVehicleEvent(Vector3, BaseTask* task, DrivableVehicle* vehicle) {
    // The hub sends this event to the current task of each active quest it lets hear, so points of
    // other tasks must be filtered out.
    if (task != this || !VehicleMatches(SpecificVehicleName, VehicleType, vehicle)) return;
    ReturnTaskPoint(point, Target);
    MoveForward(*this);
}

void DriveToPointTask::PlayerDeadEvent(SuicideAchievment::DethType) { FallBack(*this); }

void DriveToPointTask::GetOutVehicleEvent(DrivableVehicle*) { FallBack(*this); }

void DriveToPointTask::Finished() {
    // Covers leaving without an arrival, such as a failed quest, where the hub calls Finished on
    // the current task.
    ReturnTaskPoint(point, Target);
    BaseTask::Finished();
}

}  // namespace Game::GlobalComponent::Qwest
