// Driving by touch alone under --mobile: the input script steps the hero toward the car parked
// beside the spawn, presses the get-in button, holds the gas pedal and turns the wheel one way and
// the other. The report's vehicles block holds one entry, the distance and the change of side of
// the steering, at every frame rate: the script's times are seconds, not frames.
#include "app/headless_runner.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace {

constexpr const char* kScript = "tests/fixtures/input/drive_by_touch.txt";

Json RunScript(double fps) {
    const TempFolder folder;
    app::Options options;
    options.headless = true;
    options.mobile = true;
    options.scene = "Game";
    options.seconds = 30;
    options.fps = fps;
    options.inputScript = kScript;
    options.dataDir = (folder.path() / "data").string();
    options.reportPath = (folder.path() / "report.json").string();
    const TestDataFolder data;
    Prefs::SetStore(std::make_unique<MemoryPrefsStore>());
    const int code = app::RunHeadless(options);
    Prefs::SetStore(nullptr);
    EXPECT_EQ(code, 0);
    const auto text = Files::ReadAllText(folder.path() / "report.json");
    if (code != 0 || !text) {
        ADD_FAILURE() << "the run wrote no report";
        return nullptr;
    }
    return ParseJson(*text, "report");
}

class TouchDrivingScenario : public ::testing::TestWithParam<double> {};

TEST_P(TouchDrivingScenario, TheHeroGetsInAndDrivesFiftyMetresSteeringBothWays) {
    const Json report = RunScript(GetParam());
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    ASSERT_TRUE(report.contains("vehicles"));
    const Json& vehicles = report["vehicles"];
    ASSERT_EQ(vehicles["entries"].size(), 1u);
    EXPECT_EQ(vehicles["entries"][0]["model"], "Alpine") << "the car beside the spawn";
    EXPECT_TRUE(vehicles["entries"][0]["left"].is_null()) << "no get-out button was touched";
    EXPECT_GE(vehicles["distance"].get<float>(), 50);
    EXPECT_GE(vehicles["steeringChanges"].get<int>(), 1);
    EXPECT_EQ(vehicles["wrecks"], 0);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TouchDrivingScenario, ::testing::Values(30.0, 60.0, 144.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

}  // namespace
