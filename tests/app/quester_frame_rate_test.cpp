// The quester plays the same quests to the same ends at every frame rate: q_delivery's countdown
// runs out once, then q_delivery, q_intro, q_taxi and q_combo are played through, and the
// report's quests block holds four completed and one failed quest, the same tasks done by kind
// and the rewards of the four, with no error logged.
#include "bot_run.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace engine;

namespace {

// The countdown holds every other quest back for its 120 s; the four quests after it need about
// 380 s more, and the run leaves room for a second try at the combo.
constexpr double kQuesterSeconds = 640;
constexpr double kReferenceFps = 60;

const Json& QuesterRun(double fps) {
    static std::map<double, Json> runs;
    auto [run, added] = runs.try_emplace(fps);
    if (added) run->second = app_testing::RunBot("quester", kQuesterSeconds, fps);
    return run->second;
}

class QuesterFrameRate : public ::testing::TestWithParam<double> {};

TEST_P(QuesterFrameRate, FourQuestsCompleteAndOneRunsOutOfTime) {
    const Json& report = QuesterRun(GetParam());
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    ASSERT_TRUE(report.contains("quests"));
    const Json& quests = report["quests"];
    EXPECT_EQ(quests["completed"], 4) << quests.dump();
    EXPECT_EQ(quests["failed"], 1) << quests.dump();
    // q_delivery twice, q_combo, q_intro and q_taxi, each started once.
    EXPECT_EQ(quests["started"], 5) << quests.dump();
    EXPECT_EQ(quests["rewardsPaid"]["quests"], 4);
    EXPECT_GE(quests["bestCombo"].get<int>(), 5) << "q_combo's five kills with the pistol";
    EXPECT_GE(quests["levelReached"].get<int>(), 1);
    EXPECT_GE(quests["messagesLogged"].get<int>(), quests["started"].get<int>()) << "each start is logged";
}

TEST_P(QuesterFrameRate, TheSameTasksAreDoneAtEveryRate) {
    const Json& reference = QuesterRun(kReferenceFps);
    const Json& report = QuesterRun(GetParam());
    ASSERT_FALSE(reference.is_null());
    ASSERT_FALSE(report.is_null());
    ASSERT_TRUE(report.contains("quests"));
    const Json& done = report["quests"]["tasksDone"];
    EXPECT_EQ(done, reference["quests"]["tasksDone"]);
    // The steal of each quest with a car, q_delivery's two rounds of two drives and its two
    // counts, the mentor's point, the taxi left at the hospital and the combo.
    for (const char* kind : {"ReachPointTask", "StealAVehicleTask", "DriveToPointTask", "LeaveACarAtPointTask", "CounterTask", "ComboTask"}) {
        EXPECT_GE(done.value(kind, 0), 1) << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, QuesterFrameRate, ::testing::Values(30.0, 60.0, 144.0),
                         [](const ::testing::TestParamInfo<double>& rate) {
                             return std::to_string(static_cast<int>(rate.param)) + "fps";
                         });

}  // namespace
