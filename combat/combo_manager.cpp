#include "combat/combo_manager.h"

using namespace engine;

namespace Game::Character {

ENGINE_TYPE(ComboManager, Behaviour)

void ComboManager::Awake() { instance.Register(this); }
void ComboManager::OnDestroy() { instance.Clear(this); }
void ComboManager::UpdateComboMeter(int, std::string_view, bool) {}
void ComboManager::Describe(TypeBuilder<ComboManager>&) {}

}  // namespace Game::Character
