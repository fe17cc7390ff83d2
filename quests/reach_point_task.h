// Reach a place on foot: a trigger point at `PointPosition`, scaled to the radius + 1.
#pragma once

#include "quests/base_task.h"
#include "quests/qwest_point.h"

namespace Game::GlobalComponent::Qwest {

class ReachPointTask : public BaseTask {
public:
    static constexpr std::string_view SorvaleTypeName = "Game.GlobalComponent.Qwest.ReachPointTask";
    std::string_view TypeName() const override { return SorvaleTypeName; }
    void VisitFields(TaskFieldVisitor& visit) override;

    void TaskStart() override;
    void Finished() override;
    void PointReachedEvent(engine::Vector3 position, BaseTask* task) override;

    QwestPoint* Point() const { return point.Get(); }

    engine::Vector3 PointPosition;
    float AdditionalPointRadius = 0;

private:
    engine::Ref<QwestPoint> point;
};

}  // namespace Game::GlobalComponent::Qwest
