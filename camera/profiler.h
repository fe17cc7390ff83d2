// Named stopwatches whose readings the camera modes show in their debug overlay.
#pragma once

#include "platform/device.h"

#include <string>
#include <utility>
#include <vector>

class Profiler {
public:
    // Restarts the stopwatch of that name from zero, or creates and starts one.
    static void Start(const std::string& key);
    // Throws std::out_of_range for a name never started.
    static void Stop(const std::string& key);
    // One line per stopwatch in creation order: name, whole milliseconds, whole microseconds.
    static std::vector<std::string> GetResults();

private:
    static engine::Stopwatch* Find(const std::string& key);
    static std::vector<std::pair<std::string, engine::Stopwatch>> timeSegments;
};
