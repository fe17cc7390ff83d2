// Kill a number of people, with a weapon handed out for the task. Outside the hero's default
// body the start waits for it; the finish undoes only what the start applied.
#pragma once

#include "platform/engine.h"
#include "quests/base_task.h"

#include <string>

namespace Game::Weapons {
class Weapon;
}

namespace Game::GlobalComponent::Qwest {

class MassacreTask : public BaseTask {
public:
    static constexpr std::string_view SorvaleTypeName = "Game.GlobalComponent.Qwest.MassacreTask";
    // People within this many metres of the hero lying as ragdolls are cleared at the end.
    static constexpr float RagdollClearRadius = 100;

    std::string_view TypeName() const override { return SorvaleTypeName; }
    void VisitFields(TaskFieldVisitor& visit) override;
    void Loaded() override;

    void TaskStart() override;
    void Finished() override;
    std::string TaskStatus() const override;

    int VictimsCount() const { return currVictimsCount; }
    bool Running() const { return started; }

    int WeaponItemID = 0;
    int RequiredVictimsCount = 50;
    std::string MarksTypeNPC = "None";
    int MarksCount = 0;

private:
    void Begin();
    void OnKill(HitEntity* victim);
    engine::Routine WaitForDefaultBody();

    bool started = false;
    int currVictimsCount = 0;
    // The slot the task's weapon went into, -1 when none; the item the loadout held there, and the
    // weapon itself for a slot outside the loadout.
    int weaponSlot = -1;
    int defaultWeaponID = -1;
    engine::Ref<Weapons::Weapon> slotWeaponBefore;
    engine::EventToken killToken = 0;
    engine::Coroutine waiting;
    engine::Ref<engine::GameObject> searchGo;
};

}  // namespace Game::GlobalComponent::Qwest
