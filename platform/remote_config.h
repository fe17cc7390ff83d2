// Remote configuration: values set on a server, fetched, then activated.
//
// `RemoteConfig::Current()` is the desktop stand-in. Its server is the JSON object in
// "sdk/remote_config_server.json" in the data folder (keys to numbers, texts or flags), read at
// each fetch. "sdk/remote_config.json" sets it:
//   "dependencyStatus"  "available" (default), "disabled", "missing", "updateRequired", "other"
//   "fetchDelay"        seconds a fetch takes (default 1)
//   "fetchOutcomes"     what each fetch does, in turn, the last one repeating: "success"
//                       (default), "failure", "throttled", "pending", "canceled"
//   "throttleSeconds"   how long a throttled fetch blocks (default 3600)
// A fetch while the dependencies are unavailable, or one whose server file is missing or is not
// a JSON object, fails. Both continuations run as sdk.h delivers callbacks.
#pragma once

#include "platform/json_fwd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableUpdateRequired, UnavailableOther };

std::string_view DependencyStatusName(DependencyStatus status);

enum class FetchTaskStatus { Completed, Faulted, Canceled };

enum class LastFetchStatus { Success, Failure, Pending };

enum class FetchFailureReason { None, Error, Throttled };

// A canceled fetch leaves it as it was; before the first fetch ends the status is Pending.
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    std::int64_t throttledEndTime = 0;  // Unix milliseconds
    std::int64_t fetchTime = 0;         // Unix milliseconds of the last successful fetch; 0 before one
};

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// A value as the server keeps it: text.
struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::StaticValue;

    // The text as a number; 0 when it is not one.
    double Double() const;
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    static RemoteConfig& Current();

    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> continuation) = 0;
    // An object of keys to numbers, texts or flags; replaces the defaults.
    virtual void SetDefaults(const Json& defaults) = 0;
    // A successful fetch younger than `cacheAgeSeconds` is kept instead of asking the server.
    virtual void FetchAsync(double cacheAgeSeconds, std::function<void(FetchTaskStatus)> continuation) = 0;
    virtual ConfigInfo info() const = 0;
    // True when there were fetched values not yet active.
    virtual bool ActivateFetched() = 0;
    // The active fetched value, else the default, else an empty static value.
    virtual ConfigValue GetValue(std::string_view key) const = 0;
};

}  // namespace engine
