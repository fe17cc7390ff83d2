/*
 * Tests how results of background work get back to the caller, using the remote configuration as
 * the sample service. By default a finished callback waits for the next frame and runs on the main
 * thread; with worker delivery it runs on the worker with no frame at all. The tests therefore
 * separate waiting for the workers from stepping a frame, and Settle does both. The malformed
 * configuration cases also show that bad settings leave a service usable with its defaults.
 */
#include "sdk_test_support.h"

#include "platform/remote_config.h"

#include <thread>

namespace engine::testing {
namespace {

using SdkDeliveryTest = SdkTest;

TEST_F(SdkDeliveryTest, CallbacksRunOnTheMainThreadAtFrameStart) {
    std::thread::id calledOn;
    RemoteConfig::Current().CheckAndFixDependencies([&](DependencyStatus) { calledOn = std::this_thread::get_id(); });
    Sdk::WaitForWorkers();
    // A default-constructed id stands for no thread, so equality means the callback has not run
    // yet.
    EXPECT_EQ(calledOn, std::thread::id());  // waiting for the next frame
    Step(1, 0);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(SdkDeliveryTest, WorkerDeliveryCallsFromTheWorkerWithoutAFrame) {
    Sdk::SetDelivery(SdkDelivery::WorkerThread);
    std::thread::id calledOn;
    RemoteConfig::Current().CheckAndFixDependencies([&](DependencyStatus) { calledOn = std::this_thread::get_id(); });
    // No Step follows, so a callback that still waited for a frame would leave the id at its
    // default and fail the first check.
    Sdk::WaitForWorkers();
    EXPECT_NE(calledOn, std::thread::id());
    EXPECT_NE(calledOn, std::this_thread::get_id());
}

TEST_F(SdkDeliveryTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    bool second = false;
    RemoteConfig& config = RemoteConfig::Current();
    // The throwing handler is queued first, so the second one runs only if the exception is caught
    // for each callback on its own.
    config.CheckAndFixDependencies([](DependencyStatus) { throw std::runtime_error("broken handler"); });
    config.CheckAndFixDependencies([&](DependencyStatus) { second = true; });
    Settle();
    EXPECT_TRUE(log.Contains(LogType::Exception, "broken handler"));
    EXPECT_TRUE(second);
}

struct MalformedConfig {
    const char* text;
    const char* error;
};

class MalformedConfigTest : public SdkTest, public ::testing::WithParamInterface<MalformedConfig> {};

// The remote configuration stands for every service: they share the reader.
TEST_P(MalformedConfigTest, FallsBackToTheDefaultsWithALoggedError) {
    WriteSdkFile("remote_config.json", GetParam().text);
    // A valid server file, so that the fetch can complete once the defaults are in use.
    WriteSdkFile("remote_config_server.json", R"({"red": 1})");
    LogCapture log;
    RemoteConfig& config = RemoteConfig::Current();
    // The error must be logged by the time Current() returns, which is why the capture is created
    // before that call.
    EXPECT_TRUE(log.Contains(LogType::Error, GetParam().error));

    // Both start at values the callbacks are not expected to deliver, so a callback that never ran
    // is noticed.
    DependencyStatus dependencies = DependencyStatus::UnavailableOther;
    FetchTaskStatus status = FetchTaskStatus::Canceled;
    config.CheckAndFixDependencies([&](DependencyStatus s) { dependencies = s; });
    config.FetchAsync(0, [&](FetchTaskStatus s) { status = s; });
    // Settle steps a frame of no time, so only the explicit steps count: 0.99 s is short of the
    // one second default, and 0.01 more reaches it.
    Step(1, 0.99);
    Settle();
    EXPECT_EQ(status, FetchTaskStatus::Canceled);  // the default delay of a second has not passed
    Step(1, 0.01);
    Settle();
    EXPECT_EQ(dependencies, DependencyStatus::Available);
    EXPECT_EQ(status, FetchTaskStatus::Completed);
}

// The first two cases spoil the whole file, the others a single field each. The same default
// behaviour is expected from all of them.
INSTANTIATE_TEST_SUITE_P(
    Sdk, MalformedConfigTest,
    ::testing::Values(
        MalformedConfig{"{not json", "remote_config.json: not a JSON object; using the defaults"},
        MalformedConfig{"[1, 2]", "remote_config.json: not a JSON object; using the defaults"},
        MalformedConfig{R"({"fetchDelay": "soon"})", R"("fetchDelay" must be a number of at least 0; using the default)"},
        MalformedConfig{R"({"fetchDelay": -1})", R"("fetchDelay" must be a number of at least 0; using the default)"},
        MalformedConfig{R"({"fetchOutcomes": ["success", 3]})", R"("fetchOutcomes" must be a text or an array of texts)"},
        MalformedConfig{R"({"fetchOutcomes": ["later"]})", R"("fetchOutcomes" holds an unknown outcome)"},
        MalformedConfig{R"({"dependencyStatus": "sideways"})", R"("dependencyStatus" is not a known status)"}));

}  // namespace
}  // namespace engine::testing
