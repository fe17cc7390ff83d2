// Routines: work that spans frames, written as C++20 coroutines.
//
//     Routine Blink() {
//         while (true) {
//             renderer->SetEnabled(!renderer->enabled());
//             co_await WaitForSeconds(0.5f);
//         }
//     }
//     StartCoroutine(Blink());
//
// The body runs at once up to its first wait. `co_await` on another Routine runs it nested and
// resumes when it ends. A routine that throws is logged and ended.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class AsyncOperation;

namespace detail {
struct RoutineTask;
}

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine that awaits this one
        detail::RoutineTask* task = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> done) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames are kept by size when a routine ends: one started again takes its old block.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it nested.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const noexcept {}

private:
    friend class Runtime;
    explicit Routine(Handle h) : handle(h) {}
    Handle Release() { return std::exchange(handle, {}); }
    Handle handle;
};

// What StartCoroutine returns, for StopCoroutine.
class Coroutine {
public:
    Coroutine() = default;
    explicit operator bool() const { return id != 0; }

private:
    friend class Runtime;
    explicit Coroutine(std::uint64_t id) : id(id) {}
    std::uint64_t id = 0;
};

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, FixedUpdate, Until, While, Async };

// Records what the running routine waits for; each wait object below calls it from await_suspend.
void SuspendRoutine(std::coroutine_handle<> leaf, WaitKind kind, double amount,
                    std::function<bool()> predicate, const AsyncOperation* operation);

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes after the next Update phase (`yield null`).
struct NextFrame : detail::WaitBase {
    void await_suspend(std::coroutine_handle<> h) { detail::SuspendRoutine(h, detail::WaitKind::NextFrame, 0, {}, nullptr); }
};

// Game seconds: frozen while the time scale is 0.
struct WaitForSeconds : detail::WaitBase {
    explicit WaitForSeconds(float seconds) : seconds(seconds) {}
    void await_suspend(std::coroutine_handle<> h) { detail::SuspendRoutine(h, detail::WaitKind::Seconds, seconds, {}, nullptr); }
    float seconds;
};

struct WaitForSecondsRealtime : detail::WaitBase {
    explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
    void await_suspend(std::coroutine_handle<> h) {
        detail::SuspendRoutine(h, detail::WaitKind::SecondsRealtime, seconds, {}, nullptr);
    }
    float seconds;
};

// Resumes after rendering, also while the time scale is 0.
struct WaitForEndOfFrame : detail::WaitBase {
    void await_suspend(std::coroutine_handle<> h) { detail::SuspendRoutine(h, detail::WaitKind::EndOfFrame, 0, {}, nullptr); }
};

// Resumes after the next physics step and its messages.
struct WaitForFixedUpdate : detail::WaitBase {
    void await_suspend(std::coroutine_handle<> h) { detail::SuspendRoutine(h, detail::WaitKind::FixedUpdate, 0, {}, nullptr); }
};

// Tested once per frame after Update.
struct WaitUntil : detail::WaitBase {
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    void await_suspend(std::coroutine_handle<> h) {
        detail::SuspendRoutine(h, detail::WaitKind::Until, 0, std::move(predicate), nullptr);
    }
    std::function<bool()> predicate;
};

struct WaitWhile : detail::WaitBase {
    explicit WaitWhile(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    void await_suspend(std::coroutine_handle<> h) {
        detail::SuspendRoutine(h, detail::WaitKind::While, 0, std::move(predicate), nullptr);
    }
    std::function<bool()> predicate;
};

}  // namespace engine
