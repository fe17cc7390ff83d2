#include "ui/ui_game.h"

#include "core/gameplay_utils.h"

namespace Game::UI {

void UIGame::Awake() {
    GameplayUtils::ResumeGame();
    isCompleted = false;
    instance.Register(this);
}

void UIGame::Pause() {
    OnPausePanelOpen.Raise();
    GameplayUtils::PauseGame();
}

void UIGame::Resume() { GameplayUtils::ResumeGame(); }

}  // namespace Game::UI

ENGINE_TYPE(Game::UI::UIGame, engine::Behaviour)
