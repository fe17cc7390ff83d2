#include "combat/smart_humanoid_controller.h"
#include "combat/smart_humanoid_weapon_controller.h"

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
    std::vector<Ref<HitEntity>>& targets = toSecondary ? secondaryTargetInSightSensor : targetInSightSensor;
    if (std::find(targets.begin(), targets.end(), Ref<HitEntity>(newTarget)) == targets.end()) targets.emplace_back(newTarget);
}

SmartHumanoidController::SmartHumanoidController() = default;
void SmartHumanoidController::Init(BaseNPC* controlledNPC) { BaseControllerNPC::Init(controlledNPC); }
void SmartHumanoidController::Update() {}
void SmartHumanoidController::FixedUpdate() {}
void SmartHumanoidController::AddPersonalTarget(HitEntity* newTarget) { AddTarget(newTarget, false); }
void SmartHumanoidController::RemoveTarget(HitEntity*, bool) {}
void SmartHumanoidController::InitBackToDummyLogic() { changeOnDummy = true; }
void SmartHumanoidController::ResetSearchTimer(HitEntity*) {}
void SmartHumanoidController::UpdateSensorInfo(HumanoidSensorType) {}
void SmartHumanoidController::DropSensorStatus() {}

void SmartHumanoidController::DeInit() {
    targetInSightSensor.clear();
    secondaryTargetInSightSensor.clear();
    changeOnDummy = false;
    BaseControllerNPC::DeInit();
}

void SmartHumanoidController::Describe(TypeBuilder<SmartHumanoidController>& t) {
    t.Field("AnimationController", &SmartHumanoidController::AnimationController);
    t.Field("WeaponController", &SmartHumanoidController::WeaponController);
    t.Field("AutoAimTrigger", &SmartHumanoidController::AutoAimTrigger);
    t.Field("NavMeshAgent", &SmartHumanoidController::NavMeshAgent);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::SmartHumanoidController, Game::Enemy::BaseControllerNPC)
