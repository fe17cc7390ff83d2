/*
 * Runs the level's HUD and its stops. The setters push progress, health, time and score into
 * widgets that may be missing. The pause button toggles the pause panel until `Complete` sets the
 * shared `isCompleted` flag, which `Awake` clears for the next level. `Complete` stops play, shows
 * the result and stores it through `LevelsProfile`. Leaving goes through the yes/no dialog to
 * `ExitAction`, which loads the menu.
 */
#include "ui/ui_game.h"

#include "core/constants.h"
#include "core/gameplay_utils.h"
#include "input/controls.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "ui/ad_manager.h"
#include "ui/levels_profile.h"
#include "ui/m_application.h"
#include "ui/menu_panel_manager.h"
#include "ui/universal_yes_no_panel.h"

#include <cstdio>
#include <thread>

using namespace engine;

namespace Game::UI {

namespace {

// The cached remote switch that forces the pause interstitial.
constexpr const char* kForceAdsKey = "force_ads";

void PlayPanelSound(const Animator& panel) {
    if (AudioSource* sound = panel.GetComponent<AudioSource>()) sound->Play();
}

}  // namespace

void UIGame::Describe(TypeBuilder<UIGame>& t) {
    t.Field("ScreenshotKey", &UIGame::ScreenshotKey);
    t.Field("PauseKey", &UIGame::PauseKey);
    t.Field("PanelManager", &UIGame::PanelManager);
    t.Field("achievmentUI", &UIGame::achievmentUI);
    t.Field("PausePanel", &UIGame::PausePanel);
    t.Field("LoosePanel", &UIGame::LoosePanel);
    t.Field("WinPanel", &UIGame::WinPanel);
    t.Field("Timer", &UIGame::Timer);
    t.Field("Score", &UIGame::Score);
    t.Field("ProgeressBar", &UIGame::ProgeressBar);
    t.Field("HpBar", &UIGame::HpBar);
    t.Field("HDScreenshots", &UIGame::HDScreenshots);
    t.Method("Win", &UIGame::Win);
    t.Method("Loose", &UIGame::Loose);
    t.Method("Pause", &UIGame::Pause);
    t.Method("Resume", &UIGame::Resume);
    t.Method("ExitInMenu", &UIGame::ExitInMenu);
    t.Method("OpenPausePanel", &UIGame::OpenPausePanel);
    t.Method("ClosePausePanel", &UIGame::ClosePausePanel);
}

void UIGame::Awake() {
    // A pause or a finished level leaves the game stopped, so a new screen has to start play
    // again.
    GameplayUtils::ResumeGame();
    // The flag is static and outlives the scene. Left set, it would make `Complete` and the pause
    // button do nothing in the next level.
    isCompleted = false;
    instance.Register(this);
}

void UIGame::Update() {
    if (Input::GetKeyDown(ScreenshotKey)) GameplayUtils::PerformScreenshot(HDScreenshots ? 2 : 1);
    if (Input::GetKeyDown(PauseKey)) {
        Debug::Break();
        return;
    }
    // After the end the button is ignored, because closing the pause panel would restart play
    // behind the win or loss panel.
    if (!Controls::GetButtonDown(PauseButton) || isCompleted) return;
    const Animator* panel = PausePanel.Get();
    if (panel && panel->gameObject()->activeSelf()) {
        ClosePausePanel();
    } else {
        OpenPausePanel();
    }
}

void UIGame::SetProgress(float value) {
    if (Slider* bar = ProgeressBar.Get()) bar->SetValue(value);
}

void UIGame::SetHP(float value) {
    if (Slider* bar = HpBar.Get()) bar->SetValue(value);
}

void UIGame::SetTime(std::chrono::milliseconds dateTime) {
    Text* text = Timer.Get();
    if (!text) return;
    // A countdown that has run past its end shows as "00:00.0".
    const long long ms = dateTime.count() < 0 ? 0 : dateTime.count();
    char buffer[16];
    // 83456 ms gives 1 minute, 83 % 60 = 23 seconds and 834 % 10 = 4 tenths: "01:23.4". Minutes
    // wrap at the hour, so 3600000 ms shows "00:00.0".
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld.%lld", ms / 60000 % 60, ms / 1000 % 60, ms / 100 % 10);
    text->text = buffer;
}

void UIGame::SetScore(int score) {
    if (Text* text = Score.Get()) text->text = std::to_string(score);
}

void UIGame::Complete(bool won, int starsCount) {
    // The first result counts: a loss reported after a win neither opens a second panel nor plays
    // its sound.
    if (isCompleted) return;
    isCompleted = true;
    GameplayUtils::PauseGame();
    Animator* panel = (won ? WinPanel : LoosePanel).Get();
    if (panel) {
        if (MenuPanelManager* panels = PanelManager.Get()) panels->OpenPanel(panel);
        PlayPanelSound(*panel);
    }
    if (!won) return;
    const int level = MApplication::CurrentLevel();
    LevelInfo current = LevelsProfile::GetLevelInfo(level);
    // Stars only go up: a win with 2 replaces a stored 1 but leaves a stored 3 alone.
    if (current.StarsCount < starsCount) {
        current.StarsCount = starsCount;
        LevelsProfile::SetLevelInfo(level, current);
    }
    // Written only while the next level is closed, since writing {true, 0} over an open one would
    // wipe the stars already earned there.
    if (!LevelsProfile::GetLevelInfo(level + 1).IsAvailable) LevelsProfile::SetLevelInfo(level + 1, {true, 0});
}

void UIGame::Pause() {
    OnPausePanelOpen.Raise();
    GameplayUtils::PauseGame();
    // An absent key reads as 0, so no ad is asked for by default.
    if (Prefs::GetInt(kForceAdsKey, 0) > 0) {
        if (AdManager* ads = AdManager::instance()) ads->ShowAdUnit("pause", true);
    }
}

void UIGame::Resume() { GameplayUtils::ResumeGame(); }

void UIGame::OpenPausePanel() {
    if (Animator* panel = PausePanel.Get()) panel->gameObject()->SetActive(true);
    Pause();
}

void UIGame::ClosePausePanel() {
    if (Animator* panel = PausePanel.Get()) panel->gameObject()->SetActive(false);
    Resume();
}

void UIGame::ExitInMenu() {
    // "No" needs no action because the panel closes itself after either answer. The final false
    // keeps "Yes" clickable.
    UniversalYesNoPanel* dialog = UniversalYesNoPanel::Instance();
    if (!dialog) {
        Debug::LogWarning("UIGame: no UniversalYesNoPanel to confirm leaving", this);
        return;
    }
    // A checked handle: the question may wait behind another one.
    dialog->DisplayOffer("Exit game", "Are you sure?", [self = Ref<UIGame>(this)] {
        if (UIGame* screen = self.Get()) screen->ExitAction();
    }, nullptr, false);
}

void UIGame::ExitAction() {
    // The order matters: listeners run while the level's objects still exist, the hold follows,
    // and the scene is replaced last.
    OnExitInMenu.Raise();
    std::this_thread::sleep_for(ExitHold);
    SceneManager::LoadScene(Constants::SceneName(Constants::Scenes::Menu));
}

}  // namespace Game::UI

ENGINE_TYPE(Game::UI::UIGame, engine::Behaviour)
