// The level screen of the "Game" scene: pauses and resumes play for every panel that stops the
// game, and offers the notification points where other parts hang their saving and clean-up.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

namespace Game::UI {

class UIGame : public engine::Behaviour {
public:
    // Raised by Pause before the game stops.
    engine::Event<> OnPausePanelOpen;
    // Raised when the player confirms leaving to the menu.
    engine::Event<> OnExitInMenu;

    // The level screen that woke last, or none.
    static UIGame* Instance() { return instance.Get(); }
    static bool IsCompleted() { return isCompleted; }

    // Restarts play and registers.
    void Awake() override;
    void OnDestroy() override { instance.Clear(this); }

    void Pause();
    void Resume();

private:
    static inline SceneSingleton<UIGame> instance{"UIGame", SingletonWins::Last};
    static inline bool isCompleted = false;
};

}  // namespace Game::UI
