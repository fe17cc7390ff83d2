/*
 * Runs methods of behaviours by name after a delay, once or repeatedly. The Behaviour calls
 * forward to the current Runtime, which looks the method up and queues a DelayedCall;
 * RunDelayedCalls then goes through the queue and calls what is due. Cancelling only marks an
 * entry dead, and removal waits until the end of that pass, so indices hold while called methods
 * add or cancel calls.
 */
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace engine {

// A negative rate marks a call that runs once.
void Behaviour::Invoke(std::string_view method, float delay) { Runtime::Current().Invoke(*this, method, delay, -1); }

void Behaviour::InvokeRepeating(std::string_view method, float time, float repeatRate) {
    // Keeps a negative rate from being read as the run-once mark: -2 becomes 0.00001. Exactly 0 is
    // let through and leaves the call due again on the next pass.
    if (repeatRate <= 0.00001f && repeatRate != 0.0f) repeatRate = 0.00001f;
    Runtime::Current().Invoke(*this, method, time, repeatRate);
}

// An empty name stands for all methods of this behaviour.
void Behaviour::CancelInvoke() { Runtime::Current().CancelInvoke(*this, {}); }
void Behaviour::CancelInvoke(std::string_view method) { Runtime::Current().CancelInvoke(*this, method); }
bool Behaviour::IsInvoking() const { return Runtime::Current().IsInvoking(*this, {}); }
bool Behaviour::IsInvoking(std::string_view method) const { return Runtime::Current().IsInvoking(*this, method); }

void Runtime::Invoke(Behaviour& target, std::string_view method, float delay, float repeatRate) {
    const MethodInfo* info = target.type().FindMethod(method);
    if (!info) {
        Debug::LogError("Trying to Invoke method: " + target.type().name() + "." + std::string(method) + " couldn't be called.", &target);
        return;
    }
    DelayedCall call;
    call.target = &target;
    call.method = info;
    call.due = detail::DueTime(time.time, delay > 0 ? delay : 0);
    call.rate = repeatRate;
    calls.push_back(call);
}

void Runtime::CancelInvoke(Behaviour& target, std::string_view method) {
    for (DelayedCall& call : calls) {
        if (call.target.Get() == &target && (method.empty() || call.method->name == method)) call.dead = true;
    }
}

bool Runtime::IsInvoking(const Behaviour& target, std::string_view method) const {
    for (const DelayedCall& call : calls) {
        if (!call.dead && call.target.Get() == &target && (method.empty() || call.method->name == method)) return true;
    }
    return false;
}

void Runtime::RunDelayedCalls() {
    // Calls added by a call wait for the next frame.
    const std::size_t count = calls.size();
    // Goes by index because a called method may add to calls and move its storage, which would
    // break iterators and references.
    for (std::size_t i = 0; i < count; ++i) {
        if (calls[i].dead) continue;
        Behaviour* target = calls[i].target.Get();
        if (!target) {
            calls[i].dead = true;
            continue;
        }
        if (!detail::Reached(time.time, calls[i].due)) continue;
        const MethodInfo* method = calls[i].method;
        if (calls[i].rate < 0) {
            // Marked before the call, so inside its own method a run-once call no longer counts as
            // invoking.
            calls[i].dead = true;
        } else {
            // Counts on from the old due time, not from now, so lateness does not add up: due at
            // 1, rate 0.5, run at 1.1, next due at 1.5.
            calls[i].due = static_cast<float>(calls[i].due) + static_cast<float>(calls[i].rate);
        }
        Contain(target, [&] { method->call(*target, {}); });
    }
    std::erase_if(calls, [](const DelayedCall& call) { return call.dead; });
}

}  // namespace engine
