/*
 * Plays short runs without a window on the fixture content and judges them by the exit code and by
 * the JSON report left on disk. The report is read after a run that returned 0; a scene that
 * cannot be found gives 2 and leaves no file.
 */
#include "app/headless_runner.h"
#include "platform/files.h"
#include "platform/json.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace app {
namespace {

class HeadlessRunner : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side out of each other's reports.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("headless-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    Options FixtureRun(const std::string& scene) {
        Options options;
        options.headless = true;
        options.scene = scene;
        options.seconds = 1;
        options.fps = 50;
        options.contentDir = "tests/fixtures/content";
        options.reportPath = (folder / "report.json").string();
        return options;
    }
};

TEST_F(HeadlessRunner, RunsTheSceneAndReportsWhatHappened) {
    ASSERT_EQ(RunHeadless(FixtureRun("Many")), 0);
    auto text = engine::Files::ReadAllText(folder / "report.json");
    ASSERT_TRUE(text);
    engine::Json report = engine::ParseJson(*text, "report");
    EXPECT_EQ(report["scene"], "Many");
    // One second at 50 frames per second; the equal number of fixed steps means one step per
    // frame.
    EXPECT_EQ(report["frames"], 50);
    EXPECT_EQ(report["fixedSteps"], 50);
    EXPECT_EQ(report["objectsAlive"], 200);
    EXPECT_EQ(report["errors"], 0);
    EXPECT_TRUE(report["fixedStepSeconds"].contains("median"));
    EXPECT_GT(report["peakMemoryBytes"].get<double>(), 0);
}

TEST_F(HeadlessRunner, AMissingSceneEndsWithExitCodeTwoAndNoReport) {
    EXPECT_EQ(RunHeadless(FixtureRun("NoSuchScene")), 2);
    EXPECT_FALSE(std::filesystem::exists(folder / "report.json"));
}

}  // namespace
}  // namespace app
