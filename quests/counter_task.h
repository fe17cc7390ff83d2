// A loop counter: each start counts; below `TaskChecksCount` the quest goes back to
// `ReturnTask`, on the last count on to `NextTask`.
#pragma once

#include "quests/base_task.h"

namespace Game::GlobalComponent::Qwest {

class CounterTask : public BaseTask {
public:
    static constexpr std::string_view SorvaleTypeName = "Game.GlobalComponent.Qwest.CounterTask";
    std::string_view TypeName() const override { return SorvaleTypeName; }
    void VisitFields(TaskFieldVisitor& visit) override;

    void Init(Qwest* qwest) override;
    void TaskStart() override;

    int CheckedCount() const { return checkedCount; }

    int TaskChecksCount = 0;
    BaseTask* ReturnTask = nullptr;

private:
    int checkedCount = 0;
};

}  // namespace Game::GlobalComponent::Qwest
