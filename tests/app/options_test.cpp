/*
 * Feeds argument lists to the command-line parser and checks that each gives either filled options
 * or one exact error text. Accepted lists are read back field by field; refused ones stand in a
 * table that pairs the arguments with their message. The numeric ranges appear in the refusals, in
 * the test of the bounds and in the usage text, so a changed bound has to be changed in all three.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(Options, ReadsEveryFlagOfEitherMode) {
    // The fly-over bot goes together with an input script here, unlike walker, gunner, powers and
    // fighter, which the table below refuses beside --input.
    ParseResult r = ParseOptions({"--headless", "--scene", "Menu", "--seconds", "2.5", "--fps", "30", "--data-dir", "/tmp/d",
                                  "--report", "out.json", "--opened-from-notification", "daily", "--mobile", "--bot", "fly-over", "--input", "play.txt"});
    // Checked before any field is read, since a refused list leaves no options; the parser's own
    // error is printed as the reason.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->scene, "Menu");
    EXPECT_DOUBLE_EQ(r.options->seconds, 2.5);
    EXPECT_DOUBLE_EQ(r.options->fps, 30);
    EXPECT_EQ(r.options->dataDir, "/tmp/d");
    EXPECT_EQ(r.options->reportPath, "out.json");
    EXPECT_EQ(r.options->openedFromNotification, "daily");
    EXPECT_TRUE(r.options->mobile);
    EXPECT_EQ(r.options->bot, "fly-over");
    EXPECT_EQ(r.options->inputScript, "play.txt");

    // The window's own flags, and a bot to watch.
    r = ParseOptions({"--width", "800", "--height", "600", "--frames", "3", "--screenshot", "s.png", "--bot", "walker"});
    ASSERT_TRUE(r.options) << r.error;
    // The first list asked for headless; a new parse has to start from the defaults and carry
    // nothing over from it.
    EXPECT_FALSE(r.options->headless);
    EXPECT_EQ(r.options->width, 800);
    EXPECT_EQ(r.options->height, 600);
    EXPECT_EQ(r.options->frames, 3);
    EXPECT_EQ(r.options->screenshot, "s.png");
    EXPECT_EQ(r.options->bot, "walker");
}

// The arguments come without the program's name, and error is the whole message, not a part of it.
struct BadFlags {
    std::vector<std::string> args;
    const char* error;
};

class RefusedFlags : public ::testing::TestWithParam<BadFlags> {};

TEST_P(RefusedFlags, EndWithAClearError) {
    ParseResult r = ParseOptions(GetParam().args);
    // A refusal gives no options at all, not a half-filled set, even when some flags before the
    // bad one were good.
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.error, GetParam().error);
}

// Beside plain mistakes the rows hold numbers that slip through careless checks. 1e999 is too
// large for a double; nan compares false with both bounds, so a test for "below the least or above
// the greatest" would let it pass; the twenty-digit width overflows a 64-bit integer; 8193 and
// 216001 are one past the limit; 2.5 is a number but not a whole one. The window flags clash with
// --headless whichever comes first. A new bot's name belongs in both --bot messages.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedFlags,
                         ::testing::Values(BadFlags{{"--bogus"}, "unknown flag: --bogus"},
                                           BadFlags{{"--scene"}, "--scene needs a value"},
                                           BadFlags{{"--seconds", "-1"}, "--seconds needs a number in 0.001..3600"},
                                           BadFlags{{"--seconds", "0"}, "--seconds needs a number in 0.001..3600"},
                                           BadFlags{{"--seconds", "1e8"}, "--seconds needs a number in 0.001..3600"},
                                           BadFlags{{"--seconds", "1e300"}, "--seconds needs a number in 0.001..3600"},
                                           BadFlags{{"--seconds", "1e999"}, "--seconds needs a number in 0.001..3600"},
                                           BadFlags{{"--fps", "fast"}, "--fps needs a number in 1..1000"},
                                           BadFlags{{"--fps", "nan"}, "--fps needs a number in 1..1000"},
                                           BadFlags{{"--fps", "1e308"}, "--fps needs a number in 1..1000"},
                                           BadFlags{{"--fps", "0.5"}, "--fps needs a number in 1..1000"},
                                           BadFlags{{"--width", "0"}, "--width needs a whole number in 1..8192"},
                                           BadFlags{{"--height", "8193"}, "--height needs a whole number in 1..8192"},
                                           BadFlags{{"--width", "99999999999999999999"}, "--width needs a whole number in 1..8192"},
                                           BadFlags{{"--frames", "2.5"}, "--frames needs a whole number in 1..216000"},
                                           BadFlags{{"--frames", "216001"}, "--frames needs a whole number in 1..216000"},
                                           BadFlags{{"--screenshot", "a.png"}, "--screenshot needs --frames"},
                                           BadFlags{{"--headless", "--frames", "2", "--screenshot", "a.png"},
                                                    "--width, --height, --frames and --screenshot are window flags: they do not go with --headless"},
                                           BadFlags{{"--width", "800", "--headless"},
                                                    "--width, --height, --frames and --screenshot are window flags: they do not go with --headless"},
                                           BadFlags{{"--bot"}, "--bot needs one of: fly-over, walker, gunner, powers, fighter, driver, heroes, quester"},
                                           BadFlags{{"--bot", "wander"}, "--bot needs one of: fly-over, walker, gunner, powers, fighter, driver, heroes, quester"},
                                           BadFlags{{"--headless", "--bot", "walker", "--input", "play.txt"},
                                                    "--input and --bot walker both play the input; give one"},
                                           BadFlags{{"--headless", "--bot", "gunner", "--input", "play.txt"},
                                                    "--input and --bot gunner both play the input; give one"},
                                           BadFlags{{"--headless", "--bot", "powers", "--input", "play.txt"},
                                                    "--input and --bot powers both play the input; give one"},
                                           BadFlags{{"--headless", "--bot", "fighter", "--input", "play.txt"},
                                                    "--input and --bot fighter both play the input; give one"},
                                           BadFlags{{"--headless", "--input"}, "--input needs a value"},
                                           BadFlags{{"--input", "play.txt"}, "--input needs --headless"}));

// The ranges include their ends: 8192 and 216000 pass here, while the table above refuses 8193 and
// 216001.
TEST(Options, TakesTheBoundsThemselves) {
    ParseResult r = ParseOptions({"--seconds", "3600", "--fps", "1000", "--width", "8192", "--height", "1", "--frames", "216000"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_DOUBLE_EQ(r.options->seconds, 3600);
    EXPECT_DOUBLE_EQ(r.options->fps, 1000);
    EXPECT_EQ(r.options->width, 8192);
    EXPECT_EQ(r.options->frames, 216000);
    // The lower ends of the two fractional ranges, in a headless run this time; the refused
    // neighbours are 0 seconds and 0.5 frames per second.
    ASSERT_TRUE(ParseOptions({"--headless", "--seconds", "0.001", "--fps", "1"}).options);
}

TEST(Options, TheUsageStatesEveryBound) {
    const std::string usage = Usage();
    // Searched for letter by letter, so the usage has to write a range just as the error messages
    // do, with the flag, one space and two dots between the numbers.
    for (const char* bound : {"--seconds 0.001..3600", "--fps 1..1000", "--width 1..8192", "--height 1..8192", "--frames 1..216000"}) {
        // The search gives npos when the text is absent; the bound is printed to tell which one.
        EXPECT_NE(usage.find(bound), std::string::npos) << bound;
    }
}

}  // namespace
}  // namespace app
