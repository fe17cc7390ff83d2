// Analytics: the mobile analytics service, the engine's own custom events, and the web
// analytics hit client.
//
// The desktop stand-ins have no network: everything they would send waits in an offline queue,
// one JSON object a line. `Analytics::Current()` appends to "sdk/analytics_queue.jsonl" in the
// data folder; "sdk/analytics.json" sets "collectionEnabled" (default true; false drops
// everything). The hit client appends to the queue file it is given at `Init`.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnalyticsParameter {
    std::string key;
    std::string value;
};

class Analytics {
public:
    virtual ~Analytics() = default;

    static Analytics& Current();

    // An event without a name is dropped with a logged error.
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    // The engine's analytics service.
    virtual void CustomEvent(std::string_view name, const std::vector<AnalyticsParameter>& data) = 0;
};

// Screen views and events for a web analytics service, queued while offline.
class AnalyticsHitClient {
public:
    virtual ~AnalyticsHitClient() = default;

    static AnalyticsHitClient& Current();

    // Opens the queue file for appending; hits before `Init` or after `Dispose` are dropped.
    virtual void Init(std::string_view trackingId, std::string_view clientId, std::string_view appName,
                      std::string_view version, bool https, const std::filesystem::path& queuePath) = 0;
    virtual void LogScreen(std::string_view name, std::string_view resolution, int colourDepth,
                           std::string_view language) = 0;
    virtual void LogEvent(std::string_view category, std::string_view action, std::string_view label) = 0;
    // While opted out, hits are dropped.
    virtual void SetOptOut(bool optOut) = 0;
    // Closes the queue file.
    virtual void Dispose() = 0;
};

}  // namespace engine
