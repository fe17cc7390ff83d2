/*
 * Holds two game-wide settings filled in through Describe, and registers the component as it wakes
 * so that Instance() can hand it out.
 */
#include "core/game_manager.h"

using namespace engine;

namespace Game::Managers {

GameManager* GameManager::Instance() { return instance.GetOrFind(); }

void GameManager::Awake() { instance.Register(this); }

void GameManager::Describe(TypeBuilder<GameManager>& t) {
    t.Field("IsTransformersGame", &GameManager::IsTransformersGame);
    t.Field("TransformationTypes", &GameManager::TransformationTypes);
}

}  // namespace Game::Managers

ENGINE_TYPE(Game::Managers::GameManager, engine::Behaviour)
