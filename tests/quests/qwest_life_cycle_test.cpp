/*
 * Drives quests through their whole life, from being offered to running, completing, failing or
 * being cancelled, and checks what the hub, the quest timer, the stored profile and the marks show
 * after each change. A test builds its quests with Add, hands them over with Load and then acts
 * through StartQwest, Reach, QwestFailed or QwestCancel. Reach sends a point event to the current
 * StepTask, which moves the quest to its next task; with no next task the quest completes. A
 * second fixture adds pooled start triggers and map marks, so quests there can also begin with a
 * collider entering a trigger.
 */
#include "quests/game_event_manager.h"

#include "core/pool_manager.h"
#include "hero/character_sensor.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "quests/base_task.h"
#include "quests/qwest.h"
#include "quests/qwest_profile.h"
#include "quests/qwest_start.h"
#include "quests/qwest_timer_manager.h"
#include "ui/ui_mark_manager.h"

#include "platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace Game::GlobalComponent::Qwest;
using Game::GlobalComponent::PoolManager;

namespace {

// Waits for its point; `instant` moves on as soon as it starts, `fallBack` goes to PrevTask.
struct StepTask final : BaseTask {
    bool instant = false;
    bool fallBack = false;
    // Each counter rises before the base call, so a test can tell a task that was finished from
    // one that was cancelled.
    int starts = 0;
    int finishes = 0;
    int cancels = 0;
    engine::Ref<engine::Transform> place;

    void TaskStart() override {
        ++starts;
        BaseTask::TaskStart();
        // The target is set before either move below, because a move starts the next task or ends
        // the quest while this call is still on the stack.
        Target = place;
        if (instant) CurrentQwest->MoveToTask(NextTask);
        if (fallBack) CurrentQwest->MoveToTask(PrevTask);
    }
    void Finished() override {
        ++finishes;
        BaseTask::Finished();
    }
    void Cancel() override {
        ++cancels;
        BaseTask::Cancel();
    }
    void PointReachedEvent(Vector3, BaseTask* task) override {
        // The event names the task whose point was reached; the comparison keeps a task from
        // moving on for a point that belongs to another.
        if (task == this) CurrentQwest->MoveToTask(NextTask);
    }
};

// Holds a hub, a timer and a list of quests not yet handed over. The order in a test is Add, then
// changes to the quests, then Load, then StartQwest, since Load decides what is offered from the
// links and the stored statuses it finds.
class QwestLifeCycleTest : public engine::testing::EngineTest {
protected:
    // The list is the test's own: the hub reads no quest file when it starts.
    QwestLifeCycleTest() {
        // The member initialisers have already run here, so the hub exists and its list can be
        // emptied, while the store is in place before a test body begins.
        Prefs::SetStore(std::make_unique<MemoryPrefsStore>());
        hub->SerializedQwests.clear();
    }
    ~QwestLifeCycleTest() override { Prefs::SetStore(nullptr); }

    // A quest of `tasks` chained in order.
    Qwest* Add(const std::string& name, int tasks = 1, Qwest* parent = nullptr) {
        // The list owns quests and tasks through unique_ptr, so the raw pointers returned and
        // chained here stay good when Load moves the list into the hub. With two tasks, task 0
        // leads to task 1 and task 1 has no successor, so leaving it completes the quest. PrevTask
        // is not linked; a test that needs it sets it.
        auto q = std::make_unique<Qwest>();
        q->Name = name;
        q->QwestTitle = "Title of " + name;
        for (int i = 0; i < tasks; ++i) {
            auto* task = static_cast<StepTask*>(list.tasks.emplace_back(std::make_unique<StepTask>()).get());
            if (!q->TasksList.empty()) q->TasksList.back()->NextTask = task;
            q->TasksList.push_back(task);
        }
        q->ParentQwest = parent;
        // Parent and child are linked both ways, and the parent must have been added first, as its
        // pointer is needed here.
        if (parent) parent->QwestTree.push_back(q.get());
        return list.qwests.emplace_back(std::move(q)).get();
    }
    // The cast holds because Add makes nothing but StepTasks; `at` throws for an index the quest
    // does not have.
    static StepTask* TaskOf(const Qwest* q, int i = 0) { return static_cast<StepTask*>(q->TasksList.at(i)); }
    static StepTask* Current(const Qwest* q) { return static_cast<StepTask*>(q->GetCurrentTask()); }
    // The hero reaching the current task's point.
    void Reach(Qwest* q) { hub->Event.PointReachedEvent({}, q->GetCurrentTask()); }

    // The hub takes the list and offers what is unlocked.
    void Load() { hub->LoadQwests(std::move(list)); }
    bool Offered(const Qwest* q) const {
        return std::find(hub->availableQwests.begin(), hub->availableQwests.end(), q) != hub->availableQwests.end();
    }
    bool Running(const Qwest* q) const {
        return std::find(hub->ActiveQwests.begin(), hub->ActiveQwests.end(), q) != hub->ActiveQwests.end();
    }

    // Emptied by Load, so a quest added afterwards would not reach the hub.
    QwestList list;
    GameEventManager* hub = GameObject::Create("Hub")->AddComponent<GameEventManager>();
    QwestTimerManager* timer = GameObject::Create("Timer")->AddComponent<QwestTimerManager>();
};

TEST_F(QwestLifeCycleTest, SetUpOffersRootsAndTheFollowUpsOfCompletedQuests) {
    // The status goes into the profile before Load, which reads it to pass over `done` and offer
    // its child. `locked` has to wait, because its parent `root` is not completed yet.
    QwestProfile::SetQwestStatus({{"done", true}});
    Qwest* done = Add("done");
    Qwest* unlocked = Add("unlocked", 1, done);
    Qwest* root = Add("root");
    Qwest* locked = Add("locked", 1, root);
    Load();
    EXPECT_FALSE(Offered(done));
    EXPECT_TRUE(Offered(unlocked));
    EXPECT_TRUE(Offered(root));
    EXPECT_FALSE(Offered(locked));

    hub->StartQwest(root);
    // The only task of `root` has no successor, so one reached point completes the quest.
    Reach(root);
    EXPECT_TRUE(Offered(locked)) << "offered at once when its parent completes";
    EXPECT_EQ(QwestProfile::QwestStatus(), (std::map<std::string, bool>{{"done", true}, {"root", true}}));
    EXPECT_FALSE(Running(root));
}

// Two tasks need two reached points: the first finishes task 0 and makes task 1 current, the
// second finishes task 1 and completes the quest, which also takes the mark away.
TEST_F(QwestLifeCycleTest, AQuestRunsItsTasksInOrderAndThenPaysAndCompletes) {
    Qwest* q = Add("walk", 2);
    Load();
    hub->StartQwest(q);
    EXPECT_FALSE(Offered(q));
    EXPECT_EQ(hub->MarkedQwest, q);
    EXPECT_EQ(Current(q), TaskOf(q, 0));
    EXPECT_EQ(q->GetQwestStatus(), "Title of walk: ");
    Reach(q);
    EXPECT_EQ(TaskOf(q, 0)->finishes, 1);
    EXPECT_EQ(Current(q), TaskOf(q, 1));
    Reach(q);
    EXPECT_EQ(TaskOf(q, 1)->finishes, 1);
    EXPECT_FALSE(Running(q));
    EXPECT_EQ(hub->MarkedQwest, nullptr);
    EXPECT_FALSE(Offered(q)) << "completed, not offered again";
    EXPECT_EQ(Current(q), TaskOf(q, 1)) << "the last task stays current";
}

TEST_F(QwestLifeCycleTest, ARepeatableQuestIsOfferedAgainAndNeverStored) {
    Qwest* q = Add("again");
    q->RepeatableQuest = true;
    Qwest* follow = Add("follow", 1, q);
    Load();
    hub->StartQwest(q);
    Reach(q);
    EXPECT_TRUE(Offered(q));
    // The follow-up stays locked, since a repeatable quest leaves no completed status behind that
    // could unlock it.
    EXPECT_FALSE(Offered(follow));
    EXPECT_TRUE(QwestProfile::QwestStatus().empty());
}

// The bookkeeping comes before the first task starts, so a quest whose first task is already
// done completes cleanly: no stale time quest blocks the level, and a repeatable quest's fresh
// offer stays.
TEST_F(QwestLifeCycleTest, AQuestThatCompletesWhileItStartsLeavesNothingBehind) {
    Qwest* timed = Add("timed");
    timed->TimerValue = 60;
    // An instant task without a successor completes the quest inside StartQwest, so the checks
    // below need no reached point.
    TaskOf(timed)->instant = true;
    Qwest* repeat = Add("repeat");
    repeat->RepeatableQuest = true;
    TaskOf(repeat)->instant = true;
    Qwest* other = Add("other");
    Load();

    hub->StartQwest(timed);
    EXPECT_EQ(hub->CurrentTimeQwest, nullptr);
    EXPECT_FALSE(Running(timed));
    EXPECT_FALSE(timer->Running());
    hub->StartQwest(repeat);
    EXPECT_TRUE(Offered(repeat));
    // This start proves that the time slot is free: a leftover time quest would turn it away, as
    // `waiting` is turned away in the next test.
    hub->StartQwest(other);
    EXPECT_TRUE(Running(other));
}

TEST_F(QwestLifeCycleTest, WhileATimedQuestRunsNoOtherStartsYetAnotherRunningQuestStillCompletes) {
    Qwest* earlier = Add("earlier");
    Qwest* follow = Add("follow", 1, earlier);
    Qwest* timed = Add("timed");
    timed->TimerValue = 90;
    Qwest* waiting = Add("waiting");
    Load();
    // The untimed quest has to start first; once the timed one runs, the hub accepts no further
    // start.
    hub->StartQwest(earlier);
    hub->StartQwest(timed);
    EXPECT_EQ(hub->CurrentTimeQwest, timed);
    EXPECT_TRUE(timer->Running());
    hub->StartQwest(waiting);
    EXPECT_FALSE(Running(waiting));
    // A refused start leaves the quest on offer, so it can be tried again later.
    EXPECT_TRUE(Offered(waiting));

    // A callback of another system (a combo, a kill notice) resolves the earlier quest.
    earlier->MoveToTask(nullptr);
    EXPECT_FALSE(Running(earlier));
    EXPECT_TRUE(QwestProfile::QwestStatus().contains("earlier"));
    EXPECT_TRUE(Offered(follow));
    EXPECT_EQ(hub->CurrentTimeQwest, timed) << "only its own completion clears the time quest";

    Reach(timed);
    EXPECT_EQ(hub->CurrentTimeQwest, nullptr);
    EXPECT_FALSE(timer->Running());
}

// Starting `a` last gives it the mark, with `b` and `c` running in that order. When `a` fails, the
// mark goes to `b`, the first still running, and not to `c`, the latest started.
TEST_F(QwestLifeCycleTest, FailingTheMarkedQuestMarksTheFirstRunningOneAndOffersItAgain) {
    Qwest* a = Add("a");
    Qwest* b = Add("b");
    Qwest* c = Add("c");
    Load();
    hub->StartQwest(b);
    hub->StartQwest(c);
    hub->StartQwest(a);
    ASSERT_EQ(hub->MarkedQwest, a);
    hub->QwestFailed(a);
    // Failing finishes the current task, just as completing does; the counter therefore shows
    // below that the second failure did nothing.
    EXPECT_EQ(TaskOf(a)->finishes, 1);
    EXPECT_EQ(hub->MarkedQwest, b);
    EXPECT_TRUE(Offered(a));
    EXPECT_FALSE(Running(a));
    hub->QwestFailed(a);
    EXPECT_EQ(TaskOf(a)->finishes, 1) << "a quest that does not run does not fail";
}

// Cancelling differs from failing in two ways: the current task gets Cancel instead of Finished,
// and the quest is not offered again until ResetQwestCancel. The time slot is freed at once in
// both cases.
TEST_F(QwestLifeCycleTest, ACancelledQuestWaitsUntilItsCancelIsReset) {
    Qwest* race = Add("race");
    race->TimerValue = 30;
    Load();
    hub->StartQwest(race);
    hub->QwestCancel(race);
    EXPECT_EQ(TaskOf(race)->cancels, 1);
    EXPECT_EQ(TaskOf(race)->finishes, 0);
    EXPECT_FALSE(Running(race));
    EXPECT_FALSE(Offered(race));
    EXPECT_EQ(hub->CurrentTimeQwest, nullptr);
    hub->ResetQwestCancel(race);
    EXPECT_TRUE(Offered(race));
}

TEST_F(QwestLifeCycleTest, TaskMovesThatLoopFromTheirStartsFailTheQuestInsteadOfRecursingForever) {
    Qwest* q = Add("loop", 2);
    TaskOf(q, 0)->NextTask = TaskOf(q, 1);
    TaskOf(q, 1)->fallBack = true;
    // Task 1 falls back to itself: its start moves to task 1, whose start moves to task 1 again,
    // and so on. Reaching the point of task 0 sets this off, and it ends only because the quest is
    // failed, which also puts it back on offer.
    TaskOf(q, 1)->PrevTask = TaskOf(q, 1);
    Load();
    hub->StartQwest(q);
    LogCapture log;
    Reach(q);
    EXPECT_TRUE(log.Contains(LogType::Error, "Qwest 'loop': its tasks move on from their start without end; the quest fails"));
    EXPECT_FALSE(Running(q));
    EXPECT_TRUE(Offered(q));
}

TEST_F(QwestLifeCycleTest, ATimedQuestAddsATasksExtraTimeAndAnUntimedOneNever) {
    Qwest* timed = Add("timed", 2);
    timed->TimerValue = 90;
    TaskOf(timed, 1)->AdditionalTimer = 7.9f;
    Qwest* plain = Add("plain", 2);
    TaskOf(plain, 1)->AdditionalTimer = 7.9f;
    Load();
    // The untimed quest goes first, because the timed one would block its start. Its second task
    // carries extra time too, yet no countdown begins.
    hub->StartQwest(plain);
    Reach(plain);
    EXPECT_FALSE(timer->Running());
    hub->StartQwest(timed);
    Reach(timed);
    // No frame passes between start and check, so the full 90 seconds are left when task 1 adds
    // its 7.9, which gives 97.9.
    EXPECT_FLOAT_EQ(timer->TimeLeft(), 90 + 7.9f);
}

TEST_F(QwestLifeCycleTest, TheScreenMarkFollowsTheMarkedQuestsTargetUnlessTheArrowIsOff) {
    auto* marks = GameObject::Create("Marks")->AddComponent<Game::UI::UIMarkManager>();
    Qwest* q = Add("q", 2);
    // Only task 1 gets a place, so the mark has to appear with the move from task 0 and not with
    // the start of the quest.
    TaskOf(q, 1)->place = GameObject::Create("Point")->transform();
    Load();
    hub->StartQwest(q);
    EXPECT_FALSE(marks->StaticMarkActive()) << "the first task has no place";
    Reach(q);
    EXPECT_TRUE(marks->StaticMarkActive());
    EXPECT_EQ(marks->TargetStaticMark(), TaskOf(q, 1)->place.Get());
    QwestProfile::SetQwestArrow(false);
    // The refresh applies the changed setting to a quest that is already marked, without waiting
    // for its next task.
    hub->RefreshQwestArrow();
    EXPECT_FALSE(marks->StaticMarkActive());
}

// Adds what start triggers need: a pool, a prefab for the trigger, two map marks and a hero
// collider. All of it is set up before Load, which places the triggers.
class QwestStartPointTest : public QwestLifeCycleTest {
protected:
    QwestStartPointTest() {
        GameObject::Create("Pools")->AddComponent<PoolManager>();
        hub->QwestStartPrefab = runtime.CreateTemplate(
            Json::parse(R"({"name":"QwestStart","components":[{"type":"QwestStart"},{"type":"BoxCollider","isTrigger":true}]})"),
            "test");
        GameObject* markList = GameObject::Create("MapMarks");
        // Two marks give the valid indices 0 and 1; the last test uses 5 to go past the end.
        for (int i = 0; i < 2; ++i) GameObject::Create("Mark" + std::to_string(i), markList->transform());
        hub->MapMarksListTransform = markList->transform();
        hero = GameObject::Create("HeroSensor")->AddComponent<BoxCollider>();
        // The sensor on the same object is what makes this collider count as the hero; the lamp in
        // the test below has none.
        hero->gameObject()->AddComponent<CharacterSensor>();
    }
    // The start trigger of q, or none.
    QwestStart* StartOf(const Qwest* q) const {
        for (QwestStart* start : hub->gameObject()->GetComponentsInChildren<QwestStart>()) {
            // Triggers are found among the hub's children by the quest they hold. One given back
            // to the pool holds no quest, so it matches none.
            if (start->Qwest == q) return start;
        }
        return nullptr;
    }
    Collider* hero = nullptr;
};

TEST_F(QwestStartPointTest, AStartTriggerIsPlacedScaledAndMarkedAndStartsItsQuestForTheHeroOnly) {
    Qwest* q = Add("q");
    q->StartPosition = {10, 0, -5};
    q->AdditionalStartPointRadius = 4;
    q->MMMarkId = 1;
    Load();
    QwestStart* start = StartOf(q);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->transform()->position(), Vector3(10, 0, -5));
    // The extra radius comes on top of a base size of 1, so 4 gives a scale of 5 on each axis.
    EXPECT_EQ(start->transform()->localScale(), Vector3(5, 5, 5));
    // MMMarkId counts from 0, so 1 picks the second child of the mark list.
    GameObject* mark = hub->MapMarksListTransform->GetChild(1)->gameObject();
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(mark->transform()->position(), Vector3(10, 0, -5));

    start->OnTriggerEnter(GameObject::Create("Lamp")->AddComponent<BoxCollider>());
    EXPECT_FALSE(Running(q));
    start->OnTriggerEnter(hero);
    EXPECT_TRUE(Running(q));
    EXPECT_FALSE(start->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_EQ(start->Qwest, nullptr);
    EXPECT_FALSE(mark->activeSelf());
}

TEST_F(QwestStartPointTest, WhileATimedQuestRunsEnteringAStartDoesNothingAndTheTriggerStays) {
    Qwest* timed = Add("timed");
    timed->TimerValue = 10;
    Qwest* other = Add("other");
    Load();
    StartOf(timed)->OnTriggerEnter(hero);
    QwestStart* start = StartOf(other);
    // A trigger goes back to the pool only when its quest really starts. Here the hub refuses the
    // start, so the trigger stays active and keeps its quest for a later try.
    start->OnTriggerEnter(hero);
    EXPECT_FALSE(Running(other));
    EXPECT_TRUE(start->gameObject()->activeSelf());
    EXPECT_EQ(start->Qwest, other);
}

TEST_F(QwestStartPointTest, AMarkIndexBeyondTheListIsLoggedAndTheQuestIsStillOffered) {
    Qwest* q = Add("q");
    q->MMMarkId = 5;
    // The capture begins before Load, because the error is logged while the quest is being
    // offered.
    LogCapture log;
    Load();
    EXPECT_TRUE(log.Contains(LogType::Error, "GameEventManager: 'q' names map mark 5, which the mark list lacks"));
    EXPECT_NE(StartOf(q), nullptr);
}

}  // namespace
