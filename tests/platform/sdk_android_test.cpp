#include "sdk_test_support.h"

#include "platform/android.h"
#include "platform/device.h"

namespace engine::testing {
namespace {

using AndroidTest = SdkTest;

struct ApiLevelCase {
    const char* text;  // none: no file
    int level;
    bool error;
};

class ApiLevelTest : public SdkTest, public ::testing::WithParamInterface<ApiLevelCase> {};

TEST_P(ApiLevelTest, ComesFromTheConfiguration) {
    // A null text leaves the file unwritten, which must give the default 26 without an error,
    // unlike 0 and 25.5, which give 26 with one.
    if (GetParam().text) WriteSdkFile("android.json", GetParam().text);
    LogCapture log;
    EXPECT_EQ(Android::Current().SDK_INT(), GetParam().level);
    EXPECT_EQ(log.Contains(LogType::Error, "\"apiLevel\" must be a whole number of at least 1"), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Android, ApiLevelTest,
                         ::testing::Values(ApiLevelCase{nullptr, 26, false}, ApiLevelCase{R"({"apiLevel": 24})", 24, false},
                                           ApiLevelCase{R"({"apiLevel": 0})", 26, true},
                                           ApiLevelCase{R"({"apiLevel": 25.5})", 26, true}));

TEST_F(AndroidTest, AToastIsOnTheOverlayForItsLength) {
    LogCapture log;
    Android& android = Android::Current();
    android.ShowToast("No internet connection!", ToastLength::LENGTH_SHORT);
    android.ShowToast("Saved", ToastLength::LENGTH_LONG);
    EXPECT_TRUE(log.Contains(LogType::Log, "Toast: No internet connection!"));
    ASSERT_EQ(Sdk::toasts().size(), 2u);
    EXPECT_EQ(Sdk::toasts()[0].text, "No internet connection!");

    // 7 x 0.25 = 1.75 s, so both toasts are still up. The next step lands exactly on 2 s, and the
    // short one must already be gone then.
    Step(7, 0.25);
    EXPECT_EQ(Sdk::toasts().size(), 2u);
    Step(1, 0.25);  // 2 s
    ASSERT_EQ(Sdk::toasts().size(), 1u);
    EXPECT_EQ(Sdk::toasts()[0].text, "Saved");
    Step(6, 0.25);  // 3.5 s
    EXPECT_TRUE(Sdk::toasts().empty());
}

TEST_F(AndroidTest, MovingToTheBackSucceedsHeadless) {
    LogCapture log;
    EXPECT_TRUE(Android::Current().moveTaskToBack(true));
    EXPECT_TRUE(log.Contains(LogType::Log, "Android: task moved to the back"));
}

TEST_F(AndroidTest, DeviceInformationHeadless) {
    EXPECT_GT(Device::systemMemorySize(), 0);
    // One bad field must not spoil its neighbours: the height falls back to 1080 while width and
    // dpi keep their configured values.
    WriteSdkFile("device.json", R"({"screenWidth": 1280, "screenHeight": "tall", "dpi": 320})");
    LogCapture log;
    EXPECT_EQ(Device::screenWidth(), 1280);
    EXPECT_EQ(Device::screenHeight(), 1080);
    EXPECT_TRUE(log.Contains(LogType::Error, "device.json: \"screenHeight\" must be a whole number of at least 1"));
    EXPECT_EQ(Device::dpi(), 320);
}

}  // namespace
}  // namespace engine::testing
