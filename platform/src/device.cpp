/*
 * Holds a stopwatch on the steady clock, readings of wall time and memory from the system, and a
 * pool of worker threads. Tasks enter the pool through Submit, wait in one queue and are run by
 * Work on whichever thread is free. The queue, the count of running tasks, the first error and the
 * stop flag are shared under one mutex. WaitAll sleeps until the pool is idle and hands on that
 * error.
 */
#include "platform/device.h"

#include "platform/files.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <unistd.h>

namespace engine {
namespace {

using std::chrono::steady_clock;

// A "Name:   123 kB" line of /proc/self/status, in bytes.
std::int64_t StatusBytes(const char* name) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    const size_t length = std::strlen(name);
    char line[256];
    long long kilobytes = 0;
    while (std::fgets(line, sizeof line, status)) {
        // The colon must follow at once, so a longer name with the same beginning does not match.
        // A name not found leaves 0.
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
            std::sscanf(line + length + 1, "%lld", &kilobytes);
            break;
        }
    }
    std::fclose(status);
    return kilobytes * 1024;
}

}  // namespace

Stopwatch Stopwatch::StartNew() {
    Stopwatch watch;
    watch.Start();
    return watch;
}

void Stopwatch::Start() {
    // A second Start must not move the starting point, or the time of the current run would be
    // lost.
    if (running) return;
    startedAt = steady_clock::now();
    running = true;
}

void Stopwatch::Stop() {
    if (!running) return;
    // Adds to earlier runs, so Start after Stop carries on from the total.
    banked += steady_clock::now() - startedAt;
    running = false;
}

void Stopwatch::Reset() {
    banked = {};
    running = false;
}

void Stopwatch::Restart() {
    banked = {};
    startedAt = steady_clock::now();
    running = true;
}

steady_clock::duration Stopwatch::Elapsed() const {
    return running ? banked + (steady_clock::now() - startedAt) : banked;
}

// In the steady clock's own units, which need not be the ticks of DateTime.
std::int64_t Stopwatch::ElapsedTicks() const { return Elapsed().count(); }

std::int64_t Stopwatch::ElapsedMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed()).count();
}

std::int64_t Device::WallClockMilliseconds() {
    // File times count 100-ns ticks from 1601; 11644473600000 ms lie between 1601 and 1970.
    return DateTime::UtcNow().ToFileTime() / 10'000 - 11'644'473'600'000;
}

std::int64_t Device::residentMemoryBytes() { return StatusBytes("VmRSS"); }

std::int64_t Device::peakResidentMemoryBytes() { return StatusBytes("VmHWM"); }

int Device::systemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, to stay clear of overflow: 4,194,304 pages of 4096 bytes make
    // 16,384 MB.
    return static_cast<int>(static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024));
}

TaskPool::TaskPool(int workers) {
    if (workers < 1) throw std::invalid_argument("TaskPool needs at least one worker");
    threads.reserve(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i) threads.emplace_back([this] { Work(); });
}

// Tasks still queued are run before the threads end, as Work returns only on an empty queue.
TaskPool::~TaskPool() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) thread.join();
}

void TaskPool::Submit(std::function<void()> task) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(task));
    }
    wake.notify_one();
}

void TaskPool::WaitAll() {
    std::unique_lock lock(mutex);
    // An empty queue is not enough, since the last tasks may still be running. A task that called
    // this would wait for itself.
    idle.wait(lock, [this] { return queue.empty() && running == 0; });
    // Taking the error out clears it, so the next WaitAll reports only newer failures.
    if (std::exception_ptr error = std::exchange(firstError, nullptr)) std::rethrow_exception(error);
}

void TaskPool::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) return;  // stopping, and nothing left to run
        std::function<void()> task = std::move(queue.front());
        queue.pop_front();
        // Counted under the same lock as the removal, so WaitAll cannot see an idle pool while a
        // task is in hand.
        ++running;
        // Released while the task runs, so other workers can go on and the task itself may Submit.
        lock.unlock();
        std::exception_ptr error;
        try {
            task();
        } catch (...) {
            error = std::current_exception();
        }
        task = nullptr;  // its captures go before the lock is taken again
        lock.lock();
        if (error && !firstError) firstError = error;
        --running;
        if (queue.empty() && running == 0) idle.notify_all();
    }
}

}  // namespace engine
