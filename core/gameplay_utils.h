// Pausing play: the time scale goes to 0 and the game-sound channel is muted; resuming
// restores the time scale from before the first of a run of pauses.
#pragma once

#include <string>

class GameplayUtils {
public:
    static bool OnPause();
    static void PauseGame();
    static void ResumeGame();

    // The file a screenshot scaled by `superSize` (at least 1) goes to: the data folder's
    // "screen-" + width x height + "-" + local time "yyMMdd-HHmmss" + ".png". The 24-hour clock,
    // and "-1", "-2", ... for later shots within the same second, keep every shot's file.
    static std::string ScreenshotPath(int superSize);

private:
    static inline float _currentTimeScale = 1;
    static inline std::string lastShotTime;
    static inline int shotsInSecond = 0;
};
