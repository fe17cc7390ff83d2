/*
 * Drives the two analytics clients and reads back the queue files they write. The fixture pins the
 * clock to one instant, so the time in a record is a known number and whole JSON objects can be
 * compared. Queue files are read one line at a time, one JSON value per line, so a record that
 * spilled onto a second line would show up as a parse problem or a wrong count. The hit client
 * also depends on call order: hits reach the file only between Init and Dispose, and not while
 * opted out.
 */
#include "sdk_test_support.h"

#include "platform/analytics.h"

#include <chrono>
#include <sstream>

namespace engine::testing {
namespace {

constexpr std::int64_t clockMs = 1'700'000'000'000;

class AnalyticsTest : public SdkTest {
protected:
    AnalyticsTest() {
        DateTime::SetClock([] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(clockMs)); });
    }
    // The clock is installed through a static call and is not owned by the fixture, so the pinned
    // one is replaced with an empty function before the next test.
    ~AnalyticsTest() override { DateTime::SetClock({}); }

    // Every line of a queue file as JSON.
    static std::vector<Json> Lines(const std::filesystem::path& file) {
        // A queue file that cannot be read counts as empty text and gives no lines.
        std::vector<Json> lines;
        std::istringstream text(Files::ReadAllText(file).value_or(""));
        for (std::string line; std::getline(text, line);) lines.push_back(ParseJson(line, file.string()));
        return lines;
    }
};

TEST_F(AnalyticsTest, EventsAndUserPropertiesAreAppendedToTheOfflineQueue) {
    Analytics& analytics = Analytics::Current();
    analytics.LogEvent("ra_free_ammo");
    analytics.LogEvent("ads_impress", {{"action_name", "ads_reward"}, {"status_Ad_position", "ra_gem"}, {"status_Ads", "True"}});
    analytics.SetUserProperty("time_play", "125");
    analytics.CustomEvent("T_TInGame_5M", {});

    const std::vector<Json> lines = Lines(SdkFile("analytics_queue.jsonl"));
    // An ASSERT, because the indexing below would run past the end of a shorter vector.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], Json::parse(R"({"kind": "event", "name": "ra_free_ammo", "parameters": {}, "time": 1700000000000})"));
    // Comparing the dumped text pins the key order and the compact spacing too, and shows that
    // "True" stays a text and does not become a flag.
    EXPECT_EQ(DumpJson(lines[1]["parameters"]), R"({"action_name":"ads_reward","status_Ad_position":"ra_gem","status_Ads":"True"})");
    EXPECT_EQ(lines[2], Json::parse(R"({"kind": "userProperty", "name": "time_play", "value": "125", "time": 1700000000000})"));
    EXPECT_EQ(lines[3]["kind"], "customEvent");
    EXPECT_EQ(lines[3]["name"], "T_TInGame_5M");
}

TEST_F(AnalyticsTest, TextsWithQuotesAndNewLinesStayOneLine) {
    // The value holds a quote, a real line break and a brace. Unescaped, the break would split the
    // record in two for std::getline.
    Analytics::Current().LogEvent("push_notification", {{"value", "d2\"\n{"}});
    const std::vector<Json> lines = Lines(SdkFile("analytics_queue.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["parameters"]["value"], "d2\"\n{");
}

TEST_F(AnalyticsTest, AnEventWithoutANameIsDropped) {
    LogCapture log;
    Analytics::Current().LogEvent("");
    Analytics::Current().SetUserProperty("", "1");
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_FALSE(Files::Exists(SdkFile("analytics_queue.jsonl")));
}

TEST_F(AnalyticsTest, DisabledCollectionQueuesNothing) {
    WriteSdkFile("analytics.json", R"({"collectionEnabled": false})");
    Analytics::Current().LogEvent("freemode", {{"time", "30"}});
    EXPECT_FALSE(Files::Exists(SdkFile("analytics_queue.jsonl")));
}

TEST_F(AnalyticsTest, TheHitClientQueuesScreensAndEventsBetweenInitAndDispose) {
    LogCapture log;
    const std::filesystem::path queue = folder / "offline" / "hits.txt";
    AnalyticsHitClient& client = AnalyticsHitClient::Current();
    client.LogEvent("SystemInfo_since_v001", "ScreenDPI", "96");
    EXPECT_TRUE(log.Contains(LogType::Warning, "not initialised; the hit is dropped"));

    client.Init("UA-1-1", "0000ABCDdeadbeef", "herocity", "1.0", true, queue);
    client.LogScreen("level-Game", "1920x1080", 32, "en");
    // Of the hits sent between Init and Dispose, processorCount falls in the opted-out span and is
    // lost; deviceModel comes after Dispose. That leaves the screen and ScreenDPI, hence two
    // lines.
    client.SetOptOut(true);
    client.LogEvent("SystemInfo_since_v001", "processorCount", "8");
    client.SetOptOut(false);
    client.LogEvent("SystemInfo_since_v001", "ScreenDPI", "96");
    client.Dispose();
    client.LogEvent("SystemInfo_since_v001", "deviceModel", "PC");

    const std::vector<Json> lines = Lines(queue);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Json::parse(R"({"tid": "UA-1-1", "cid": "0000ABCDdeadbeef", "an": "herocity", "av": "1.0",
        "https": true, "t": "screenview", "cd": "level-Game", "sr": "1920x1080", "sd": "32-bits", "ul": "en",
        "time": 1700000000000})"));
    EXPECT_EQ(lines[1]["t"], "event");
    EXPECT_EQ(lines[1]["ea"], "ScreenDPI");
    EXPECT_EQ(lines[1]["el"], "96");

    // The file is read here while the client is still initialised, so a hit must reach it without
    // waiting for Dispose.
    client.Init("UA-1-1", "0000ABCDdeadbeef", "herocity", "1.0", true, queue);
    client.LogEvent("c", "a", "l");
    EXPECT_EQ(Lines(queue).size(), 3u);  // appended after what was queued
}

TEST_F(AnalyticsTest, AnUnopenableQueueIsAnError) {
    LogCapture log;
    AnalyticsHitClient& client = AnalyticsHitClient::Current();
    // After a failed open the client must behave as if not initialised: the next hit is dropped
    // with a warning.
    client.Init("UA-1-1", "c", "a", "1", false, folder.path());  // a folder
    EXPECT_TRUE(log.Contains(LogType::Error, "cannot open the offline queue"));
    client.LogScreen("level-Menu", "1x1", 16, "en");
    EXPECT_TRUE(log.Contains(LogType::Warning, "the hit is dropped"));
}

}  // namespace
}  // namespace engine::testing
