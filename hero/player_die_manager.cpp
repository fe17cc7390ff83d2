#include "hero/player_die_manager.h"

using namespace engine;

namespace Game::Character::CharacterController {

ENGINE_TYPE(PlayerDieManager, Behaviour)

PlayerDieManager* PlayerDieManager::Instance() { return instance.GetOrFind(); }

void PlayerDieManager::Awake() { instance.Register(this); }

void PlayerDieManager::OnPlayerDie() { PlayerDiedEvent.Raise(Time::time()); }

}  // namespace Game::Character::CharacterController
