#include "quests/universal_reward.h"

namespace Game::GlobalComponent::Qwest {

bool UniversalReward::IsHaveReward() const { return MoneyReward >= 1 || ExperienceReward >= 1 || !RelationRewards.empty(); }

void UniversalReward::GiveReward() const {}

}  // namespace Game::GlobalComponent::Qwest
