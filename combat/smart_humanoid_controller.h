// The fighting controller of an NPC. For now what a pull or a blow asks of it: the targets it
// takes, and whether it goes back to the NPC's quiet controller once it has nothing left to do.
#pragma once

#include "combat/base_controller_npc.h"

#include <vector>

namespace Game::Character::CharacterController {
class HitEntity;
}

namespace Game::Enemy {

class SmartHumanoidController : public BaseControllerNPC {
public:
    using HitEntity = Character::CharacterController::HitEntity;

    // Only once set up; a friend of the NPC's faction, or a target already listed, is not taken.
    void AddTarget(HitEntity* newTarget, bool toSecondary);
    void InitBackToDummyLogic() { backToDummyLogic = true; }
    bool BackToDummyLogic() const { return backToDummyLogic; }
    const std::vector<engine::Ref<HitEntity>>& PrimaryTargets() const { return primaryTargets; }
    const std::vector<engine::Ref<HitEntity>>& SecondaryTargets() const { return secondaryTargets; }

    void DeInit() override;

private:
    std::vector<engine::Ref<HitEntity>> primaryTargets;
    std::vector<engine::Ref<HitEntity>> secondaryTargets;
    bool backToDummyLogic = false;
};

}  // namespace Game::Enemy
