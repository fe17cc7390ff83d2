// The main-thread queue: a few callbacks a frame in queue order, from any thread; one copy.
#include "core/main_thread_executer.h"

#include "platform/engine_test_support.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using Game::GlobalComponent::MainThreadExecuter;

namespace {

class MainThreadExecuterTest : public engine::testing::EngineTest {
protected:
    MainThreadExecuterTest() : EngineTest(engine::testing::FixtureContent()) {}
    // Adds a further copy on an object of its own with every call, so a test that wants one queue
    // calls it once and the last test calls it twice.
    MainThreadExecuter& Make() { return *GameObject::Create("Executer")->AddComponent<MainThreadExecuter>(); }
    std::vector<int> ran;
};

TEST_F(MainThreadExecuterTest, TwelveCallbacksRunFiveFiveAndTwoInQueueOrder) {
    MainThreadExecuter& queue = Make();
    for (int i = 0; i < 12; ++i) queue.Run([this, i] { ran.push_back(i); });
    // Holds the running total after each frame, not the number run in it: steps of 5, 5 and 2 give
    // 5, 10, 12, and the fourth frame finds the queue empty and leaves 12.
    std::vector<std::size_t> perFrame;
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        perFrame.push_back(ran.size());
    }
    EXPECT_EQ(perFrame, (std::vector<std::size_t>{5, 10, 12, 12}));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(MainThreadExecuterTest, ACallbackQueuedByACallbackRunsInTheSameFrameWhileTheCountAllows) {
    MainThreadExecuter& queue = Make();
    // With two runs a frame the first callback takes one and the callback it queues takes the
    // other. The innermost is queued during that second run, when the frame's count is already
    // used up.
    queue.RunsPerFrame = 2;
    queue.Run([&] {
        ran.push_back(1);
        queue.Run([&] {
            ran.push_back(2);
            queue.Run([&] { ran.push_back(3); });
        });
    });
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2})) << "the third waits for the next frame's turn";
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainThreadExecuterTest, CallbacksFromOtherThreadsRunOnTheMainThreadInTheOrderEachQueuedThem) {
    MainThreadExecuter& queue = Make();
    const std::thread::id main = std::this_thread::get_id();
    constexpr int kPerThread = 200;
    std::vector<int> fromA, fromB;
    std::atomic<int> offMain = 0;
    auto producer = [&](std::vector<int>& into) {
        for (int i = 0; i < kPerThread; ++i) {
            // Read from this thread, as an outside service's callback does.
            MainThreadExecuter::Instance()->Run([&, i] {
                if (std::this_thread::get_id() != main) ++offMain;
                into.push_back(i);
            });
        }
    };
    std::thread a(producer, std::ref(fromA));
    std::thread b(producer, std::ref(fromB));
    // Frames run while the producers may still be queueing, so how many callbacks each one finds
    // is not fixed. Nothing is checked until both threads have joined.
    for (int frame = 0; frame < 20; ++frame) Step();
    a.join();
    b.join();
    // At five a frame the twenty frames run at most 100 of the 400 callbacks. The raised limit
    // lets one more frame empty the queue, and after the joins nothing new can arrive.
    queue.RunsPerFrame = 1000;
    Step();
    std::vector<int> inOrder(kPerThread);
    for (int i = 0; i < kPerThread; ++i) inOrder[i] = i;
    EXPECT_EQ(fromA, inOrder);
    // Each thread fills its own list because the two may interleave freely in the queue; the order
    // holds only within one thread.
    EXPECT_EQ(fromB, inOrder);
    EXPECT_EQ(offMain, 0);
}

TEST_F(MainThreadExecuterTest, AThrowingCallbackEndsTheFramesTurnAndTheRestRunLater) {
    MainThreadExecuter& queue = Make();
    queue.Run([this] { ran.push_back(0); });
    queue.Run([] { throw std::runtime_error("the service's callback failed"); });
    queue.Run([this] { ran.push_back(2); });
    LogCapture log;
    // The first callback runs and the second throws, which ends this turn. The thrower has left
    // the queue by then, so the next frame goes on with the third instead of failing again.
    Step();
    EXPECT_EQ(ran, (std::vector<int>{0}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "the service's callback failed"));
    Step();
    EXPECT_EQ(ran, (std::vector<int>{0, 2}));
}

TEST_F(MainThreadExecuterTest, TheFirstCopySurvivesLoadsAndALaterOneGoes) {
    EXPECT_EQ(MainThreadExecuter::Instance(), nullptr) << "none before one wakes";
    MainThreadExecuter& first = Make();
    EXPECT_EQ(MainThreadExecuter::Instance(), &first);
    // Held as a Ref because the object is destroyed during the test: the Ref then tests false,
    // where a plain reference would dangle.
    Ref<MainThreadExecuter> second = &Make();
    SceneManager::LoadScene("Many");
    Step(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(MainThreadExecuter::Instance(), &first);
    first.Run([this] { ran.push_back(7); });
    Step();
    EXPECT_EQ(ran, (std::vector<int>{7}));
}

}  // namespace
