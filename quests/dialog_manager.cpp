#include "quests/dialog_manager.h"

using namespace engine;

namespace Game::DialogSystem {

ENGINE_TYPE(DialogManager, Behaviour)

DialogManager& DialogManager::Instance() { return instance.Required(); }
void DialogManager::Awake() { instance.Register(this); }
void DialogManager::OnDestroy() { instance.Clear(this); }
void DialogManager::Describe(TypeBuilder<DialogManager>&) {}
void DialogManager::StartDialog(std::string_view) {}

}  // namespace Game::DialogSystem
