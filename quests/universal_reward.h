// The one reward record of the quests, the race places and the achievements: money or gems,
// experience, one catalogue item and changes of standing with factions, paid in one call.
#pragma once

#include "hero/faction.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game::Character {
enum class PlayerInfoType : std::int32_t;
}

namespace Game::GlobalComponent::Qwest {

struct FactionRelationReward {
    Character::CharacterController::Faction Faction = Character::CharacterController::Faction::NoneFaction;
    // Added to the hero's relation with that faction; positive improves.
    float ChangeRelationValue = 0;
};

struct UniversalReward {
    int ExperienceReward = 0;
    // Money, or gems with RewardInGems.
    int MoneyReward = 0;
    bool RewardInGems = false;
    // No item when the catalogue has none of that ID.
    int ItemRewardID = 0;
    std::vector<FactionRelationReward> RelationRewards;

    bool IsHaveReward() const;
    // Pays every part, each with its line in the message log.
    void GiveReward() const;

    // The amount in decimal; at a VIP level above 0 also " + " and the VIP bonus of the type.
    static std::string AmountText(int amount, Character::PlayerInfoType type);
    // The shortest text that reads back as the same float ("250", "12.5").
    static std::string ShortestFloat(float value);
};

}  // namespace Game::GlobalComponent::Qwest
