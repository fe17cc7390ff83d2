/*
 * Freezes and resumes play through the engine's time scale and the game-sound mute, and builds
 * screenshot file names. The remembered time scale and the last shot's second are static, so all
 * callers share them.
 */
#include "core/gameplay_utils.h"

#include "core/sound_manager.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/files.h"

#include <algorithm>

using namespace engine;

bool GameplayUtils::OnPause() {
    return Time::timeScale() == 0;
}

void GameplayUtils::PauseGame() {
    // A second pause finds the scale already at 0 and must not store it, or resuming would set 0
    // and leave the game frozen.
    if (Time::timeScale() > 0) _currentTimeScale = Time::timeScale();
    Time::SetTimeScale(0);
    SoundManager::instance().SetGameSoundMuted(true);
    Application::CollectGarbage();
}

void GameplayUtils::ResumeGame() {
    SoundManager::instance().SetGameSoundMuted(false);
    Time::SetTimeScale(_currentTimeScale);
}

std::string GameplayUtils::ScreenshotPath(int superSize) {
    const int factor = std::max(superSize, 1);
    const std::string time = DateTime::Now().ToString("yyMMdd-HHmmss");
    shotsInSecond = time == lastShotTime ? shotsInSecond + 1 : 0;
    lastShotTime = time;
    std::string path = Application::persistentDataPath() + "/screen-" + std::to_string(Device::screenWidth() * factor) +
                       "x" + std::to_string(Device::screenHeight() * factor) + "-" + time;
    if (shotsInSecond > 0) path += "-" + std::to_string(shotsInSecond);
    return path + ".png";
}
