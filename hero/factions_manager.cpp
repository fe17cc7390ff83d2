#include "hero/factions_manager.h"

#include "core/base_profile.h"


namespace Game::Character::CharacterController {

Relations PlayerRelations::CurrentRelations() const {
    if (RelationValue <= HostileRelationsTreshold) return Relations::Hostile;
    if (RelationValue >= FriendlyRelationsTreshold) return Relations::Friendly;
    return Relations::Neutral;
}

void PlayerRelations::SetCurrentRelations(Relations value) {
    switch (value) {
    case Relations::Friendly: RelationValue = FriendlyRelationsTreshold; break;
    case Relations::Neutral: RelationValue = 0; break;
    case Relations::Hostile: RelationValue = HostileRelationsTreshold; break;
    }
}

FactionsManager& FactionsManager::Instance() { return instance.Required(); }

void FactionsManager::Awake() {
    if (!instance.Register(this)) return;
    playerRelationsList = PlayerDefaultRelations;
}

Relations FactionsManager::GetRelations(Faction entityFaction, Faction targetFaction) {
    if (entityFaction == Faction::NoneFaction || targetFaction == Faction::NoneFaction) return Relations::Neutral;
    if (entityFaction == targetFaction) return Relations::Friendly;
    if (entityFaction == Faction::Player) return GetPlayerRelations(targetFaction);
    if (targetFaction == Faction::Player) return GetPlayerRelations(entityFaction);
    return GetNpcRelations(entityFaction, targetFaction);
}

Relations FactionsManager::GetNpcRelations(Faction first, Faction second) {
    for (const NpcRelations& pair : NpcRelationsList) {
        if ((pair.FirstFaction == first && pair.SecondFaction == second) ||
            (pair.FirstFaction == second && pair.SecondFaction == first)) {
            return pair.TheirRelations;
        }
    }
    NpcRelationsList.push_back({first, second, Relations::Neutral});
    return Relations::Neutral;
}

PlayerRelations& FactionsManager::FindPlayerRelations(Faction faction) {
    for (PlayerRelations& entry : playerRelationsList) {
        if (entry.NpcFaction == faction) return entry;
    }
    playerRelationsList.push_back({faction, 0});
    return playerRelationsList.back();
}

// The crimes themselves come with the police's attention.
void FactionsManager::CommitedACrime() {}
void FactionsManager::PlayerAttackHuman(HitEntity*) {}

void PlayerRelations::Describe(engine::TypeBuilder<PlayerRelations>& t) {
    t.Field("NpcFaction", &PlayerRelations::NpcFaction);
    t.Field("RelationValue", &PlayerRelations::RelationValue);
}

void NpcRelations::Describe(engine::TypeBuilder<NpcRelations>& t) {
    t.Field("FirstFaction", &NpcRelations::FirstFaction);
    t.Field("SecondFaction", &NpcRelations::SecondFaction);
    t.Field("TheirRelations", &NpcRelations::TheirRelations);
}

void FactionsManager::Describe(engine::TypeBuilder<FactionsManager>& t) {
    t.Field("PlayerDefaultRelations", &FactionsManager::PlayerDefaultRelations);
    t.Field("NpcRelationsList", &FactionsManager::NpcRelationsList);
}

void FactionsManager::ClearPlayerRelations() {
    BaseProfile::ClearArray(PlayerRelationsFactionsArrayName);
    BaseProfile::ClearArray(PlayerRelationsValuesArrayName);
}

namespace {
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearPlayerRelations,
                                                    &FactionsManager::ClearPlayerRelations);
}  // namespace

}  // namespace Game::Character::CharacterController

ENGINE_TYPE(Game::Character::CharacterController::PlayerRelations, void)
ENGINE_TYPE(Game::Character::CharacterController::NpcRelations, void)
ENGINE_TYPE(Game::Character::CharacterController::FactionsManager, engine::Behaviour)
