/*
 * Runs the quest countdown in fixed steps and checks the time left, the text on screen and what
 * happens to the quest when time runs out. RunTimed loads and starts one timed quest, which sets
 * the timer going through the hub; Seconds then lets time pass. When a countdown ends, the timer
 * fails the quest through the hub, and the tests check both sides. The out-of-car limit is a
 * second countdown beside the first, and takes over the text while it runs.
 */
#include "quests/qwest_timer_manager.h"

#include "platform/prefs.h"
#include "quests/base_task.h"
#include "quests/game_event_manager.h"
#include "quests/qwest.h"

#include "platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace Game::GlobalComponent::Qwest;

namespace {

class QwestTimerTest : public engine::testing::EngineTest {
protected:
    QwestTimerTest() {
        Prefs::SetStore(std::make_unique<MemoryPrefsStore>());
        // The list is the test's own: the hub reads no quest file when it starts.
        hub->SerializedQwests.clear();
        GameObject* shown = GameObject::Create("TimerText");
        text = shown->AddComponent<Text>();
        // The text starts hidden, so a test that finds it active knows the timer has shown it.
        shown->SetActive(false);
        timer = GameObject::Create("Timer")->AddComponent<QwestTimerManager>();
        timer->TimerText = text;
    }
    ~QwestTimerTest() override { Prefs::SetStore(nullptr); }

    // A running timed quest of one task.
    Qwest* RunTimed(float seconds) {
        auto q = std::make_unique<Qwest>();
        q->Name = "timed";
        q->TimerValue = seconds;
        // Nothing in these tests moves this plain task on, so the quest runs until it fails or is
        // cancelled.
        q->TasksList.push_back(list.tasks.emplace_back(std::make_unique<BaseTask>()).get());
        Qwest* made = list.qwests.emplace_back(std::move(q)).get();
        hub->LoadQwests(std::move(list));
        hub->StartQwest(made);
        return made;
    }
    // Whole seconds of fixed steps (0.02 s each).
    void Seconds(float s) { Step(static_cast<int>(s * 50 + 0.5f)); }

    QwestList list;
    GameEventManager* hub = GameObject::Create("Hub")->AddComponent<GameEventManager>();
    Text* text = nullptr;
    QwestTimerManager* timer = nullptr;
};

TEST(QwestTimerWithoutTimer, InstanceThrowsTheTimersOwnText) {
    // A runtime with no objects in it, so Instance has no timer to find.
    engine::Runtime runtime;
    try {
        QwestTimerManager::Instance();
        FAIL() << "no timer";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Qwest Timer Manager not found!");
    }
}

TEST_F(QwestTimerTest, TheTextShowsMinutesAndSecondsAndChangesOnlyWithTheWholeSecond) {
    RunTimed(90);
    EXPECT_TRUE(text->gameObject()->activeSelf());
    EXPECT_EQ(text->text, "01:30");
    // The text drops fractions: one step leaves 89.98 s, shown as 01:29. Another 0.9 s leaves
    // 89.08 and the same text, and 25 s more leave 64.08, shown as 01:04.
    Step();
    EXPECT_EQ(text->text, "01:29");
    Seconds(0.9f);
    EXPECT_EQ(text->text, "01:29");
    Seconds(25);
    EXPECT_EQ(text->text, "01:04");
}

TEST_F(QwestTimerTest, RunningOutFailsTheQuestHidesTheTextAndOffersTheQuestAgain) {
    Qwest* q = RunTimed(2);
    Seconds(1.5f);
    EXPECT_EQ(text->text, "00:00");
    Seconds(0.5f);
    EXPECT_TRUE(timer->Running()) << "the step after the time reached 0 fails the quest";
    EXPECT_EQ(text->text, "00:00") << "the last step stops at zero, never below";
    // Two steps are enough even if rounding left a sliver of time: the first uses it up and the
    // second fails the quest.
    Step(2);
    EXPECT_FALSE(timer->Running());
    EXPECT_FALSE(text->gameObject()->activeSelf());
    EXPECT_TRUE(text->text.empty());
    EXPECT_EQ(hub->CurrentTimeQwest, nullptr);
    EXPECT_TRUE(hub->ActiveQwests.empty());
    EXPECT_EQ(hub->availableQwests, std::vector<Qwest*>{q});
}

TEST_F(QwestTimerTest, ExtraTimeAddsSecondsOrAShareOfTheStartingValue) {
    RunTimed(90);
    timer->AddAdditionalTime(10);
    EXPECT_FLOAT_EQ(timer->TimeLeft(), 100);
    // The share is taken from the starting 90 and not from the 100 now left: a quarter is 22.5,
    // which makes 122.5.
    timer->AddAdditionalTimeOfProcentMaxTime(0.25f);
    EXPECT_FLOAT_EQ(timer->TimeLeft(), 122.5f);
}

TEST_F(QwestTimerTest, CancellingAnotherQuestLeavesTheCountdownRunning) {
    Qwest* q = RunTimed(30);
    Qwest other;
    timer->QwestCanceled(&other);
    EXPECT_TRUE(timer->Running());
    timer->QwestCanceled(q);
    EXPECT_FALSE(timer->Running());
}

// The race car's limit runs beside a quest's time limit and never replaces it.
TEST_F(QwestTimerTest, TheOutOfCarLimitIsACountdownOfItsOwn) {
    Qwest* q = RunTimed(90);
    timer->StartOutOfCarCountdown(30, q);
    // Both countdowns run at once: after 10.5 s the quest has 79.5 s left and the limit 19.5 s.
    // Ending the limit gives the text back to the quest time, shown as 01:19.
    EXPECT_EQ(text->text, "00:30") << "the urgent limit is shown";
    Seconds(10.5f);
    EXPECT_NEAR(timer->TimeLeft(), 79.5f, 0.05f);
    EXPECT_NEAR(timer->OutOfCarTimeLeft(), 19.5f, 0.05f);
    timer->EndOutOfCarCountdown();
    EXPECT_TRUE(timer->Running());
    EXPECT_EQ(text->text, "01:19");
    EXPECT_TRUE(text->gameObject()->activeSelf());

    timer->StartOutOfCarCountdown(1, q);
    // 55 steps: 50 use up the one second, and the rest leave room for the step that fails the
    // quest.
    Seconds(1.1f);
    EXPECT_FALSE(timer->OutOfCarRunning());
    EXPECT_FALSE(timer->Running()) << "its quest failed, so its time limit ended too";
    EXPECT_TRUE(hub->ActiveQwests.empty());
}

}  // namespace
