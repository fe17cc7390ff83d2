/*
 * Runs a callback at intervals by counting engine step time down, with at most one call per step.
 */
#include "core/slow_update_proc.h"

#include "platform/engine/time.h"

#include <utility>

namespace Game::GlobalComponent {

SlowUpdateProc::SlowUpdateProc(SlowUpdateDelegate slowUpdate, float updateTime)
    : slowUpdate(std::move(slowUpdate)), updateTime(updateTime) {}

void SlowUpdateProc::ProceedOnFixedUpdate() {
    if (updateCurrentTime <= 0) {
        slowUpdate();
        // From -0.25 with a period of 1, the countdown restarts at 0.75.
        updateCurrentTime += updateTime;
    }
    updateCurrentTime -= engine::Time::deltaTime();
}

}  // namespace Game::GlobalComponent
