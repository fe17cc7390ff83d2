#include "progression/level_manager.h"

using namespace engine;

namespace Game::Character::Stats {

ENGINE_TYPE(LevelManager, Behaviour)

void LevelManager::Awake() { instance.Register(this); }
void LevelManager::OnDestroy() { instance.Clear(this); }
void LevelManager::AddExperience(int, bool) {}
void LevelManager::Describe(TypeBuilder<LevelManager>&) {}

}  // namespace Game::Character::Stats
