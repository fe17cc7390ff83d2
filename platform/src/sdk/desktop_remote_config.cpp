// Remote configuration on a desktop: the "server" is a local JSON file, read on the worker.
#include "platform/src/sdk/sdk_config.h"
#include "platform/src/sdk/sdk_services.h"

#include "platform/files.h"

#include <cstdlib>
#include <map>
#include <optional>

namespace engine {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the listed enumerators. With no `default` in the switch,
    // compilers can warn when a new status has no case.
    return "UnavailableOther";
}

// The whole text must parse as a number: "12" gives 12, while "12px" and "true" give 0.
double ConfigValue::Double() const {
    if (text.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() ? value : 0;
}

namespace {

using Values = std::map<std::string, std::string, std::less<>>;

enum class Outcome { Success, Failure, Throttled, Pending, Canceled };

// The keys are the spellings accepted in the configuration file, and they point at string
// literals, which live as long as the program.
const std::map<std::string_view, DependencyStatus> dependencyNames = {
    {"available", DependencyStatus::Available},
    {"disabled", DependencyStatus::UnavailableDisabled},
    {"missing", DependencyStatus::UnavailableMissing},
    {"updateRequired", DependencyStatus::UnavailableUpdateRequired},
    {"other", DependencyStatus::UnavailableOther},
};

const std::map<std::string_view, Outcome> outcomeNames = {
    {"success", Outcome::Success}, {"failure", Outcome::Failure}, {"throttled", Outcome::Throttled},
    {"pending", Outcome::Pending}, {"canceled", Outcome::Canceled},
};

// A server value as text: numbers and flags as JSON writes them.
std::optional<std::string> ValueText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    // The number 5 becomes "5" and the flag true becomes "true".
    if (value.is_number() || value.is_boolean()) return DumpJson(value);
    return std::nullopt;
}

// Values pass through two stages: a fetch fills `fetched` on the worker, and `ActivateFetched`
// makes them `active`, where `GetValue` prefers them to `defaults`. The settings from the
// configuration file are written only in the constructor, so the worker reads them without the
// lock.
class DesktopRemoteConfig : public RemoteConfig {
public:
    explicit DesktopRemoteConfig(SdkServices& services) : services(services), serverPath(services.File("remote_config_server.json")) {
        const std::filesystem::path file = services.File("remote_config.json");
        const SdkConfig config = SdkConfig::Load(file);
        const std::string status = config.Text("dependencyStatus", "available");
        if (auto it = dependencyNames.find(status); it != dependencyNames.end()) {
            dependencies = it->second;
        } else {
            Debug::LogError(file.string() + ": \"dependencyStatus\" is not a known status; using the default");
        }
        fetchDelay = config.Number("fetchDelay", 1, 0);
        throttleSeconds = config.Number("throttleSeconds", 3600, 0);
        for (const std::string& name : config.Texts("fetchOutcomes")) {
            auto it = outcomeNames.find(name);
            if (it == outcomeNames.end()) {
                Debug::LogError(file.string() + ": \"fetchOutcomes\" holds an unknown outcome; using the default");
                // One unknown name discards the whole list: "failure" followed by a misspelt name
                // leaves no outcomes, and the fallback below makes each fetch a success.
                outcomes.clear();
                break;
            }
            outcomes.push_back(it->second);
        }
        // `FetchAsync` takes `front()`, so the list must never be empty.
        if (outcomes.empty()) outcomes.push_back(Outcome::Success);
    }

    // Goes through the worker even though the status is already known, so the continuation is not
    // called from inside this call.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> continuation) override {
        services.After(0, [this, continuation = std::move(continuation)] {
            services.Deliver([continuation, status = dependencies] { continuation(status); });
        });
    }

    void SetDefaults(const Json& values) override {
        if (!values.is_object()) {
            Debug::LogError("RemoteConfig: the defaults must be an object of keys to values");
            return;
        }
        // Built before taking the lock and then moved in whole. A new call replaces all earlier
        // defaults rather than merging with them, and an unusable value costs only its own key.
        Values texts;
        for (const auto& [key, value] : values.items()) {
            if (auto text = ValueText(value)) {
                texts[key] = *text;
            } else {
                Debug::LogError("RemoteConfig: the default \"" + key + "\" is not a number, text or flag");
            }
        }
        std::lock_guard lock(mutex);
        defaults = std::move(texts);
    }

    void FetchAsync(double cacheAgeSeconds, std::function<void(FetchTaskStatus)> continuation) override {
        // Chosen at the call, not when the delay ends, so overlapping fetches use up the outcomes
        // in the order they were requested.
        const Outcome outcome = outcomes.front();
        // The last outcome stays and repeats: with "throttled", "success" the first fetch is
        // throttled and all later ones succeed.
        if (outcomes.size() > 1) outcomes.erase(outcomes.begin());
        services.After(fetchDelay, [this, outcome, cacheAgeSeconds, continuation = std::move(continuation)] {
            const FetchTaskStatus status = Fetch(outcome, cacheAgeSeconds);
            services.Deliver([continuation, status] { continuation(status); });
        });
    }

    // Returns a copy made under the lock, so the caller sees one consistent state while a fetch
    // may be changing it.
    ConfigInfo info() const override {
        std::lock_guard lock(mutex);
        return state;
    }

    bool ActivateFetched() override {
        std::lock_guard lock(mutex);
        if (!fetched) return false;
        // Replaces the active set entirely: a key absent from the new values falls back to its
        // default.
        active = std::move(*fetched);
        // A moved-from optional still counts as holding a value; without the reset, a second call
        // would activate the emptied map.
        fetched.reset();
        return true;
    }

    ConfigValue GetValue(std::string_view key) const override {
        std::lock_guard lock(mutex);
        if (auto it = active.find(key); it != active.end()) return {it->second, ValueSource::RemoteValue};
        if (auto it = defaults.find(key); it != defaults.end()) return {it->second, ValueSource::DefaultValue};
        return {};
    }

private:
    // On the worker.
    FetchTaskStatus Fetch(Outcome outcome, double cacheAgeSeconds) {
        const std::int64_t now = Device::WallClockMilliseconds();
        // Any status but Available overrides the configured outcome, so even a throttled or
        // canceled one is handled as a failure.
        if (dependencies != DependencyStatus::Available) outcome = Outcome::Failure;
        {
            // This scope releases the lock before the file is read, so the main thread does not
            // wait on the disk. The mutex is not recursive, so the later lock would otherwise
            // deadlock.
            std::lock_guard lock(mutex);
            // Cancellation leaves `state` untouched.
            if (outcome == Outcome::Canceled) return FetchTaskStatus::Canceled;
            // With an age of 60, a fetch 59,999 ms after the last good one completes without
            // reading the file, and `fetched` stays as it is; at 60,000 ms the file is read. An
            // age of 0 always reads.
            if (outcome == Outcome::Success && cacheAgeSeconds > 0 && state.fetchTime > 0 &&
                now - state.fetchTime < static_cast<std::int64_t>(cacheAgeSeconds * 1000)) {
                return Finish(LastFetchStatus::Success, FetchFailureReason::None);
            }
        }
        std::optional<Values> values;
        if (outcome == Outcome::Success) {
            values = ReadServer();
            if (!values) outcome = Outcome::Failure;
        }
        std::lock_guard lock(mutex);
        switch (outcome) {
            case Outcome::Success:
                // Replaces values that were fetched but not yet activated.
                fetched = std::move(values);
                state.fetchTime = now;
                return Finish(LastFetchStatus::Success, FetchFailureReason::None);
            case Outcome::Throttled:
                // Seconds to milliseconds: the default 3600 puts the end 3,600,000 ms after `now`.
                state.throttledEndTime = now + static_cast<std::int64_t>(throttleSeconds * 1000);
                // The returned `Completed` is dropped because a throttled task reports as faulted.
                Finish(LastFetchStatus::Failure, FetchFailureReason::Throttled);
                return FetchTaskStatus::Faulted;
            case Outcome::Pending:
                return Finish(LastFetchStatus::Pending, FetchFailureReason::None);
            case Outcome::Failure:
            // Canceled has already returned above; it is listed so that the switch names each
            // outcome.
            case Outcome::Canceled:
                break;
        }
        Finish(LastFetchStatus::Failure, FetchFailureReason::Error);
        return FetchTaskStatus::Faulted;
    }

    // With `mutex` held.
    FetchTaskStatus Finish(LastFetchStatus status, FetchFailureReason reason) {
        state.lastFetchStatus = status;
        state.lastFetchFailureReason = reason;
        return FetchTaskStatus::Completed;
    }

    // On the worker: the server's values, or none when its file cannot be read.
    std::optional<Values> ReadServer() {
        const std::optional<std::string> text = Files::ReadAllText(serverPath);
        const Json root = text ? TryParseJson(*text) : Json(nullptr);
        if (!root.is_object()) {
            services.LogLater(LogType::Error, "RemoteConfig: " + serverPath.string() + " is missing or not a JSON object");
            return std::nullopt;
        }
        // A member that cannot become text is logged and skipped, and the rest still count. An
        // empty object is a valid result with no values, so the fetch succeeds.
        Values values;
        for (const auto& [key, value] : root.items()) {
            if (auto text = ValueText(value)) {
                values[key] = *text;
            } else {
                services.LogLater(LogType::Error, "RemoteConfig: " + serverPath.string() + ": \"" + key + "\" is not a number, text or flag");
            }
        }
        return values;
    }

    SdkServices& services;
    std::filesystem::path serverPath;
    DependencyStatus dependencies = DependencyStatus::Available;
    double fetchDelay = 1;
    double throttleSeconds = 3600;
    std::vector<Outcome> outcomes;  // main thread only

    mutable std::mutex mutex;  // guards the state below, which fetches change on the worker
    ConfigInfo state;
    Values defaults;
    // Empty until a fetch reads the server file, and again after activation.
    std::optional<Values> fetched;
    Values active;
};

}  // namespace

std::unique_ptr<RemoteConfig> MakeDesktopRemoteConfig(SdkServices& services) {
    return std::make_unique<DesktopRemoteConfig>(services);
}

}  // namespace engine
