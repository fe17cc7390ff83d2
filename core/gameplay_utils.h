// Pausing play: the time scale goes to 0 and the game-sound channel is muted; resuming
// restores the time scale from before the first of a run of pauses.
#pragma once

class GameplayUtils {
public:
    static bool OnPause();
    static void PauseGame();
    static void ResumeGame();

private:
    static inline float _currentTimeScale = 1;
};
