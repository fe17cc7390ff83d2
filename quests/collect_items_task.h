// Collect quest items that killed people of one faction drop, whoever killed them. A death of
// the hero starts the count again; the items still lying about go back when the task ends, so
// a later run does not count them.
#pragma once

#include "combat/quest_pick_up.h"
#include "hero/faction.h"
#include "quests/base_task.h"

#include <string>
#include <vector>

namespace Game::GlobalComponent::Qwest {

class CollectItemsTask : public BaseTask {
public:
    static constexpr std::string_view SorvaleTypeName = "Game.GlobalComponent.Qwest.CollectItemsTask";
    std::string_view TypeName() const override { return SorvaleTypeName; }
    void VisitFields(TaskFieldVisitor& visit) override;
    void Loaded() override;

    void TaskStart() override;
    void Finished() override;
    void NpcKilledEvent(engine::Vector3 position, Faction npcFaction, HitEntity* victim, HitEntity* killer) override;
    void PickedQwestItemEvent(engine::Vector3 position, QwestPickupType pickupType, BaseTask* relatedTask) override;
    void PlayerDeadEvent(SuicideAchievment::DethType type) override;
    std::string TaskStatus() const override;

    int ItemsCollected() const { return itemsCollected; }
    engine::GameObject* SearchObject() const { return searchGo.Get(); }

    int InitialCountToCollect = 0;
    QwestPickupType PickupType = QwestPickupType::Phone;
    Faction TargetFaction = Faction::NoneFaction;
    int MarksCount = 0;
    std::string MarksTypeNPC = "None";
    std::string MarksTypePickUp = "None";

private:
    void Drop(engine::Vector3 deathPosition);

    int itemsCollected = 0;
    engine::Ref<engine::GameObject> searchGo;
    // Dropped for this run and not yet taken.
    std::vector<engine::Ref<PickUps::QuestPickUp>> dropped;
};

}  // namespace Game::GlobalComponent::Qwest
