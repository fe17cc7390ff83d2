/*
 * Runs coroutines on a Runner component and checks when they resume, what stops them and what they
 * allocate. The routines note their progress as text plus frame number, so "next@0" means the mark
 * was made while frameCount was 0. StartCoroutine runs the body up to its first wait, and Step
 * then drives the waits frame by frame. The frame number is 0 both before and during the first
 * Step, which explains why two marks can share it.
 */
#include "engine_test_support.h"
#include "platform/allocations.h"

#include <cstdint>

#include <stdexcept>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Runs the routines the tests hand it and writes down where they got to.
class Runner : public Behaviour {
public:
    std::vector<std::string> marks;
    // The frame number is what lets a test tell a resume in the right frame from one that came
    // early or late.
    void Mark(const std::string& m) { marks.push_back(m + "@" + std::to_string(Time::frameCount())); }
};

class Routines : public EngineTest {
protected:
    Runner* runner = GameObject::Create("Runner")->AddComponent<Runner>();
};

Routine Frames(Runner* r) {
    r->Mark("begin");
    co_await NextFrame();
    r->Mark("next");
    co_await NextFrame();
    r->Mark("end");
}

TEST_F(Routines, BodyRunsAtOnceToTheFirstWaitThenOnceAFrame) {
    runner->StartCoroutine(Frames(runner));
    EXPECT_THAT(runner->marks, ElementsAre("begin@0"));
    Step(3);
    // "begin" is written inside StartCoroutine, "next" in the first step and "end" in the second;
    // the third step finds nothing left to run.
    EXPECT_THAT(runner->marks, ElementsAre("begin@0", "next@0", "end@1"));
}

Routine Seconds(Runner* r, float s) {
    co_await WaitForSeconds(s);
    r->Mark("game");
}

Routine RealSeconds(Runner* r, float s) {
    co_await WaitForSecondsRealtime(s);
    r->Mark("real");
}

TEST_F(Routines, GameSecondsFreezeAtTimeScaleZeroAndRealSecondsDoNot) {
    runner->StartCoroutine(Seconds(runner, 0.1f));
    runner->StartCoroutine(RealSeconds(runner, 0.1f));
    Time::SetTimeScale(0);
    Step(10);
    // The real wait ends in the fifth step, frame 4, although game time stands still.
    EXPECT_THAT(runner->marks, ElementsAre("real@4"));
    Time::SetTimeScale(1);
    Step(5);
    // Frames 0 to 9 add nothing to the game wait, so its five steps are frames 10 to 14.
    EXPECT_THAT(runner->marks, ElementsAre("real@4", "game@14"));
}

Routine EndOfFrameAndStep(Runner* r) {
    co_await WaitForEndOfFrame();
    r->Mark("end-of-frame");
    // By the end of a frame its fixed update is over, so this wait ends in the next frame.
    co_await WaitForFixedUpdate();
    r->Mark("after-step");
}

TEST_F(Routines, EndOfFrameAndFixedUpdateWaits) {
    runner->StartCoroutine(EndOfFrameAndStep(runner));
    Step(1);
    EXPECT_THAT(runner->marks, ElementsAre("end-of-frame@0"));
    Step(1);
    EXPECT_THAT(runner->marks, ElementsAre("end-of-frame@0", "after-step@1"));
}

Routine Until(Runner* r, const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    r->Mark("until");
}

TEST_F(Routines, WaitUntilTestsOnceAFrame) {
    bool flag = false;
    runner->StartCoroutine(Until(runner, &flag));
    Step(3);
    EXPECT_TRUE(runner->marks.empty());
    flag = true;
    Step(1);
    // Frames 0 to 2 find the flag false; frame 3 is the first to test it after the change.
    EXPECT_THAT(runner->marks, ElementsAre("until@3"));
}

Routine Inner(Runner* r) {
    r->Mark("inner");
    co_await NextFrame();
    r->Mark("inner-done");
}

Routine Outer(Runner* r) {
    co_await Inner(r);
    r->Mark("outer-done");
}

TEST_F(Routines, NestedRoutineResumesTheOuterWhenItEnds) {
    runner->StartCoroutine(Outer(runner));
    Step(2);
    // The outer routine goes on in the same frame in which the inner one ends, with no extra frame
    // between them.
    EXPECT_THAT(runner->marks, ElementsAre("inner@0", "inner-done@0", "outer-done@0"));
}

Routine Forever(Runner* r) {
    while (true) {
        r->Mark("tick");
        co_await NextFrame();
    }
}

TEST_F(Routines, DeactivationStopsRoutinesButDisablingDoesNot) {
    runner->StartCoroutine(Forever(runner));
    runner->SetEnabled(false);
    Step(2);
    // One tick at the start and one for each of the two steps, even though the component is
    // disabled.
    EXPECT_EQ(runner->marks.size(), 3u);
    runner->gameObject()->SetActive(false);
    // Activating the object again does not revive the stopped routine, so the count stays at 3.
    runner->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(runner->marks.size(), 3u);
}

TEST_F(Routines, StopCoroutineAndStopAllStopOnlyTheirOwn) {
    Runner* other = GameObject::Create("Other")->AddComponent<Runner>();
    Coroutine first = runner->StartCoroutine(Forever(runner));
    runner->StartCoroutine(Forever(runner));
    other->StartCoroutine(Forever(other));
    runner->StopCoroutine(first);
    Step(1);
    // Two starts give two ticks, and only the routine that was not stopped adds a third.
    EXPECT_EQ(runner->marks.size(), 3u);
    runner->StopAllCoroutines();
    Step(1);
    EXPECT_EQ(runner->marks.size(), 3u);
    EXPECT_EQ(other->marks.size(), 3u);
}

TEST_F(Routines, StartingOnAnInactiveObjectFailsWithAnError) {
    LogCapture log;
    runner->gameObject()->SetActive(false);
    EXPECT_FALSE(runner->StartCoroutine(Forever(runner)));
    EXPECT_TRUE(log.Contains(LogType::Error, "Coroutine couldn't be started because the the game object 'Runner' is inactive!"));
    // Calling Forever only creates the routine; its body waits for StartCoroutine, so a refused
    // start leaves no mark.
    EXPECT_TRUE(runner->marks.empty());
}

Routine Throws(Runner* r) {
    co_await NextFrame();
    r->Mark("before");
    throw std::runtime_error("routine broke");
}

TEST_F(Routines, AThrowingRoutineIsLoggedAndEnded) {
    LogCapture log;
    runner->StartCoroutine(Throws(runner));
    runner->StartCoroutine(Forever(runner));
    Step(3);
    EXPECT_TRUE(log.Contains(LogType::Exception, "routine broke"));
    EXPECT_EQ(std::count(runner->marks.begin(), runner->marks.end(), "before@0"), 1);
    // The second routine keeps ticking up to the last frame, so the exception ended only the one
    // that threw.
    EXPECT_EQ(runner->marks.back(), "tick@2");
}

Routine StopsItself(Runner* r) {
    r->Mark("one");
    // Called while the body is still running inside StartCoroutine. The body carries on to its
    // next wait and is not resumed from there.
    r->StopAllCoroutines();
    co_await NextFrame();
    r->Mark("never");
}

TEST_F(Routines, ARoutineCanStopItself) {
    runner->StartCoroutine(StopsItself(runner));
    Step(2);
    EXPECT_THAT(runner->marks, ElementsAre("one@0"));
}

// Sets its flag when the routine's frame is torn down.
struct FrameGuard {
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

Routine Guarded(bool* destroyed) {
    // The guard lives in the coroutine's frame and the loop never ends, so the flag is set only
    // when the suspended frame is destroyed. The bool has to outlive the routine.
    FrameGuard guard{destroyed};
    while (true) co_await NextFrame();
}

TEST_F(Routines, DestroyingTheOwnerEndsItsRoutines) {
    bool destroyed = false;
    runner->StartCoroutine(Guarded(&destroyed));
    Step(1);
    EXPECT_FALSE(destroyed);
    Destroy(runner->gameObject());
    // Destroy takes effect at the end of the frame, so one step is needed before the flag can be
    // seen.
    Step(1);
    EXPECT_TRUE(destroyed);
}

Routine CountFrames(int* frames) {
    for (int i = 0; i < 3; ++i) {
        ++*frames;
        co_await NextFrame();
    }
    co_await WaitForSeconds(0.05f);
    ++*frames;
}

TEST_F(Routines, ARoutineStartedAgainAfterItEndedAllocatesNothing) {
    int frames = 0;
    auto run = [&] {
        runner->StartCoroutine(CountFrames(&frames));
        Step(10);
    };
    // The first run may allocate. It must also have ended before the second begins, which the
    // count of 4 confirms: three loop passes plus one after the wait.
    run();
    ASSERT_EQ(frames, 4);
    const std::uint64_t before = AllocationCount();
    run();
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(frames, 8);
}

Routine WaitThenCount(int* frames) {
    co_await WaitForSeconds(0.05f);
    ++*frames;
}

// Frames of a routine's usual size are made with the runtime: more of one kind at once than
// ever before still come from the lists.
TEST_F(Routines, ABurstOfANewKindOfRoutineTakesStockedFrames) {
    int frames = 0;
    auto burst = [&](Routine (*kind)(int*)) {
        // All eight are started before the first step, so their frames exist at the same time.
        for (int i = 0; i < 8; ++i) runner->StartCoroutine(kind(&frames));
        Step(10);
    };
    // The tasks that run routines are made once; this kind's frames differ in size.
    burst(&CountFrames);
    const std::uint64_t before = AllocationCount();
    burst(&WaitThenCount);
    EXPECT_EQ(AllocationCount() - before, 0u);
    // Eight routines of the first kind count 4 each and eight of the second count 1 each: 40 in
    // all.
    EXPECT_EQ(frames, 8 * 4 + 8);
}

}  // namespace
}  // namespace engine::testing
