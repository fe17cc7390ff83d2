// The quester's first leg ends the same way at every frame rate: q_delivery is started and left,
// its countdown runs out, the quest fails, is offered again and is taken again, with no error.
#include "bot_run.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// q_delivery starts at about 60 s and its 120 s countdown runs out by about 180 s; the bot then
// starts it again.
constexpr double kQuesterSeconds = 200;

class QuesterFrameRate : public ::testing::TestWithParam<double> {};

TEST_P(QuesterFrameRate, TheCountdownRunsOutOnceAndTheQuestIsOfferedAgain) {
    const Json report = app_testing::RunBot("quester", kQuesterSeconds, GetParam());
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    ASSERT_TRUE(report.contains("quests"));
    const Json& quests = report["quests"];
    EXPECT_EQ(quests["failed"], 1) << quests.dump();
    EXPECT_EQ(quests["started"], 2) << "offered again at its start point and taken again: " << quests.dump();
    EXPECT_GE(quests["tasksDone"].value("StealAVehicleTask", 0), 1) << "the second try has begun";
}

INSTANTIATE_TEST_SUITE_P(Rates, QuesterFrameRate, ::testing::Values(30.0, 60.0, 144.0),
                         [](const ::testing::TestParamInfo<double>& rate) {
                             return std::to_string(static_cast<int>(rate.param)) + "fps";
                         });

}  // namespace
