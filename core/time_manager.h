// Cooldown and new-day checks on stored time stamps (file times: 100-ns ticks since 1601, UTC).
#pragma once

#include <cstdint>

class TimeManager {
public:
    static bool OnCoolDown(std::int64_t cdStartTime, std::int64_t cooldown);
    // Whole seconds left, truncated towards zero; negative once the cooldown is over.
    static int RemainingCooldawn(std::int64_t cdStartTime, std::int64_t cooldown);
    // Whether today's local date is later than the stamp's.
    static bool AnotherDay(std::int64_t cdStartTime);
};
