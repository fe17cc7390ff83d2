// One task of a quest. A task waits for one kind of happening (its kind overrides the events it
// cares for) and then moves its quest on with `CurrentQwest->MoveToTask`. The plain task never
// completes by itself. Task objects are read from the quest file once per level and reused each
// time their quest runs.
#pragma once

#include "platform/engine.h"
#include "quests/i_event.h"
#include "quests/task_field_visitor.h"

#include <string>
#include <string_view>

namespace Game::GlobalComponent::Qwest {

class Qwest;

class BaseTask : public IEvent {
public:
    static constexpr std::string_view SorvaleTypeName = "Game.GlobalComponent.Qwest.BaseTask";

    // The kind's full class name, as the quest file's "$type" holds it.
    virtual std::string_view TypeName() const { return SorvaleTypeName; }
    // The stored fields, base fields first; a kind visits the base and then its own.
    virtual void VisitFields(TaskFieldVisitor& visit);
    // Once after the file was read: a kind mends what it can and logs it (an unknown mark type
    // becomes "None").
    virtual void Loaded() {}

    virtual void TaskStart();
    virtual void Init(Qwest* qwest);
    virtual void Cancel();
    virtual void Finished();

    void PlayerDeadEvent(SuicideAchievment::DethType) override {}
    void NpcKilledEvent(engine::Vector3, Faction, HitEntity*, HitEntity*) override {}
    void PickedQwestItemEvent(engine::Vector3, QwestPickupType, BaseTask*) override {}
    void PointReachedEvent(engine::Vector3, BaseTask*) override {}
    void PointReachedByVehicleEvent(engine::Vector3, BaseTask*, DrivableVehicle*) override {}
    void GetIntoVehicleEvent(DrivableVehicle*) override {}
    void GetOutVehicleEvent(DrivableVehicle*) override {}
    void PickUpCollectionEvent(std::string_view) override {}
    void GetLevelEvent(int) override {}
    void GetShopEvent() override {}
    void VehicleDrawingEvent(DrivableVehicle*) override {}
    void BuyItemEvent(Items::GameItem*) override {}

    virtual std::string TaskStatus() const { return TaskText; }
    virtual engine::Transform* TaskTarget() const { return Target.Get(); }

    // Plays the dialog text when it is longer than `Qwest::MinCharDialogLength`.
    static void StartDialog(std::string_view dialog);

    Qwest* GetQwest() const { return CurrentQwest; }

    std::string TaskText;
    // null: success completes the quest.
    BaseTask* NextTask = nullptr;
    BaseTask* PrevTask = nullptr;
    // Seconds added to a time-limited quest's countdown when this task starts.
    float AdditionalTimer = 0;
    std::string DialogData;
    std::string EndDialogData;

protected:
    // What the quest markers point at; none when the task has no place.
    engine::Ref<engine::Transform> Target;
    Qwest* CurrentQwest = nullptr;
};

}  // namespace Game::GlobalComponent::Qwest
