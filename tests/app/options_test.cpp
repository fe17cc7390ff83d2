#include "app/options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(Options, ReadsEveryFlag) {
    ParseResult r = ParseOptions({"--headless", "--scene", "Menu", "--seconds", "2.5", "--fps", "30", "--data-dir", "/tmp/d",
                                  "--report", "out.json", "--opened-from-notification", "daily", "--mobile", "--width", "800",
                                  "--height", "600", "--frames", "3", "--screenshot", "s.png", "--bot", "fly-over", "--input", "play.txt"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->scene, "Menu");
    EXPECT_DOUBLE_EQ(r.options->seconds, 2.5);
    EXPECT_DOUBLE_EQ(r.options->fps, 30);
    EXPECT_EQ(r.options->dataDir, "/tmp/d");
    EXPECT_EQ(r.options->reportPath, "out.json");
    EXPECT_EQ(r.options->openedFromNotification, "daily");
    EXPECT_TRUE(r.options->mobile);
    EXPECT_EQ(r.options->width, 800);
    EXPECT_EQ(r.options->height, 600);
    EXPECT_EQ(r.options->frames, 3);
    EXPECT_EQ(r.options->screenshot, "s.png");
    EXPECT_EQ(r.options->bot, "fly-over");
    EXPECT_EQ(r.options->inputScript, "play.txt");
}

struct BadFlags {
    std::vector<std::string> args;
    const char* error;
};

class RefusedFlags : public ::testing::TestWithParam<BadFlags> {};

TEST_P(RefusedFlags, EndWithAClearError) {
    ParseResult r = ParseOptions(GetParam().args);
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedFlags,
                         ::testing::Values(BadFlags{{"--bogus"}, "unknown flag: --bogus"},
                                           BadFlags{{"--scene"}, "--scene needs a value"},
                                           BadFlags{{"--seconds", "-1"}, "--seconds needs a positive number"},
                                           BadFlags{{"--fps", "fast"}, "--fps needs a positive number"},
                                           BadFlags{{"--fps", "nan"}, "--fps needs a positive number"},
                                           BadFlags{{"--seconds", "1e999"}, "--seconds needs a positive number"},
                                           BadFlags{{"--width", "0"}, "--width needs a positive whole number"},
                                           BadFlags{{"--frames", "2.5"}, "--frames needs a positive whole number"},
                                           BadFlags{{"--screenshot", "a.png"}, "--screenshot needs --frames"},
                                           BadFlags{{"--bot"}, "--bot needs one of: fly-over, walker"},
                                           BadFlags{{"--bot", "wander"}, "--bot needs one of: fly-over, walker"},
                                           BadFlags{{"--headless", "--bot", "walker", "--input", "play.txt"},
                                                    "--input and --bot walker both play the input; give one"},
                                           BadFlags{{"--headless", "--input"}, "--input needs a value"},
                                           BadFlags{{"--input", "play.txt"}, "--input needs --headless"}));

}  // namespace
}  // namespace app
