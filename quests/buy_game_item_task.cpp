/*
 * Waits for the purchase of one item. TaskStart either moves the quest on at once or pays the
 * grant, and BuyItemEvent later moves it on.
 */
#include "quests/buy_game_item_task.h"

#include "progression/game_item.h"
#include "progression/items_manager.h"
#include "progression/shop_manager.h"
#include "quests/task_moves.h"
#include "quests/universal_reward.h"

using namespace engine;
using Game::Items::ItemsManager;
using Game::Shop::ShopManager;

namespace Game::GlobalComponent::Qwest {

void BuyGameItemTask::VisitFields(TaskFieldVisitor& visit) {
    BaseTask::VisitFields(visit);
    visit.Field("ItemID", ItemID);
    visit.Field("AddMoneyBeforeStartTask", AddMoneyBeforeStartTask);
    visit.Field("InGems", InGems);
}

void BuyGameItemTask::TaskStart() {
    StartDialog(DialogData);
    const ItemsManager* items = ItemsManager::Instance();
    targetItem = items ? items->GetItem(ItemID) : nullptr;
    // Only an item with a maximum of one can skip, since others can be bought again even when
    // owned.
    if (targetItem && targetItem->ShopVariables.MaxAmount == 1 && ShopManager::BoughtAlredy(targetItem.Get())) {
        // The return below matters: without it the grant would still be paid after the quest has
        // moved on.
        MoveForward(*this);
        return;
    }
    if (AddMoneyBeforeStartTask > 0) {
        // Paid as a quest reward pays money: gems, or money with the VIP bonus, and its log line.
        UniversalReward grant;
        grant.MoneyReward = AddMoneyBeforeStartTask;
        grant.RewardInGems = InGems;
        grant.ItemRewardID = -1;
        grant.GiveReward();
    }
}

void BuyGameItemTask::BuyItemEvent(Items::GameItem* item) {
    // Other purchases and a null item leave the task waiting.
    if (item && item->ID == ItemID) MoveForward(*this);
}

}  // namespace Game::GlobalComponent::Qwest
