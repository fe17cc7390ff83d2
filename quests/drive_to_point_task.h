// Drive a matching vehicle to a point. Not driving at the start, dying or getting out falls back
// to `PrevTask`.
#pragma once

#include "input/vehicle_type.h"
#include "quests/base_task.h"
#include "quests/qwest_vehicle_point.h"
#include "vehicles/vehicle_model.h"

namespace Game::GlobalComponent::Qwest {

class DriveToPointTask : public BaseTask {
public:
    static constexpr std::string_view SorvaleTypeName = "Game.GlobalComponent.Qwest.DriveToPointTask";
    std::string_view TypeName() const override { return SorvaleTypeName; }
    void VisitFields(TaskFieldVisitor& visit) override;

    void TaskStart() override;
    void Finished() override;
    void PointReachedByVehicleEvent(engine::Vector3 position, BaseTask* task, DrivableVehicle* vehicle) override;
    void PlayerDeadEvent(SuicideAchievment::DethType type) override;
    void GetOutVehicleEvent(DrivableVehicle* vehicle) override;

    QwestVehiclePoint* Point() const { return point.Get(); }

    engine::Vector3 PointPosition;
    Vehicle::VehicleList SpecificVehicleName = Vehicle::VehicleList::None;
    float PointRadius = 0;
    ::VehicleType VehicleType = ::VehicleType::Any;

private:
    engine::Ref<QwestVehiclePoint> point;
};

// Whether the hero drives now.
bool HeroDrives();
// A vehicle point for `task` at `position` with `radius`.
void PlaceVehiclePoint(BaseTask& task, engine::Vector3 position, float radius, engine::Ref<QwestVehiclePoint>& point,
                       engine::Ref<engine::Transform>& target);

}  // namespace Game::GlobalComponent::Qwest
