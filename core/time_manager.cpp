/*
 * Compares stored stamps with the current clock, after scaling cooldowns from seconds to ticks.
 */
#include "core/time_manager.h"

#include "platform/files.h"

using engine::DateTime;

namespace {
constexpr std::int64_t kTicksPerSecond = 10'000'000;
}

bool TimeManager::OnCoolDown(std::int64_t cdStartTime, std::int64_t cooldown) {
    // A cooldown of 5 adds 50,000,000 ticks, and it is over at exactly that moment.
    return DateTime::Now().ToFileTime() < cdStartTime + cooldown * kTicksPerSecond;
}

int TimeManager::RemainingCooldawn(std::int64_t cdStartTime, std::int64_t cooldown) {
    // With 9,000,000 ticks left this gives 0 while OnCoolDown is still true.
    return static_cast<int>((cdStartTime + cooldown * kTicksPerSecond - DateTime::Now().ToFileTime()) / kTicksPerSecond);
}

bool TimeManager::AnotherDay(std::int64_t cdStartTime) {
    // Only the dates count: 23:59 to 00:01 is another day.
    return DateTime::Now().Date() > DateTime::FromFileTime(cdStartTime).Date();
}
