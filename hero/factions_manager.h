// Friend or foe: the hero's relation to each faction by value, and fixed relations between NPC
// factions. Factions or pairs without an entry get one on first query, so a query never fails.
#pragma once

#include "core/scene_singleton.h"
#include "hero/faction.h"
#include "platform/engine.h"

#include <string_view>
#include <vector>

namespace Game::Character::CharacterController {

class HitEntity;

class PlayerRelations {
public:
    static constexpr float HostileRelationsTreshold = -10;
    static constexpr float FriendlyRelationsTreshold = 10;
    static constexpr float OneStarWeight = 2;

    Faction NpcFaction = Faction::NoneFaction;
    float RelationValue = 0;

    Relations CurrentRelations() const;
    void SetCurrentRelations(Relations value);
    void ChangeRelationValue(float value) { RelationValue += value; }

    static void Describe(engine::TypeBuilder<PlayerRelations>& t);
};

class NpcRelations {
public:
    Faction FirstFaction = Faction::NoneFaction;
    Faction SecondFaction = Faction::NoneFaction;
    Relations TheirRelations = Relations::Neutral;

    static void Describe(engine::TypeBuilder<NpcRelations>& t);
};

class FactionsManager : public engine::Behaviour {
public:
    static constexpr std::string_view PlayerRelationsFactionsArrayName = "PlayerRelationsFactions";
    static constexpr std::string_view PlayerRelationsValuesArrayName = "PlayerRelationsValues";

    // Throws "FactionsManager is not initialized" when none woke.
    static FactionsManager& Instance();
    static bool HasInstance() { return instance.Get() != nullptr; }

    std::vector<PlayerRelations> PlayerDefaultRelations;
    std::vector<NpcRelations> NpcRelationsList;

    void Awake() override;

    Relations GetRelations(Faction entityFaction, Faction targetFaction);
    Relations GetPlayerRelations(Faction faction) { return FindPlayerRelations(faction).CurrentRelations(); }
    Relations GetNpcRelations(Faction first, Faction second);
    PlayerRelations& FindPlayerRelations(Faction faction);

    void CommitedACrime();
    // The hero harmed a human: a crime when the police protect its faction, charged once for as
    // long as the victim's object is out of its pool.
    void PlayerAttackHuman(HitEntity* victim);

    // Deletes the stored relations of the hero (a step of the progress reset).
    static void ClearPlayerRelations();

    static void Describe(engine::TypeBuilder<FactionsManager>& t);

private:
    static inline SceneSingleton<FactionsManager> instance{"FactionsManager"};
    std::vector<PlayerRelations> playerRelationsList;
};

}  // namespace Game::Character::CharacterController
