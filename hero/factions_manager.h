// Friend or foe: the hero's relation to each faction by value, and fixed relations between NPC
// factions. Factions or pairs without an entry get one on first query, so a query never fails.
//
// Crimes against humans the police protect lower the hero's police relation (and that of the
// police's friends) by 1 each, down to Hostile; 20 s after the last crime it cools back by 0.5 a
// second. The police relation is the wanted level: one star per 2 points below 0, five at -10.
#pragma once

#include "core/scene_singleton.h"
#include "core/slow_update_proc.h"
#include "hero/faction.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <optional>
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
    static constexpr float PolliceAttentionTime = 20;
    static constexpr float PoliceRelationWarmingValue = 0.5f;
    static constexpr int MaxStars = 5;

    // Throws "FactionsManager is not initialized" when none woke.
    static FactionsManager& Instance();
    static bool HasInstance() { return instance.Get() != nullptr; }

    std::vector<PlayerRelations> PlayerDefaultRelations;
    std::vector<NpcRelations> NpcRelationsList;
    // The wanted-level display, when the scene has one: whole stars, and the fine bar under them.
    engine::Ref<engine::Slider> CopRelationSlider;
    engine::Ref<engine::Slider> CopRelationSubSlider;

    FactionsManager();

    void Awake() override;
    void FixedUpdate() override;

    Relations GetRelations(Faction entityFaction, Faction targetFaction);
    Relations GetPlayerRelations(Faction faction) { return FindPlayerRelations(faction).CurrentRelations(); }
    Relations GetNpcRelations(Faction first, Faction second);
    PlayerRelations& FindPlayerRelations(Faction faction);
    float GetPlayerRelationsValue(Faction faction) { return FindPlayerRelations(faction).RelationValue; }
    float GetPlayerRelationNormalized(Faction faction) {
        return GetPlayerRelationsValue(faction) / PlayerRelations::FriendlyRelationsTreshold;
    }
    // The live relations, one entry per faction queried so far; reading them adds none.
    const std::vector<PlayerRelations>& PlayerRelationsList() const { return playerRelationsList; }

    void ChangePlayerRelations(Faction faction, float value);
    void ChangePlayerRelations(Faction faction, Relations newRelations);
    // Changes the hero's relation to every faction that a Friendly pair binds to rootFaction, once
    // per such pair.
    void ChangeFriendlyFactionsRelation(Faction rootFaction, float amount);
    void ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations);

    void CommitedACrime();
    // The hero harmed a human: a crime when the police protect its faction, charged once for as
    // long as the victim's object is out of its pool.
    void PlayerAttackHuman(HitEntity* victim);

    // Stores every relation but the police's and the civilians'.
    void SavePlayerRelations() const;
    // Deletes the stored relations of the hero (a step of the progress reset).
    static void ClearPlayerRelations();

    void UpdateCopRelationSlider();
    // Whole stars of a police relation: none for a relation of 0 or above.
    static int WantedStars(float policeValue);

    static void Describe(engine::TypeBuilder<FactionsManager>& t);

private:
    template <class Change>
    void ForEachFriendOf(Faction rootFaction, Change change);
    void LoadPlayerRelations();
    void SlowUpdate();

    static inline SceneSingleton<FactionsManager> instance{"FactionsManager", SingletonWins::Last};
    std::vector<PlayerRelations> playerRelationsList;
    std::vector<engine::Ref<HitEntity>> victimsList;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    float lastCrimeTime = 0;
    std::vector<Faction> ignoredFactionsToSave;
};

}  // namespace Game::Character::CharacterController
