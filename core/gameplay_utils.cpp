#include "core/gameplay_utils.h"

#include "core/sound_manager.h"
#include "platform/engine.h"

using namespace engine;

bool GameplayUtils::OnPause() {
    return Time::timeScale() == 0;
}

void GameplayUtils::PauseGame() {
    if (Time::timeScale() > 0) _currentTimeScale = Time::timeScale();
    Time::SetTimeScale(0);
    SoundManager::instance().SetGameSoundMuted(true);
    Application::CollectGarbage();
}

void GameplayUtils::ResumeGame() {
    SoundManager::instance().SetGameSoundMuted(false);
    Time::SetTimeScale(_currentTimeScale);
}
