// Game time. Inside the physics phase `time` is the fixed time and `deltaTime` the fixed step.
#pragma once

namespace engine {

class Time {
public:
    static float time();
    static float deltaTime();
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float value);
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float timeSinceLevelLoad();
    static float timeScale();
    static void SetTimeScale(float value);
    static int frameCount();
    // Caps one frame's game time, and so the physics steps it runs.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float value);
    static bool inFixedTimeStep();
};

}  // namespace engine
