// Once the game has settled (the report's second half), no frame allocates: not while the
// fly-over streams the city's sectors on and off, nor while the walker runs, jumps and is knocked
// down, both among the densest traffic (cars and pedestrians placed and sent back to their
// pools), nor while the gunner's minigun fires, reloads and strikes sparks off a dummy (its run
// is long enough for the whole second half to be that barrage), nor while the powers bot climbs,
// flies, glides, lands hard, gets up and is stopped by the guard (its run ends with its route),
// nor while the fighter's gang fights it with bats and guns, falls, gets up and drops what it
// carries (the second half of its run is the fight), nor while the driver rams a wall, gets out,
// watches the car burn out and pulls a driver from another, at any frame rate.
#include "bot_run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct BotRun {
    const char* bot;
    double fps;
    double seconds = 60;
};

void PrintTo(const BotRun& run, std::ostream* out) { *out << run.bot << " at " << run.fps; }

class SteadyAllocations : public ::testing::TestWithParam<BotRun> {};

TEST_P(SteadyAllocations, NoFrameOfTheSecondHalfAllocates) {
    const BotRun run = GetParam();
    const engine::Json report = app_testing::RunBot(run.bot, run.seconds, run.fps);
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    EXPECT_EQ(report["steadyAllocationsPerFrame"]["max"], 0) << run.bot << " at " << run.fps << " frames a second";
}

INSTANTIATE_TEST_SUITE_P(Bots, SteadyAllocations,
                         ::testing::Values(BotRun{"fly-over", 30}, BotRun{"fly-over", 60}, BotRun{"fly-over", 144},
                                           BotRun{"walker", 30}, BotRun{"walker", 60}, BotRun{"walker", 144},
                                           BotRun{"gunner", 30, 90}, BotRun{"gunner", 60, 90}, BotRun{"gunner", 144, 90},
                                           BotRun{"powers", 30, 44}, BotRun{"powers", 60, 44}, BotRun{"powers", 144, 44},
                                           BotRun{"fighter", 30, 120}, BotRun{"fighter", 60, 120}, BotRun{"fighter", 144, 120},
                                           BotRun{"driver", 30, 120}, BotRun{"driver", 60, 120}, BotRun{"driver", 144, 120}),
                         [](const ::testing::TestParamInfo<BotRun>& info) {
                             std::string name = std::string(info.param.bot) + "_" + std::to_string(static_cast<int>(info.param.fps));
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace
