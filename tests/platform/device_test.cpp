/*
 * Checks timing, the wall clock, process memory figures and the worker pool on the real machine.
 * Elapsed times are checked as bounds, since SpinFor guarantees only a minimum, while the wall
 * clock is pinned by an injected function and compared exactly. The pool tests share locals with
 * their tasks by reference, so the tasks must finish before those locals go: two tests drain with
 * WaitAll, the last relies on the pool's destructor.
 */
#include "platform/device.h"

#include "platform/files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <stdexcept>

namespace engine {
namespace {

using namespace std::chrono;

// Burns the span on the calling thread instead of sleeping, so a pool task keeps its worker
// occupied.
void SpinFor(steady_clock::duration span) {
    auto end = steady_clock::now() + span;
    while (steady_clock::now() < end) {
    }
}

TEST(Stopwatch, CountsOnlyWhileRunningAndAddsItsSpans) {
    Stopwatch watch;
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedTicks(), 0);

    watch.Start();
    SpinFor(2ms);
    watch.Stop();
    const std::int64_t first = watch.ElapsedTicks();
    EXPECT_GE(first, 2 * Stopwatch::Frequency / 1000);
    SpinFor(1ms);
    EXPECT_EQ(watch.ElapsedTicks(), first);

    watch.Start();
    SpinFor(1ms);
    EXPECT_TRUE(watch.IsRunning());
    // The spans add up: 2 ms from the first run plus 1 ms from this one. A Start that cleared the
    // total would leave about 1.
    EXPECT_GE(watch.ElapsedMilliseconds(), 3);
    EXPECT_GT(watch.ElapsedTicks(), first);

    watch.Reset();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedTicks(), 0);

    watch.Restart();
    EXPECT_TRUE(watch.IsRunning());
    EXPECT_LT(watch.ElapsedTicks(), first);
}

TEST(Device, WallClockReadsTheInjectedClock) {
    const sys_time<milliseconds> instant = sys_days(2024y / 3 / 5) + 22h + 4min + 9s + 250ms;
    DateTime::SetClock([instant] { return system_clock::time_point(instant); });
    EXPECT_EQ(Device::WallClockMilliseconds(), 1'709'676'249'250);
    // Without this the fixed instant would still be set for later tests in the same process.
    DateTime::SetClock({});
}

TEST(Device, ResidentMemoryCountsTouchedPagesAndThePeakKeepsThem) {
    constexpr std::int64_t size = 64 << 20;
    auto block = std::make_unique<unsigned char[]>(size);
    // One write per 4096 bytes makes the 64 MiB resident, not merely reserved.
    for (std::int64_t i = 0; i < size; i += 4096) block[i] = 1;
    EXPECT_GE(Device::residentMemoryBytes(), size);
    block.reset();
    EXPECT_GE(Device::peakResidentMemoryBytes(), size);
}

TEST(TaskPool, RunsEveryTaskOnNoMoreThanItsWorkers) {
    TaskPool pool(3);
    EXPECT_EQ(pool.workerCount(), 3);
    // Three tasks that wait for each other finish only when all three workers run at once.
    std::latch together(3);
    for (int i = 0; i < 3; ++i) pool.Submit([&] { together.arrive_and_wait(); });

    std::atomic<int> active{0};
    std::atomic<int> mostActive{0};
    std::atomic<int> done{0};
    for (int i = 0; i < 200; ++i) {
        pool.Submit([&] {
            int now = ++active;
            int seen = mostActive.load();
            // Raises the maximum without a lock. A failed exchange reloads seen, so with now at 3
            // and seen at 1, losing to a task that stored 2 retries against 2 and then stores 3.
            while (now > seen && !mostActive.compare_exchange_weak(seen, now)) {
            }
            SpinFor(20us);
            --active;
            ++done;
        });
    }
    pool.WaitAll();
    EXPECT_EQ(done.load(), 200);
    EXPECT_LE(mostActive.load(), 3);
    pool.WaitAll();  // nothing left: returns at once
}

TEST(TaskPool, WaitAllRethrowsTheFirstFailureOnceAndTheOtherTasksStillRun) {
    TaskPool pool(2);
    std::atomic<int> done{0};
    pool.Submit([] { throw std::runtime_error("first"); });
    for (int i = 0; i < 20; ++i) pool.Submit([&] { ++done; });
    try {
        pool.WaitAll();
        FAIL() << "no rethrow";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_EQ(done.load(), 20);
    EXPECT_NO_THROW(pool.WaitAll());
}

TEST(TaskPool, DestroyingThePoolRunsWhatIsQueued) {
    std::atomic<int> done{0};
    {
        // The inner block ends the pool before done, which the queued tasks still increment.
        TaskPool pool(1);
        for (int i = 0; i < 50; ++i) pool.Submit([&] { ++done; });
    }
    EXPECT_EQ(done.load(), 50);
    EXPECT_THROW(TaskPool(0), std::invalid_argument);
}

}  // namespace
}  // namespace engine
