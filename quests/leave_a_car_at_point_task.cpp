/*
 * Turns the hero's exit from a vehicle into a move forward or back in the quest. A start without a
 * driving hero falls back before a point is placed; otherwise the point stands until Finished
 * returns it. Reaching the point only plays a dialog, since the exit event makes the decision. The
 * vehicle is then cleared away by a coroutine that may outlast the task.
 */
#include "quests/leave_a_car_at_point_task.h"

#include "core/pool_manager.h"
#include "hero/player.h"
#include "hero/player_interactions_manager.h"
#include "quests/drive_to_point_task.h"
#include "quests/task_moves.h"
#include "quests/task_point.h"
#include "quests/vehicle_match.h"

using namespace engine;
using Game::Character::PlayerInteractionsManager;
using Game::Vehicle::DrivableVehicle;

namespace Game::GlobalComponent::Qwest {

namespace {
// Once the hero is no longer part of the vehicle, the vehicle goes; the robot form keeps it.
Routine PutAwayLeftVehicle(Ref<DrivableVehicle> vehicle) {
    // The reference is tested again each frame, since the vehicle can be destroyed during the
    // wait. While the hero is still its child, putting it away would take the hero along.
    while (vehicle) {
        const auto* hero = PlayerInteractionsManager::Player();
        if (!hero || !hero->transform()->IsChildOf(vehicle->transform())) break;
        co_await NextFrame();
    }
    if (!vehicle) co_return;
    const auto* hero = PlayerInteractionsManager::Player();
    if (hero && hero->IsTransformer) co_return;
    PoolManager* pools = PoolManager::TryInstance();
    if (!pools || !pools->ReturnToPool(vehicle->gameObject())) Destroy(vehicle->gameObject());
}

Vector3 VehiclePosition(DrivableVehicle& vehicle) {
    const Rigidbody* body = vehicle.MainRigidbody();
    return body ? body->position() : vehicle.transform()->position();
}
}  // namespace

void LeaveACarAtPointTask::VisitFields(TaskFieldVisitor& visit) {
    BaseTask::VisitFields(visit);
    visit.Field("PointPosition", PointPosition);
    visit.Field("SpecificVehicleName", SpecificVehicleName);
    visit.Field("PointRadius", PointRadius);
    visit.Field("VehicleType", VehicleType);
    visit.Field("Range", Range);
    visit.Field("AtPointDialog", AtPointDialog);
}

void LeaveACarAtPointTask::TaskStart() {
    StartDialog(DialogData);
    if (!HeroDrives()) {
        FallBack(*this);
        return;
    }
    PlaceVehiclePoint(*this, PointPosition, PointRadius, point, Target);
}

void LeaveACarAtPointTask::PointReachedByVehicleEvent(Vector3, BaseTask* task, DrivableVehicle* vehicle) {
    // The hub hands this event to other running quests too, so a point that belongs to another
    // task is ignored.
    if (task == this && vehicle && ModelMatches(SpecificVehicleName, *vehicle)) StartDialog(AtPointDialog);
}

void LeaveACarAtPointTask::GetOutVehicleEvent(DrivableVehicle* vehicle) {
    // The comparison is strict: with a Range of 5, getting out at 4.9 counts and at exactly 5 does
    // not. The default Range of 0 accepts no exit.
    const bool atPoint = vehicle && Vector3::Distance(VehiclePosition(*vehicle), PointPosition) < Range;
    if (!atPoint || !VehicleMatches(SpecificVehicleName, VehicleType, vehicle)) {
        FallBack(*this);
        return;
    }
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance()) {
        interactions->StartCoroutine(PutAwayLeftVehicle(vehicle));
    }
    MoveForward(*this);
}

void LeaveACarAtPointTask::PlayerDeadEvent(SuicideAchievment::DethType) { FallBack(*this); }

void LeaveACarAtPointTask::Finished() {
    ReturnTaskPoint(point, Target);
    BaseTask::Finished();
}

}  // namespace Game::GlobalComponent::Qwest
