/*
 * Keeps named stopwatches in one static list shared by all callers. Start creates or restarts a
 * watch, Stop halts it, and GetResults formats them in the order they were first started.
 */
#include "camera/profiler.h"

#include <stdexcept>

using engine::Stopwatch;

std::vector<std::pair<std::string, Stopwatch>> Profiler::timeSegments;

// Null for an unknown name. The pointer is valid only until Start adds another watch, which may
// move the vector's elements.
Stopwatch* Profiler::Find(const std::string& key) {
    for (auto& [name, watch] : timeSegments) {
        if (name == key) return &watch;
    }
    return nullptr;
}

void Profiler::Start(const std::string& key) {
    if (Stopwatch* watch = Find(key)) {
        // Restarting drops the earlier measurement; times do not add up across starts.
        watch->Restart();
        return;
    }
    timeSegments.emplace_back(key, Stopwatch::StartNew());
}

void Profiler::Stop(const std::string& key) {
    Stopwatch* watch = Find(key);
    if (!watch) throw std::out_of_range("Profiler: no stopwatch named " + key);
    watch->Stop();
}

std::vector<std::string> Profiler::GetResults() {
    std::vector<std::string> lines;
    lines.reserve(timeSegments.size());
    // Integer division, so Frequency must be at least 1000000 or the divisor below is 0.
    constexpr std::int64_t ticksPerMicrosecond = Stopwatch::Frequency / 1000000;
    for (const auto& [name, watch] : timeSegments) {
        lines.push_back(name + " " + std::to_string(watch.ElapsedMilliseconds()) + " [ms] | " +
                        std::to_string(watch.ElapsedTicks() / ticksPerMicrosecond) + " [us]");
    }
    return lines;
}
