/*
 * Exercises the local notification schedule, which is kept as a JSON file, and the launch intent
 * that carries a notification's callback text. The fixture's clock is a fixed start plus an
 * offset, so a test moves time by assigning the offset. Whether a notification is pending or
 * displayed follows from comparing its due time with that clock. Most checks read the file back
 * rather than asking the notifications object, so they also prove that each change was written
 * out.
 */
#include "sdk_test_support.h"

#include "platform/notifications.h"

#include <chrono>

namespace engine::testing {
namespace {

constexpr std::int64_t clockMs = 1'700'000'000'000;

class NotificationsTest : public SdkTest {
protected:
    NotificationsTest() {
        // The lambda reads elapsedMs through this on each call, so assigning the member moves the
        // clock at once.
        DateTime::SetClock([this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(clockMs + elapsedMs)); });
    }
    // The installed lambda points into this fixture and must not be called after it is gone.
    ~NotificationsTest() override { DateTime::SetClock({}); }

    Json Schedule() const { return ParseJson(Files::ReadAllText(SdkFile("notifications.json")).value_or(""), "schedule"); }

    // The ids come in file order, so comparisons check the order of the schedule as well as its
    // content.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        const Json schedule = Schedule();
        for (const Json& n : schedule["notifications"]) ids.push_back(n["id"].get<int>());
        return ids;
    }

    std::int64_t elapsedMs = 0;
};

TEST_F(NotificationsTest, SchedulingIsRecordedInTheDataFolder) {
    LocalNotifications& notifications = LocalNotifications::Current();
    notifications.start(7, "This is tittle", "Day la mo ta cua noti", 5, "normal noti");
    notifications.startSpecial(9, "Pintler Lashkin", " Robbery are every where", 86400, "d7");
    // dueTime is the clock in milliseconds plus the delay: 1700000000000 + 5 x 1000 =
    // 1700000005000.
    EXPECT_EQ(Schedule(), Json::parse(R"({"notifications": [
        {"id": 7, "title": "This is tittle", "message": "Day la mo ta cua noti", "delaySeconds": 5,
         "callbackText": "normal noti", "special": false, "dueTime": 1700000005000},
        {"id": 9, "title": "Pintler Lashkin", "message": " Robbery are every where", "delaySeconds": 86400,
         "callbackText": "d7", "special": true, "dueTime": 1700086400000}]})"));

    // Reusing id 7 replaces the old entry and puts the new one at the end, so the order becomes 9,
    // 7.
    notifications.start(7, "again", "later", 10, "d1");
    EXPECT_EQ(Ids(), (std::vector<int>{9, 7}));
    EXPECT_EQ(Schedule()["notifications"][1]["dueTime"], 1700000010000);
}

TEST_F(NotificationsTest, CancelTakesPendingOnesAndClearTakesDisplayedOnes) {
    LocalNotifications& notifications = LocalNotifications::Current();
    notifications.start(1, "t", "m", 10, "d1");
    notifications.start(2, "t", "m", 100, "d2");
    notifications.start(3, "t", "m", 1000, "d3");
    // Exactly the delay of notification 1, so one whose due time equals the clock already counts
    // as displayed.
    elapsedMs = 10'000;  // 1 is displayed now

    // Cancelling leaves 1 alone because it is displayed, removes the pending 2, and ignores 42,
    // which was never scheduled.
    notifications.CancelScheduledNotification(1);
    notifications.CancelScheduledNotification(2);
    notifications.CancelScheduledNotification(42);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));

    notifications.clearAllNotification();
    EXPECT_EQ(Ids(), (std::vector<int>{3}));
}

TEST_F(NotificationsTest, TheScheduleOfAnEarlierRunIsKept) {
    // Stands for what a previous run left behind. Starting id 5 must add to this list, not
    // overwrite it.
    WriteSdkFile("notifications.json", R"({"notifications": [{"id": 4, "title": "t", "message": "m", "delaySeconds": 60,
        "callbackText": "d2", "special": true, "dueTime": 1700000060000}]})");
    LocalNotifications& notifications = LocalNotifications::Current();
    notifications.start(5, "t", "m", 1, "d3");
    EXPECT_EQ(Ids(), (std::vector<int>{4, 5}));
    notifications.CancelScheduledNotification(4);
    EXPECT_EQ(Ids(), (std::vector<int>{5}));
}

class UnreadableScheduleTest : public NotificationsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableScheduleTest, IsSetAsideAndTheListStartsEmpty) {
    WriteSdkFile("notifications.json", GetParam());
    LogCapture log;
    LocalNotifications::Current().start(1, "t", "m", 1, "d1");
    EXPECT_TRUE(log.Contains(LogType::Error, "not a notification schedule; moved to notifications.json.bad"));
    // The unreadable text must survive unchanged under the new name, so nothing is lost when the
    // fresh list is saved.
    EXPECT_EQ(Files::ReadAllText(SdkFile("notifications.json.bad")), GetParam());
    EXPECT_EQ(Ids(), (std::vector<int>{1}));
}

// Broken at three depths: the JSON itself, the type of the list, and the type of a field within an
// entry.
INSTANTIATE_TEST_SUITE_P(Notifications, UnreadableScheduleTest,
                         ::testing::Values("{", R"({"notifications": 3})", R"({"notifications": [{"id": "x"}]})"));

TEST(LaunchIntent, CarriesTheNotificationsCallbackTextUntilRemoved) {
    EXPECT_FALSE(LaunchIntent::HasExtra(LaunchIntent::callbackExtra));
    EXPECT_EQ(LaunchIntent::GetStringExtra("call_back"), "");
    LaunchIntent::OpenedFromNotification("d2");
    EXPECT_TRUE(LaunchIntent::HasExtra("call_back"));
    EXPECT_EQ(LaunchIntent::GetStringExtra("call_back"), "d2");
    LaunchIntent::RemoveExtra("call_back");
    EXPECT_FALSE(LaunchIntent::HasExtra("call_back"));
    // Removing an extra that is already gone must be accepted without an exception.
    LaunchIntent::RemoveExtra("call_back");
}

}  // namespace
}  // namespace engine::testing
