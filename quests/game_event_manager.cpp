#include "quests/game_event_manager.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(GameEventManager, Behaviour)

GameEventManager& GameEventManager::Instance() { return instance.Required(); }

void GameEventManager::Awake() { instance.Register(this); }

void GameEventManager::OnDestroy() { instance.Clear(this); }

void GameEventManager::GameEvent::PlayerDeadEvent(SuicideAchievment::DethType type) {
    // A copy: a receiver may drop itself (or another) from the list while it handles the event.
    const std::vector<IEvent*> receivers = owner.activeAchievements;
    for (IEvent* receiver : receivers) receiver->PlayerDeadEvent(type);
}

}  // namespace Game::GlobalComponent::Qwest
