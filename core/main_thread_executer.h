// Runs callbacks that outside services hand over from other threads on the main thread, a few
// per frame, in the order they were queued. Lives for the whole run; the first copy survives.
#pragma once

#include "platform/engine.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace Game::GlobalComponent {

class MainThreadExecuter : public engine::Behaviour {
public:
    using Runnable = std::function<void()>;

    int RunsPerFrame = 5;

    // The surviving instance, or none before it wakes; safe to read from any thread.
    static MainThreadExecuter* Instance() { return instance.load(std::memory_order_acquire); }

    // Queues a callback; any thread.
    void Run(Runnable runnable);

    void Awake() override;
    void OnDestroy() override;
    // A callback that throws ends this frame's turn; the rest run in later frames.
    void Update() override;

    static void Describe(engine::TypeBuilder<MainThreadExecuter>& t);

private:
    static inline std::atomic<MainThreadExecuter*> instance{nullptr};
    std::mutex lock;
    std::deque<Runnable> runnables;
};

}  // namespace Game::GlobalComponent
