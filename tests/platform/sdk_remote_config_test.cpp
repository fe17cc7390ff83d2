/*
 * Follows remote values from the server file to the caller. A fetch only stages values;
 * ActivateFetched makes them visible, and until then lookups fall back to the defaults and finally
 * to a static empty value. Outcomes, delay and throttling are scripted in the configuration file,
 * while the fixture supplies the server file and a clock that moves by assigning an offset. Tests
 * write the configuration first, start a fetch, let the worker and a frame deliver the callback,
 * then inspect the status and the values.
 */
#include "sdk_test_support.h"

#include "platform/remote_config.h"

#include <chrono>

namespace engine::testing {
namespace {

constexpr std::int64_t clockMs = 1'700'000'000'000;

class RemoteConfigTest : public SdkTest {
protected:
    RemoteConfigTest() {
        // Reads elapsedMs on each call, so a test ages the cached fetch by assigning the member.
        DateTime::SetClock([this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(clockMs + elapsedMs)); });
        WriteSdkFile("remote_config_server.json", R"({"force_ads": 1.7, "start_ads": 1, "name": "blue", "on": true})");
    }
    // The clock lambda holds a pointer to this fixture, so it is taken out before the fixture goes
    // away.
    ~RemoteConfigTest() override { DateTime::SetClock({}); }

    RemoteConfig& Configure(const std::string& text) {
        // The file is written before Current() is called, so the settings are in place when the
        // service is first used.
        WriteSdkFile("remote_config.json", text);
        return RemoteConfig::Current();
    }

    // Fetches with no delay and returns the task's status.
    FetchTaskStatus Fetch(RemoteConfig& config, double cacheAge = 0) {
        // Canceled is also a real outcome, so done is what tells a delivered Canceled from a
        // callback that never ran.
        FetchTaskStatus status = FetchTaskStatus::Canceled;
        bool done = false;
        config.FetchAsync(cacheAge, [&](FetchTaskStatus s) {
            status = s;
            done = true;
        });
        // The callback refers to locals of this function, so it has to run before the return.
        Settle();
        EXPECT_TRUE(done);
        return status;
    }

    std::int64_t elapsedMs = 0;
};

TEST_F(RemoteConfigTest, ValuesComeFromDefaultsUntilAFetchIsActivated) {
    RemoteConfig& config = Configure(R"({"fetchDelay": 0.5})");
    config.SetDefaults({{"force_ads", 0}, {"red", 2}});
    EXPECT_EQ(config.GetValue("force_ads").source, ValueSource::DefaultValue);
    EXPECT_EQ(config.GetValue("red").Double(), 2);
    // A key found neither on the server nor in the defaults still gives a value: the static
    // source, which reads as 0.
    EXPECT_EQ(config.GetValue("missing").source, ValueSource::StaticValue);
    EXPECT_EQ(config.GetValue("missing").Double(), 0);

    bool done = false;
    config.FetchAsync(0, [&](FetchTaskStatus) { done = true; });
    // Half of the 0.5 s delay: the callback must not have run, and the status reads Pending. The
    // second step completes the delay.
    Step(1, 0.25);
    Settle();
    EXPECT_FALSE(done);
    EXPECT_EQ(config.info().lastFetchStatus, LastFetchStatus::Pending);
    Step(1, 0.25);
    Settle();
    ASSERT_TRUE(done);
    EXPECT_EQ(config.info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(config.info().fetchTime, clockMs);
    EXPECT_EQ(config.GetValue("force_ads").Double(), 0);  // fetched, not yet active

    EXPECT_TRUE(config.ActivateFetched());
    // The first activation used up the fetched values, so there is nothing new to activate.
    EXPECT_FALSE(config.ActivateFetched());
    EXPECT_EQ(config.GetValue("force_ads").source, ValueSource::RemoteValue);
    EXPECT_DOUBLE_EQ(config.GetValue("force_ads").Double(), 1.7);
    EXPECT_EQ(config.GetValue("red").source, ValueSource::DefaultValue);  // not on the server
    EXPECT_EQ(config.GetValue("name").text, "blue");
    // A text that is not a number reads as 0 instead of failing, and the JSON flag true is exposed
    // as the text "true".
    EXPECT_EQ(config.GetValue("name").Double(), 0);
    EXPECT_EQ(config.GetValue("on").text, "true");
}

TEST_F(RemoteConfigTest, ScriptedOutcomesComeInTurnAndTheLastRepeats) {
    RemoteConfig& config = Configure(R"({"fetchDelay": 0, "throttleSeconds": 60,
        "fetchOutcomes": ["failure", "throttled", "pending", "canceled", "success"]})");
    struct Expected {
        FetchTaskStatus task;
        LastFetchStatus status;
        FetchFailureReason reason;
    };
    const Expected expected[] = {
        {FetchTaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error},
        {FetchTaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled},
        {FetchTaskStatus::Completed, LastFetchStatus::Pending, FetchFailureReason::None},
        {FetchTaskStatus::Canceled, LastFetchStatus::Pending, FetchFailureReason::None},  // left as it was
        {FetchTaskStatus::Completed, LastFetchStatus::Success, FetchFailureReason::None},
        {FetchTaskStatus::Completed, LastFetchStatus::Success, FetchFailureReason::None},
    };
    // Each fetch takes the next scripted outcome. There are five outcomes and six rows, so the
    // last row shows "success" being repeated.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Fetch(config), expected[i].task);
        EXPECT_EQ(config.info().lastFetchStatus, expected[i].status);
        EXPECT_EQ(config.info().lastFetchFailureReason, expected[i].reason);
        // Only a successful fetch leaves something to activate. A pending one completes its task,
        // yet activation still returns false.
        EXPECT_EQ(config.ActivateFetched(), expected[i].status == LastFetchStatus::Success);
    }
    // Set by the throttled second fetch as clock plus throttleSeconds, 60 x 1000 ms. The four
    // later fetches must leave it unchanged.
    EXPECT_EQ(config.info().throttledEndTime, clockMs + 60'000);
}

TEST_F(RemoteConfigTest, AFailedFetchKeepsTheActiveValues) {
    RemoteConfig& config = Configure(R"({"fetchDelay": 0, "fetchOutcomes": ["success", "failure"]})");
    EXPECT_EQ(Fetch(config), FetchTaskStatus::Completed);
    config.ActivateFetched();
    EXPECT_EQ(Fetch(config), FetchTaskStatus::Faulted);
    // The failed fetch staged nothing, so the 1.7 activated earlier stays in force.
    EXPECT_FALSE(config.ActivateFetched());
    EXPECT_DOUBLE_EQ(config.GetValue("force_ads").Double(), 1.7);
    EXPECT_EQ(config.info().fetchTime, clockMs);
}

TEST_F(RemoteConfigTest, ABrokenServerFileFailsTheFetch) {
    // An empty file, a cut-off object, and valid JSON that is not an object must all fail in the
    // same way.
    for (const char* server : {"", "{\"red\": ", "[1]"}) {
        SCOPED_TRACE(server);
        WriteSdkFile("remote_config_server.json", server);
        // A new capture for each round, so an error logged for an earlier text cannot satisfy the
        // check.
        LogCapture log;
        RemoteConfig& config = Configure(R"({"fetchDelay": 0})");
        EXPECT_EQ(Fetch(config), FetchTaskStatus::Faulted);
        EXPECT_EQ(config.info().lastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_TRUE(log.Contains(LogType::Error, "remote_config_server.json is missing or not a JSON object"));
    }
}

TEST_F(RemoteConfigTest, AFreshCachedFetchIsKeptInsteadOfAskingTheServer) {
    RemoteConfig& config = Configure(R"({"fetchDelay": 0})");
    Fetch(config);
    config.ActivateFetched();
    WriteSdkFile("remote_config_server.json", R"({"force_ads": 0})");
    // With a cache age of 60 s, a fetch 59 s old is still fresh: the task completes but brings
    // nothing to activate, although the server file has changed. At exactly 60 s it is stale, and
    // the new value 0 is fetched.
    elapsedMs = 59'000;
    EXPECT_EQ(Fetch(config, 60), FetchTaskStatus::Completed);
    EXPECT_FALSE(config.ActivateFetched());
    elapsedMs = 60'000;
    EXPECT_EQ(Fetch(config, 60), FetchTaskStatus::Completed);
    EXPECT_TRUE(config.ActivateFetched());
    EXPECT_EQ(config.GetValue("force_ads").Double(), 0);
    EXPECT_EQ(config.info().fetchTime, clockMs + 60'000);
}

TEST_F(RemoteConfigTest, UnavailableDependenciesAreReportedAndFetchesFail) {
    RemoteConfig& config = Configure(R"({"fetchDelay": 0, "dependencyStatus": "updateRequired"})");
    // Starts at the opposite of the expected result, so the check passes only if the callback ran.
    DependencyStatus status = DependencyStatus::Available;
    config.CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
    Settle();
    EXPECT_EQ(status, DependencyStatus::UnavailableUpdateRequired);
    EXPECT_EQ(DependencyStatusName(status), "UnavailableUpdateRequired");
    EXPECT_EQ(Fetch(config), FetchTaskStatus::Faulted);
}

TEST_F(RemoteConfigTest, BadDefaultsAreRejected) {
    LogCapture log;
    RemoteConfig& config = Configure("{}");
    config.SetDefaults({{"red", 1}});
    config.SetDefaults(Json::array({1, 2}));
    EXPECT_TRUE(log.Contains(LogType::Error, "the defaults must be an object"));
    // Only the bad entry is refused; start_ads from the same object is kept. The call replaces the
    // earlier set as a whole, which is why red ends up with the static source.
    config.SetDefaults({{"start_ads", 1}, {"list", Json::array({1})}});
    EXPECT_TRUE(log.Contains(LogType::Error, "the default \"list\" is not a number, text or flag"));
    EXPECT_EQ(config.GetValue("start_ads").Double(), 1);
    EXPECT_EQ(config.GetValue("red").source, ValueSource::StaticValue);  // replaced
}

}  // namespace
}  // namespace engine::testing
