// What the quest tasks and the achievements hear of the game. Raisers call it on the hub's
// `GameEventManager::Instance().Event`; the receivers implement it. The hero's death is the
// only event raised yet.
#pragma once

#include "quests/suicide_achievment.h"

namespace Game::GlobalComponent::Qwest {

class IEvent {
public:
    virtual ~IEvent() = default;
    virtual void PlayerDeadEvent(SuicideAchievment::DethType type) = 0;
};

}  // namespace Game::GlobalComponent::Qwest
