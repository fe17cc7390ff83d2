#include "core/gameplay_utils.h"

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/render.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Stands in for the window: a 4 x 2 frame, and the window's writing of the queued shots.
class FakeWindow final : public RenderBackend {
public:
    // Only writes the queued shots, so a shot reaches the disk during the Frame call after its
    // request.
    void RenderFrame(RenderSystem& scene) override { scene.WriteScreenshots(); }
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
        width = 4;
        height = 2;
        // Four bytes for each of the 4 x 2 pixels; the value does not matter, since only the size
        // is checked.
        rgba.assign(4 * 2 * 4, 200);
        return true;
    }
};

// The width and height in a PNG file's header.
std::array<int, 2> PngSize(const std::filesystem::path& file) {
    const auto bytes = Files::ReadAllText(file);
    // A PNG header needs 24 bytes to hold both numbers. A missing or short file gives 0 x 0, which
    // matches no expected size, so the test fails without reading past the end.
    if (!bytes || bytes->size() < 24) return {0, 0};
    auto number = [&](std::size_t at) {
        int value = 0;
        // PNG numbers have the high byte first: 0, 0, 0, 12 gives 12. Without the cast a byte
        // above 127 could count as negative where char is signed.
        for (std::size_t i = at; i < at + 4; ++i) value = value * 256 + static_cast<unsigned char>((*bytes)[i]);
        return value;
    };
    // The width starts at 16, after the 8 byte signature and the length and type of the first
    // chunk; the height follows it.
    return {number(16), number(20)};
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        DataFolders::SetDataDir(data.path());
        runtime = std::make_unique<Runtime>();
        // Sets the size that goes into the names, whatever the default is.
        Screen::SetSize(1920, 1080, 96);
    }
    void TearDown() override {
        runtime.reset();
        // Put back only after the runtime has ended, so it runs on the set clock and folder to the
        // last.
        DateTime::SetClock({});
        DataFolders::SetDataDir({});
    }
    void SetNow(int hour, int minute, int second) {
        using namespace std::chrono;
        const auto t = sys_days{year{2026} / month{3} / day{10}} + hours{hour} + minutes{minute} + seconds{second};
        DateTime::SetClock([t] { return time_point_cast<system_clock::duration>(t); });
    }
    std::string Named(const std::string& name) const { return data.path().string() + "/" + name; }

    TempFolder data;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(ScreenshotTest, NamesTheScaledSizeAndTheLocalTime) {
    struct Case {
        int superSize;
        const char* size;
    };
    // Factors below 1 count as 1, and 2 doubles both sides: 1920 x 1080 becomes 3840 x 2160.
    const Case cases[] = {{0, "1920x1080"}, {-2, "1920x1080"}, {1, "1920x1080"}, {2, "3840x2160"}};
    int second = 0;
    for (const Case& c : cases) {
        SetNow(9, 5, second);
        EXPECT_EQ(GameplayUtils::ScreenshotPath(c.superSize),
                  Named("screen-" + std::string(c.size) + "-260310-0905" + (second < 10 ? "0" : "") +
                        std::to_string(second) + ".png"))
            << c.superSize;
        ++second;
    }
}

TEST_F(ScreenshotTest, ShotsTwelveHoursOrASecondApartNeverShareAName) {
    SetNow(13, 30, 5);
    const std::string afternoon = GameplayUtils::ScreenshotPath(1);
    // Asked again within the same second, the path gets -1 and then -2 before the extension.
    const std::string sameSecond = GameplayUtils::ScreenshotPath(1);
    const std::string third = GameplayUtils::ScreenshotPath(1);
    SetNow(1, 30, 5);
    const std::string night = GameplayUtils::ScreenshotPath(1);
    EXPECT_EQ(afternoon, Named("screen-1920x1080-260310-133005.png"));
    EXPECT_EQ(sameSecond, Named("screen-1920x1080-260310-133005-1.png"));
    EXPECT_EQ(third, Named("screen-1920x1080-260310-133005-2.png"));
    EXPECT_EQ(night, Named("screen-1920x1080-260310-013005.png"));
}

TEST_F(ScreenshotTest, InTheWindowTheShotIsWrittenUnderItsNameAtItsFactor) {
    FakeWindow window;
    // The runtime only borrows the window, which is a local of this test, so the backend is taken
    // off again at the end, before the window goes out of scope.
    runtime->System<RenderSystem>().SetBackend(&window);
    // The factor scales the captured 4 x 2 frame, so 3 writes 12 x 6 pixels, although the name
    // says 5760x3240.
    const std::pair<int, std::array<int, 2>> cases[] = {{0, {4, 2}}, {-1, {4, 2}}, {3, {12, 6}}};
    // Starting at 10 keeps the seconds at two digits, so the expected name needs no padding.
    int second = 10;
    for (const auto& [superSize, size] : cases) {
        SetNow(21, 0, second);
        LogCapture log;
        GameplayUtils::PerformScreenshot(superSize);
        // The shot is written here, so the log and the file can be checked only after this frame.
        runtime->Frame(0.02);
        const std::string path = Named("screen-" + std::to_string(1920 * std::max(superSize, 1)) + "x" +
                                       std::to_string(1080 * std::max(superSize, 1)) + "-260310-2100" +
                                       std::to_string(second++) + ".png");
        EXPECT_TRUE(log.Contains(LogType::Log, "Screenshot saved to location: " + path)) << superSize;
        EXPECT_EQ(PngSize(path), size) << superSize;
    }
    runtime->System<RenderSystem>().SetBackend(nullptr);
}

TEST_F(ScreenshotTest, HeadlessTheShotIsRefusedWithAWarning) {
    SetNow(9, 0, 0);
    LogCapture log;
    // Called without a factor; the name checked at the end is the one a shot at this moment would
    // have had at factor 1.
    GameplayUtils::PerformScreenshot();
    runtime->Frame(0.02);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Screenshot not taken: there is no window to capture"));
    // No ordinary log line either, so a refused shot is not reported as saved.
    EXPECT_EQ(log.Count(LogType::Log), 0);
    EXPECT_FALSE(Files::Exists(Named("screen-1920x1080-260310-090000.png")));
}

}  // namespace
