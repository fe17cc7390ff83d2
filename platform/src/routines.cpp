/*
 * Runs coroutines as tasks owned by the Runtime. StartCoroutine wraps a routine in a task and runs
 * it at once to its first wait. Each wait reaches SuspendCurrent, which records on the running
 * task what it waits for and which frame to continue, and RunRoutines later resumes the tasks due
 * in the given phase. A routine awaited inside another shares its task, with leaf pointing at the
 * innermost frame. Frames come from free lists shared by the process, and ended tasks are kept for
 * reuse.
 */
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/src/free_lists.h"
#include "platform/src/routine_frames.h"

#include <mutex>
#include <stdexcept>

namespace engine {

namespace {
constinit detail::FreeLists routineFrames;
}  // namespace

void detail::StockRoutineFrames() {
    static std::once_flag stocked;
    // Stocks the lists on the first call; later calls, also from other threads, add nothing.
    std::call_once(stocked, [] { routineFrames.Stock(4 * 1024, 512); });
}

// ---- The coroutine type ----

void* Routine::promise_type::operator new(std::size_t size) {
    // operator delete has to derive its class from the same size, or a frame would go back to the
    // wrong list.
    return routineFrames.Take(detail::FreeLists::ClassOf(size), size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    routineFrames.Give(detail::FreeLists::ClassOf(size), frame);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        // Emptying the source leaves one owner, so the frame is destroyed once.
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

// Runs the awaited routine within the awaiting one's task. Returning its handle starts it at once,
// without waiting for another pass, and moving leaf makes later waits resume the inner frame.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> awaiting) {
    detail::RoutineTask* task = Runtime::Current().currentTask();
    if (!task) throw std::logic_error("a routine can only be awaited inside a started routine");
    handle.promise().continuation = awaiting;
    handle.promise().task = task;
    task->leaf = handle;
    return handle;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> done) noexcept {
    promise_type& promise = done.promise();
    detail::RoutineTask* task = promise.task;
    // An inner routine that ends normally hands control straight back to the one awaiting it.
    // After a failure the outer routine is not resumed, so an exception at any depth ends the
    // whole task.
    if (promise.continuation && task && !task->failed) {
        task->leaf = promise.continuation;
        return promise.continuation;
    }
    if (task) task->finished = true;
    // Nothing is left to run, so control returns to ResumeTask, which destroys the frames.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    const Object* context = task ? static_cast<const Object*>(task->owner.Get()) : nullptr;
    try {
        // Rethrows the exception being handled to find its type. It is logged here with the owner
        // as context and goes no further; the failed flag is what ends the task.
        throw;
    } catch (const std::exception& error) {
        Debug::LogException(error, context);
    } catch (...) {
        Debug::Write(LogType::Exception, "unknown exception in a routine", context);
    }
    if (task) task->failed = true;
}

namespace detail {

void SuspendRoutine(std::coroutine_handle<> leaf, WaitKind kind, double amount, std::function<bool()> predicate,
                    const AsyncOperation* operation) {
    Runtime::Current().SuspendCurrent(leaf, kind, amount, std::move(predicate), operation);
}

}  // namespace detail

void AsyncOperation::await_suspend(std::coroutine_handle<> h) const {
    // Stores the operation's address, which RunRoutines polls, so the operation has to outlive the
    // wait.
    detail::SuspendRoutine(h, detail::WaitKind::Async, 0, {}, this);
}

// ---- Behaviour front ----

Coroutine Behaviour::StartCoroutine(Routine routine) { return Runtime::Current().StartCoroutine(*this, std::move(routine)); }
void Behaviour::StopCoroutine(const Coroutine& routine) { Runtime::Current().StopCoroutine(*this, routine); }
void Behaviour::StopAllCoroutines() { Runtime::Current().StopAllCoroutines(*this); }

// ---- Scheduling ----

Coroutine Runtime::StartCoroutine(Behaviour& owner, Routine routine) {
    if (!owner.gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + owner.name() + "' is inactive!", &owner);
        return {};
    }
    std::unique_ptr<detail::RoutineTask> task;
    if (spareTasks.empty()) {
        task = std::make_unique<detail::RoutineTask>();
    } else {
        task = std::move(spareTasks.back());
        spareTasks.pop_back();
    }
    // A reused task gets a new id, so a Coroutine kept from its earlier use cannot stop the new
    // routine.
    task->id = ++taskCounter;
    task->owner = &owner;
    task->root = routine.Release();
    task->root.promise().task = task.get();
    task->leaf = task->root;
    // Taken before the move empties the pointer. The task itself stays in place when the vector
    // grows, so the reference holds even if the routine starts others while it runs.
    detail::RoutineTask& ref = *task;
    tasks.push_back(std::move(task));
    ResumeTask(ref);
    return Coroutine(ref.id);
}

void Runtime::SuspendCurrent(std::coroutine_handle<> leaf, detail::WaitKind kind, double amount,
                             std::function<bool()> predicate, const AsyncOperation* operation) {
    detail::RoutineTask* task = runningTask;
    if (!task) throw std::logic_error("a wait can only be awaited inside a started routine");
    task->leaf = leaf;
    task->wait = kind;
    task->predicate = std::move(predicate);
    task->operation = operation;
    if (kind == detail::WaitKind::Seconds) task->until = detail::DueTime(time.time, static_cast<float>(amount));
    if (kind == detail::WaitKind::SecondsRealtime) task->until = detail::DueTime(time.realtime, static_cast<float>(amount));
    // A wait resumes in a later pass of its phase than the one it began in.
    if (kind == detail::WaitKind::FixedUpdate) {
        task->waitSerial = fixedPhaseSerial;
    } else if (kind == detail::WaitKind::EndOfFrame) {
        task->waitSerial = endPhaseSerial;
    } else {
        task->waitSerial = updatePhaseSerial;
    }
}

void Runtime::ResumeTask(detail::RoutineTask& task) {
    // Restored afterwards because a routine can start another while running, which nests these
    // calls.
    detail::RoutineTask* previous = runningTask;
    runningTask = &task;
    task.running = true;
    // Cleared before resuming: the routine sets its next wait during resume, and clearing it later
    // would erase that.
    task.wait = detail::WaitKind::None;
    task.leaf.resume();
    task.running = false;
    runningTask = previous;
    // Frames are destroyed here, once control has left them.
    if (task.finished || task.failed || task.stopRequested) FinishTask(task);
}

// Clearing root makes a second call harmless. The task stays in the list until RunRoutines sweeps
// it, so loops over tasks can call this midway.
void Runtime::FinishTask(detail::RoutineTask& task) {
    if (task.root) {
        task.root.destroy();
        task.root = {};
    }
    task.finished = true;
}

void Runtime::StopTask(detail::RoutineTask& task) {
    if (task.finished) return;
    // A running routine cannot have its frame destroyed under it, so it goes on to its next wait
    // or its end, and ResumeTask finishes it then.
    if (task.running) {
        task.stopRequested = true;
        return;
    }
    FinishTask(task);
}

void Runtime::StopCoroutine(Behaviour& owner, const Coroutine& routine) {
    for (auto& task : tasks) {
        // The owner has to match as well, so a behaviour cannot stop another's routine.
        if (task->id == routine.id && task->owner.Get() == &owner) StopTask(*task);
    }
}

void Runtime::StopAllCoroutines(Behaviour& owner) {
    for (auto& task : tasks) {
        if (task->owner.Get() == &owner) StopTask(*task);
    }
}

void Runtime::StopRoutinesOfInactive() {
    for (auto& task : tasks) {
        Behaviour* owner = task->owner.Get();
        // Looks at the game object and not at whether the behaviour is enabled, so disabling a
        // behaviour alone leaves its routines running.
        if (!owner || !owner->gameObject()->activeInHierarchy() || owner->IsDestroying()) StopTask(*task);
    }
}

void Runtime::RunRoutines(detail::WaitKind phase) {
    using detail::WaitKind;
    // Routines started while this runs already ran to their first wait; they wait for the next pass.
    const std::size_t count = tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Refers to the task and not to the vector's slot, because resuming may start routines and
        // reallocate the vector.
        detail::RoutineTask& task = *tasks[i];
        if (task.finished || task.running) continue;
        bool due = false;
        switch (task.wait) {
            case WaitKind::FixedUpdate: due = phase == WaitKind::FixedUpdate && task.waitSerial < fixedPhaseSerial; break;
            case WaitKind::EndOfFrame: due = phase == WaitKind::EndOfFrame && task.waitSerial < endPhaseSerial; break;
            case WaitKind::NextFrame: due = phase == WaitKind::NextFrame && task.waitSerial < updatePhaseSerial; break;
            case WaitKind::Seconds: due = phase == WaitKind::NextFrame && task.waitSerial < updatePhaseSerial && detail::Reached(time.time, task.until); break;
            case WaitKind::SecondsRealtime:
                due = phase == WaitKind::NextFrame && task.waitSerial < updatePhaseSerial && detail::Reached(time.realtime, task.until);
                break;
            case WaitKind::Until:
            case WaitKind::While:
                if (phase == WaitKind::NextFrame && task.waitSerial < updatePhaseSerial) {
                    bool value = false;
                    Contain(task.owner.Get(), [&] { value = task.predicate(); });
                    // Until and While share one predicate call and differ only in which answer
                    // resumes the routine.
                    due = task.wait == WaitKind::Until ? value : !value;
                }
                break;
            case WaitKind::Async:
                due = phase == WaitKind::NextFrame && task.waitSerial < updatePhaseSerial && task.operation && task.operation->isDone();
                break;
            case WaitKind::None: break;
        }
        if (due) ResumeTask(task);
    }
    // Ended tasks are kept, emptied, for the next starts.
    std::size_t kept = 0;
    for (auto& task : tasks) {
        if (task->finished && !task->running) {
            *task = detail::RoutineTask{};
            spareTasks.push_back(std::move(task));
        } else {
            // Moves survivors forward in their order. With A, ended B, C: A swaps with itself, B's
            // pointer goes to spareTasks, and C swaps into the emptied slot 1. The resize to 2
            // then drops just the empty pointer.
            tasks[kept++].swap(task);
        }
    }
    tasks.resize(kept);
}

}  // namespace engine
