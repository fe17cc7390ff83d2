// Buy one catalogue item in the shop, with some money granted first. An item owned once and
// already bought skips the task.
#pragma once

#include "quests/base_task.h"

namespace Game::GlobalComponent::Qwest {

class BuyGameItemTask : public BaseTask {
public:
    static constexpr std::string_view SorvaleTypeName = "Game.GlobalComponent.Qwest.BuyGameItemTask";
    std::string_view TypeName() const override { return SorvaleTypeName; }
    void VisitFields(TaskFieldVisitor& visit) override;

    void TaskStart() override;
    void BuyItemEvent(Items::GameItem* item) override;

    int ItemID = 0;
    int AddMoneyBeforeStartTask = 0;
    bool InGems = false;

private:
    // None when the catalogue lacks ItemID; then only a purchase of that ID completes the task.
    engine::Ref<Items::GameItem> targetItem;
};

}  // namespace Game::GlobalComponent::Qwest
