// The level screen of the "Game" scene: pauses and resumes play for every panel that stops the
// game, ends the level once with a win or a loss, leaves to the menu after a confirmation, and
// offers the notification points where other parts hang their saving and clean-up.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/input.h"

#include <chrono>
#include <string_view>

class MenuPanelManager;

namespace engine {
class Animator;
class Slider;
class Text;
}  // namespace engine

namespace Game::UI {

class UIGame : public engine::Behaviour {
public:
    // The button that opens and closes the pause panel (P on a desktop).
    static constexpr std::string_view PauseButton = "Pause";
    // Leaving to the menu holds the main thread this long, so that the savers finish first.
    static constexpr std::chrono::milliseconds ExitHold{500};

    engine::KeyCode ScreenshotKey = engine::KeyCode::Keypad0;
    // A development aid: breaks into the debugger.
    engine::KeyCode PauseKey = engine::KeyCode::KeypadPeriod;
    engine::Ref<MenuPanelManager> PanelManager;
    engine::Ref<engine::GameObject> achievmentUI;
    engine::Ref<engine::Animator> PausePanel;
    engine::Ref<engine::Animator> LoosePanel;
    engine::Ref<engine::Animator> WinPanel;
    engine::Ref<engine::Text> Timer;
    engine::Ref<engine::Text> Score;
    engine::Ref<engine::Slider> ProgeressBar;
    engine::Ref<engine::Slider> HpBar;
    bool HDScreenshots = false;
    // Raised by Pause before the game stops.
    engine::Event<> OnPausePanelOpen;
    // Raised when the player confirms leaving to the menu.
    engine::Event<> OnExitInMenu;

    // The level screen that woke last, or none.
    static UIGame* Instance() { return instance.Get(); }
    static bool IsCompleted() { return isCompleted; }

    // Restarts play, clears the level's end and registers.
    void Awake() override;
    void OnDestroy() override { instance.Clear(this); }
    void Update() override;

    void SetProgress(float value);
    void SetHP(float value);
    // "mm:ss.f": minutes of the hour, seconds and tenths.
    void SetTime(std::chrono::milliseconds dateTime);
    void SetScore(int score);

    // Ends the level once: stops play, opens the win or loss panel and, on a win, raises the
    // stored stars of the current level and opens the next one.
    void Complete(bool won, int starsCount);
    void Win() { Complete(true, 2); }
    void Loose() { Complete(false, 0); }

    void Pause();
    void Resume();
    // Asks "Are you sure?", then leaves to the menu.
    void ExitInMenu();

    // The pause panel's own wiring: shown and play stopped, hidden and play restarted.
    void OpenPausePanel();
    void ClosePausePanel();

    static void Describe(engine::TypeBuilder<UIGame>& t);

private:
    void ExitAction();

    static inline SceneSingleton<UIGame> instance{"UIGame", SingletonWins::Last};
    static inline bool isCompleted = false;
};

}  // namespace Game::UI
