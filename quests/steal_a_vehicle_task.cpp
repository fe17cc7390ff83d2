/*
 * Runs a quest step that ends when a matching vehicle is entered. The start puts up the marks and
 * the dialog, an entry event with a match moves the quest on, and the finish removes the marks.
 * One match test serves both the marks and the entry, so a vehicle picked for a mark is also one
 * that counts.
 */
#include "quests/steal_a_vehicle_task.h"

#include "quests/task_moves.h"
#include "quests/task_search.h"
#include "quests/vehicle_match.h"

using namespace engine;
using Game::Vehicle::DrivableVehicle;

namespace Game::GlobalComponent::Qwest {

void StealAVehicleTask::VisitFields(TaskFieldVisitor& visit) {
    BaseTask::VisitFields(visit);
    visit.Field("SpecificVehicleName", SpecificVehicleName);
    visit.Field("VehicleType", VehicleType);
    visit.Field("countVisualMarks", countVisualMarks);
    visit.Field("markVisualType", markVisualType);
}

void StealAVehicleTask::Loaded() { CheckMarkType(markVisualType, "markVisualType", *this); }

// A null vehicle gives false, so callers need no check of their own.
bool StealAVehicleTask::Matches(const DrivableVehicle* vehicle) const {
    return VehicleMatches(SpecificVehicleName, VehicleType, vehicle);
}

void StealAVehicleTask::TaskStart() {
    // The predicate holds a plain pointer to this task, so the search must not outlive it;
    // Finished stops it.
    searchGo = StartSearches(ShortKindName(SorvaleTypeName),
                             MakeSearch<DrivableVehicle>(countVisualMarks, markVisualType,
                                                         [this](DrivableVehicle* vehicle) { return Matches(vehicle); }));
    StartDialog(DialogData);
}

void StealAVehicleTask::GetIntoVehicleEvent(DrivableVehicle* vehicle) {
    if (Matches(vehicle)) MoveForward(*this);
}

void StealAVehicleTask::Finished() {
    StopSearches(searchGo);
    BaseTask::Finished();
}

}  // namespace Game::GlobalComponent::Qwest
