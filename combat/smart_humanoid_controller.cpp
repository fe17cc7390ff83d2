#include "combat/smart_humanoid_controller.h"

#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "hero/factions_manager.h"

#include <algorithm>

using namespace engine;
using Game::Character::CharacterController::FactionsManager;
using Game::Character::CharacterController::Relations;

namespace Game::Enemy {

void SmartHumanoidController::AddTarget(HitEntity* newTarget, bool toSecondary) {
    if (!IsInited() || !newTarget) return;
    BaseNPC* npc = CurrentControlledNpc();
    const auto* status = npc ? npc->GetComponent<BaseStatusNPC>() : nullptr;
    if (status && FactionsManager::HasInstance() &&
        FactionsManager::Instance().GetRelations(status->Faction, newTarget->Faction) == Relations::Friendly) {
        return;
    }
    std::vector<Ref<HitEntity>>& targets = toSecondary ? secondaryTargets : primaryTargets;
    if (std::find(targets.begin(), targets.end(), Ref<HitEntity>(newTarget)) == targets.end()) targets.emplace_back(newTarget);
}

void SmartHumanoidController::DeInit() {
    primaryTargets.clear();
    secondaryTargets.clear();
    backToDummyLogic = false;
    BaseControllerNPC::DeInit();
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::SmartHumanoidController, Game::Enemy::BaseControllerNPC)
