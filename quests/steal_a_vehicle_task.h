// Get into a matching vehicle; marks show the nearest matching ones.
#pragma once

#include "input/vehicle_type.h"
#include "quests/base_task.h"
#include "vehicles/vehicle_model.h"

#include <string>

namespace Game::GlobalComponent::Qwest {

// The model and the kind must both fit. With the defaults None and Any every vehicle matches, so a
// quest file narrows only what it names.
class StealAVehicleTask : public BaseTask {
public:
    static constexpr std::string_view SorvaleTypeName = "Game.GlobalComponent.Qwest.StealAVehicleTask";
    std::string_view TypeName() const override { return SorvaleTypeName; }
    void VisitFields(TaskFieldVisitor& visit) override;
    void Loaded() override;

    void TaskStart() override;
    void Finished() override;
    void GetIntoVehicleEvent(DrivableVehicle* vehicle) override;

    engine::GameObject* SearchObject() const { return searchGo.Get(); }

    Vehicle::VehicleList SpecificVehicleName = Vehicle::VehicleList::None;
    ::VehicleType VehicleType = ::VehicleType::Any;
    int countVisualMarks = 0;
    // Loaded replaces a name the mark list lacks with "None", so TaskStart works with a checked
    // name.
    std::string markVisualType = "None";

private:
    bool Matches(const DrivableVehicle* vehicle) const;

    // Set by TaskStart and emptied by Finished; StopSearches accepts it empty.
    engine::Ref<engine::GameObject> searchGo;
};

}  // namespace Game::GlobalComponent::Qwest
