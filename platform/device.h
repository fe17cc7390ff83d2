// The machine the game runs on: a high-resolution stopwatch, a millisecond wall clock,
// the process's and the machine's memory, the screen, the build kind, and a fixed-size pool of
// worker threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Measures real time on the monotonic clock, across any number of Start/Stop spans.
class Stopwatch {
public:
    static_assert(std::chrono::steady_clock::period::num == 1);
    // Ticks per second.
    static constexpr std::int64_t Frequency = std::chrono::steady_clock::period::den;

    static Stopwatch StartNew();

    void Start();
    void Stop();
    // Stops and clears.
    void Reset();
    // Clears and starts.
    void Restart();

    bool IsRunning() const { return running; }
    std::int64_t ElapsedTicks() const;
    std::int64_t ElapsedMilliseconds() const;

private:
    std::chrono::steady_clock::duration Elapsed() const;

    std::chrono::steady_clock::duration banked{};
    std::chrono::steady_clock::time_point startedAt{};
    bool running = false;
};

class Device {
public:
#ifdef NDEBUG
    static constexpr bool isDebugBuild = false;
#else
    static constexpr bool isDebugBuild = true;
#endif

    // Milliseconds since 1970-01-01 UTC, from the same clock as `DateTime::UtcNow`.
    static std::int64_t WallClockMilliseconds();
    // Resident memory of the process now and at its peak, in bytes; 0 when unknown.
    static std::int64_t residentMemoryBytes();
    static std::int64_t peakResidentMemoryBytes();
    // Physical memory of the machine in megabytes; 0 when unknown.
    static int systemMemorySize();

    // The main display: the desktop's once the window system is up, else the values of
    // "sdk/device.json" in the data folder ("screenWidth", "screenHeight", "dpi"; default
    // 1920 x 1080 at 96 dpi), read once per runtime.
    static int screenWidth();
    static int screenHeight();
    static float dpi();
};

// A fixed number of worker threads running submitted tasks in submission order.
class TaskPool {
public:
    // Throws std::invalid_argument for fewer than one worker.
    explicit TaskPool(int workers);
    // Runs the tasks still queued, then stops the workers.
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    void Submit(std::function<void()> task);
    // Blocks until every submitted task has run. Rethrows the first exception a task threw
    // since the last wait; the other tasks still run.
    void WaitAll();

    int workerCount() const { return static_cast<int>(threads.size()); }

private:
    void Work();

    std::mutex mutex;
    std::condition_variable wake;  // a task is queued, or the pool stops
    std::condition_variable idle;  // the queue is empty and no task runs
    std::deque<std::function<void()>> queue;
    int running = 0;
    bool stopping = false;
    std::exception_ptr firstError;
    std::vector<std::thread> threads;
};

}  // namespace engine
