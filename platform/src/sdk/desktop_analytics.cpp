// Analytics on a desktop: with no network, every event waits in an offline queue file.
#include "platform/src/sdk/sdk_config.h"
#include "platform/src/sdk/sdk_services.h"

#include <fstream>

namespace engine {
namespace {

Json ParametersObject(const std::vector<AnalyticsParameter>& parameters) {
    Json object = Json::object();
    // A key given twice keeps its last value.
    for (const AnalyticsParameter& parameter : parameters) object[parameter.key] = parameter.value;
    return object;
}

bool WriteLine(std::ofstream& file, const Json& line) {
    file << DumpJson(line) << '\n';
    // Flushing pushes the buffered line out, so a failed write shows in the state returned below.
    // A stream that never opened gives false as well.
    file.flush();
    return static_cast<bool>(file);
}

// Every kind of record goes through Queue, which appends it as one line of JSON, so the file can
// be read line by line.
class DesktopAnalytics : public Analytics {
public:
    explicit DesktopAnalytics(SdkServices& services) : queuePath(services.File("analytics_queue.jsonl")) {
        collectionEnabled = SdkConfig::Load(services.File("analytics.json")).Flag("collectionEnabled", true);
    }

    // Recorded with an empty "parameters" object, so both forms of LogEvent write lines of the
    // same shape.
    void LogEvent(std::string_view name) override { LogEvent(name, {}); }

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override {
        Queue("event", name, {{"parameters", ParametersObject(parameters)}});
    }

    void SetUserProperty(std::string_view name, std::string_view value) override {
        Queue("userProperty", name, {{"value", value}});
    }

    void CustomEvent(std::string_view name, const std::vector<AnalyticsParameter>& data) override {
        Queue("customEvent", name, {{"parameters", ParametersObject(data)}});
    }

private:
    void Queue(std::string_view kind, std::string_view name, Json fields) {
        // Tested before the name, so with collection off even a nameless event passes without an
        // error.
        if (!collectionEnabled) return;
        if (name.empty()) {
            Debug::LogError("Analytics: dropped a " + std::string(kind) + " without a name");
            return;
        }
        Json line = {{"kind", kind}, {"name", name}};
        // update overwrites equal keys. Parameters are nested under their own key, so one called
        // "name" cannot replace the event's name.
        line.update(fields);
        line["time"] = Device::WallClockMilliseconds();
        // Append mode keeps earlier records and creates a missing file. The stream lives for this
        // one record and closes on return.
        std::ofstream file(queuePath, std::ios::app);
        if (!WriteLine(file, line)) Debug::LogError("Analytics: cannot write the offline queue " + queuePath.string());
    }

    std::filesystem::path queuePath;
    bool collectionEnabled = true;
};

// Keeps its file open from Init to Dispose, unlike DesktopAnalytics, and merges the fields common
// to all hits into each line.
class DesktopHitClient : public AnalyticsHitClient {
public:
    void Init(std::string_view trackingId, std::string_view clientId, std::string_view appName,
              std::string_view version, bool https, const std::filesystem::path& path) override {
        // Init may be called again: opening a stream that is already open fails, so the old file
        // is closed first.
        Dispose();
        std::error_code ec;
        // The error code is ignored because a folder that could not be made shows up as a failed
        // open just below.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        queue.open(path, std::ios::app);
        if (!queue) {
            Debug::LogError("Analytics hit client: cannot open the offline queue " + path.string());
            return;
        }
        queuePath = path;
        common = {{"tid", trackingId}, {"cid", clientId}, {"an", appName}, {"av", version}, {"https", https}};
    }

    void LogScreen(std::string_view name, std::string_view resolution, int colourDepth, std::string_view language) override {
        Hit({{"t", "screenview"}, {"cd", name}, {"sr", resolution}, {"sd", std::to_string(colourDepth) + "-bits"}, {"ul", language}});
    }

    void LogEvent(std::string_view category, std::string_view action, std::string_view label) override {
        Hit({{"t", "event"}, {"ec", category}, {"ea", action}, {"el", label}});
    }

    void SetOptOut(bool value) override { optOut = value; }

    // May be called repeatedly. Clearing the stream drops old failure flags, so a later Init
    // starts fresh; until then hits are dropped with a warning.
    void Dispose() override {
        if (queue.is_open()) queue.close();
        queue.clear();
    }

private:
    void Hit(const Json& fields) {
        // An opted-out client drops hits silently, even before Init.
        if (optOut) return;
        if (!queue.is_open()) {
            Debug::LogWarning("Analytics hit client: not initialised; the hit is dropped");
            return;
        }
        // Works on a copy, so the fields of one hit do not carry over into the next.
        Json line = common;
        line.update(fields);
        line["time"] = Device::WallClockMilliseconds();
        if (!WriteLine(queue, line)) Debug::LogError("Analytics hit client: cannot write the offline queue " + queuePath.string());
    }

    std::ofstream queue;
    std::filesystem::path queuePath;
    Json common;
    bool optOut = false;
};

}  // namespace

std::unique_ptr<Analytics> MakeDesktopAnalytics(SdkServices& services) { return std::make_unique<DesktopAnalytics>(services); }

std::unique_ptr<AnalyticsHitClient> MakeDesktopHitClient(SdkServices&) { return std::make_unique<DesktopHitClient>(); }

}  // namespace engine
