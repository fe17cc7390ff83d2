/*
 * Checks the file names given to screenshots, without taking any. The fixture pins what a name
 * depends on, namely the data folder, the time zone, the clock and the screen size, so that whole
 * paths can be compared as text. Asking twice at the same moment gives a numbered name, which is
 * why the tests move the clock between shots that should have plain ones.
 */
#include "core/gameplay_utils.h"

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

using namespace engine;

namespace {

class ScreenshotPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the zone just set, so that local time equals the clock's
        // UTC.
        tzset();
        DataFolders::SetDataDir(data.path());
        runtime = std::make_unique<Runtime>();  // the default 1920 x 1080 screen
    }
    void TearDown() override {
        runtime.reset();
        // The clock and the data folder are global settings and would otherwise carry over into
        // the next test.
        DateTime::SetClock({});
        DataFolders::SetDataDir({});
    }
    void SetNow(int hour, int minute, int second) {
        using namespace std::chrono;
        const auto t = sys_days{year{2026} / month{3} / day{10}} + hours{hour} + minutes{minute} + seconds{second};
        // The moment is captured by value, so the clock stands still until the next SetNow.
        DateTime::SetClock([t] { return time_point_cast<system_clock::duration>(t); });
    }
    std::string Named(const std::string& name) const { return data.path().string() + "/" + name; }

    TempFolder data;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(ScreenshotPathTest, NamesTheScaledSizeAndTheLocalTime) {
    struct Case {
        int superSize;
        const char* size;
    };
    const Case cases[] = {{0, "1920x1080"}, {-2, "1920x1080"}, {1, "1920x1080"}, {2, "3840x2160"}};
    int second = 0;
    for (const Case& c : cases) {
        // A second of its own for each case: three of them share a size and would otherwise get a
        // numbered ending.
        SetNow(9, 5, second);
        EXPECT_EQ(GameplayUtils::ScreenshotPath(c.superSize),
                  Named("screen-" + std::string(c.size) + "-260310-0905" + (second < 10 ? "0" : "") +
                        std::to_string(second) + ".png"))
            << c.superSize;
        ++second;
    }
}

TEST_F(ScreenshotPathTest, ShotsTwelveHoursOrASecondApartNeverShareAName) {
    SetNow(13, 30, 5);
    const std::string afternoon = GameplayUtils::ScreenshotPath(1);
    const std::string sameSecond = GameplayUtils::ScreenshotPath(1);
    const std::string third = GameplayUtils::ScreenshotPath(1);
    // On a twelve-hour clock 01:30:05 and 13:30:05 would read the same; the hour is written as 01
    // and 13.
    SetNow(1, 30, 5);
    const std::string night = GameplayUtils::ScreenshotPath(1);
    EXPECT_EQ(afternoon, Named("screen-1920x1080-260310-133005.png"));
    EXPECT_EQ(sameSecond, Named("screen-1920x1080-260310-133005-1.png"));
    EXPECT_EQ(third, Named("screen-1920x1080-260310-133005-2.png"));
    EXPECT_EQ(night, Named("screen-1920x1080-260310-013005.png"));
}

}  // namespace
