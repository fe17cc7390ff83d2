// Get out of a matching vehicle within `Range` of a point. The vehicle goes back to its pool
// once the hero is clear of it. Getting out anywhere else, in a wrong vehicle, dying or not
// driving at the start falls back to `PrevTask`.
#pragma once

#include "input/vehicle_type.h"
#include "quests/base_task.h"
#include "quests/qwest_vehicle_point.h"
#include "vehicles/vehicle_model.h"

namespace Game::GlobalComponent::Qwest {

class LeaveACarAtPointTask : public BaseTask {
public:
    static constexpr std::string_view SorvaleTypeName = "Game.GlobalComponent.Qwest.LeaveACarAtPointTask";
    std::string_view TypeName() const override { return SorvaleTypeName; }
    void VisitFields(TaskFieldVisitor& visit) override;

    void TaskStart() override;
    void Finished() override;
    void PointReachedByVehicleEvent(engine::Vector3 position, BaseTask* task, DrivableVehicle* vehicle) override;
    void GetOutVehicleEvent(DrivableVehicle* vehicle) override;
    void PlayerDeadEvent(SuicideAchievment::DethType type) override;

    QwestVehiclePoint* Point() const { return point.Get(); }

    engine::Vector3 PointPosition;
    Vehicle::VehicleList SpecificVehicleName = Vehicle::VehicleList::None;
    ::VehicleType VehicleType = ::VehicleType::Any;
    float Range = 0;
    float PointRadius = 0;
    // Played when the vehicle reaches the point.
    std::string AtPointDialog;

private:
    engine::Ref<QwestVehiclePoint> point;
};

}  // namespace Game::GlobalComponent::Qwest
