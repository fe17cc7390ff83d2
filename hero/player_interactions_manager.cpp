#include "hero/player_interactions_manager.h"

using namespace engine;

namespace Game::Character {

ENGINE_TYPE(PlayerInteractionsManager, Behaviour)

void PlayerInteractionsManager::Describe(TypeBuilder<PlayerInteractionsManager>&) {}

PlayerInteractionsManager* PlayerInteractionsManager::Instance() { return instance.GetOrFind(); }

void PlayerInteractionsManager::Awake() { instance.Register(this); }

}  // namespace Game::Character
