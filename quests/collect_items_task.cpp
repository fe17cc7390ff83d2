/*
 * Turns kills into pickups and pickups into quest progress. TaskStart begins the searches and
 * zeroes the count; each kill in TargetFaction then goes to Drop, which takes a pooled copy of a
 * matching pickup and ties it to this task. PickedQwestItemEvent counts the tied items and moves
 * the quest on at the goal. Drop, the pool's return handler and Finished share the dropped list,
 * which tells Finished what to send back.
 */
#include "quests/collect_items_task.h"

#include "combat/humanoid_status_npc.h"
#include "core/pool_manager.h"
#include "platform/math/random.h"
#include "quests/game_event_manager.h"
#include "quests/task_moves.h"
#include "quests/task_search.h"

#include <algorithm>

using namespace engine;
using Game::Enemy::HumanoidStatusNPC;
using Game::PickUps::QuestPickUp;

namespace Game::GlobalComponent::Qwest {

void CollectItemsTask::VisitFields(TaskFieldVisitor& visit) {
    BaseTask::VisitFields(visit);
    visit.Field("InitialCountToCollect", InitialCountToCollect);
    visit.Field("PickupType", PickupType);
    visit.Field("TargetFaction", TargetFaction);
    visit.Field("MarksCount", MarksCount);
    visit.Field("MarksTypeNPC", MarksTypeNPC);
    visit.Field("MarksTypePickUp", MarksTypePickUp);
}

void CollectItemsTask::Loaded() {
    CheckMarkType(MarksTypeNPC, "MarksTypeNPC", *this);
    CheckMarkType(MarksTypePickUp, "MarksTypePickUp", *this);
}

void CollectItemsTask::TaskStart() {
    // The pickup search filters by type alone, so it is wider than the count, which also asks for
    // RelatedTask. Finished needs searchGo to stop both searches.
    searchGo = StartSearches(
        ShortKindName(SorvaleTypeName),
        MakeSearch<QuestPickUp>(MarksCount, MarksTypePickUp, [this](QuestPickUp* item) { return item->type == PickupType; }),
        MakeSearch<HumanoidStatusNPC>(MarksCount, MarksTypeNPC,
                                      [this](HumanoidStatusNPC* npc) { return npc->Faction == TargetFaction; }));
    StartDialog(DialogData);
    itemsCollected = 0;
}

void CollectItemsTask::NpcKilledEvent(Vector3 position, Faction npcFaction, HitEntity*, HitEntity*) {
    if (npcFaction == TargetFaction) Drop(position);
}

void CollectItemsTask::Drop(Vector3 deathPosition) {
    GameEventManager* hub = GameEventManager::TryInstance();
    PoolManager* pools = PoolManager::TryInstance();
    if (!hub || !pools) return;
    GameObject* prefab = nullptr;
    for (const Ref<GameObject>& candidate : hub->questPickUps) {
        const QuestPickUp* item = candidate ? candidate->GetComponent<QuestPickUp>() : nullptr;
        if (item && item->type == PickupType) {
            prefab = candidate.Get();
            break;
        }
    }
    if (!prefab) return;
    const Vector2 r = Random::insideUnitCircle();
    // The circle's y becomes the world's z: r (0.6, -0.8) for a death at (10, 0, 5) gives x 10.6
    // and z 4.2.
    const Vector3 at = deathPosition + Vector3(r.x, QuestPickUp::QuestItemSpawnY, r.y);
    GameObject* copy = pools->GetFromPool(prefab, at, Quaternion::identity);
    auto* item = copy ? copy->GetComponent<QuestPickUp>() : nullptr;
    if (!item) return;
    // The handler takes the item off the list as it returns to the pool, so Finished does not
    // return it a second time.
    pools->AddBeforeReturnEvent(copy, {item, "CollectItemsTask", [this, item = Ref<QuestPickUp>(item)](GameObject*) {
                                           if (!item) return;
                                           item->DeInit();
                                           std::erase(dropped, item);
                                       }});
    copy->transform()->SetParent(hub->transform());
    // Set again after the parent change, so the item stands at the chosen point whatever that
    // change did.
    copy->transform()->SetPosition(at);
    item->RelatedTask = this;
    dropped.push_back(item);
}

void CollectItemsTask::PickedQwestItemEvent(Vector3, QwestPickupType pickupType, BaseTask* relatedTask) {
    if (relatedTask != this || pickupType != PickupType) return;
    // Equality makes the goal fire once: with a goal of 3 the third item moves on and a fourth
    // would not.
    if (++itemsCollected == InitialCountToCollect) MoveForward(*this);
}

// Items already dropped keep their RelatedTask, so they still count after the reset.
void CollectItemsTask::PlayerDeadEvent(SuicideAchievment::DethType) { itemsCollected = 0; }

std::string CollectItemsTask::TaskStatus() const {
    return TaskText + "\nItem collected " + std::to_string(itemsCollected) + "/" + std::to_string(InitialCountToCollect);
}

void CollectItemsTask::Finished() {
    StopSearches(searchGo);
    // A copy: each return drops its item from the list.
    const std::vector<Ref<QuestPickUp>> left = dropped;
    if (PoolManager* pools = PoolManager::TryInstance()) {
        for (const Ref<QuestPickUp>& item : left) {
            if (item) pools->ReturnOrDeactivate(item->gameObject());
        }
    }
    dropped.clear();
    BaseTask::Finished();
}

}  // namespace Game::GlobalComponent::Qwest
