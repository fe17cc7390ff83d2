// A callback every N seconds for a component that advances it once per step.
//
// The first advance calls at once; later ones when the countdown has run out. The overshoot
// is carried to the next interval. An exception from the callback leaves the countdown as it
// is, so the next advance tries again.
#pragma once

#include <functional>

namespace Game::GlobalComponent {

class SlowUpdateProc {
public:
    using SlowUpdateDelegate = std::function<void()>;

    SlowUpdateProc(SlowUpdateDelegate slowUpdate, float updateTime);

    // Once per step: the fixed step inside the physics phase, the frame time outside it.
    void ProceedOnFixedUpdate();

    float UpdateTime() const { return updateTime; }
    // Takes effect at the next rescheduling, also from inside the callback.
    void SetUpdateTime(float value) { updateTime = value; }
    // Inside the callback: the time since the previous call.
    float DeltaTime() const { return updateTime - updateCurrentTime; }

private:
    SlowUpdateDelegate slowUpdate;
    float updateTime;
    float updateCurrentTime = 0;
};

}  // namespace Game::GlobalComponent
