/*
 * A locked queue between threads: Run appends at the back, and Update takes callbacks from the
 * front, at most RunsPerFrame a frame. An atomic pointer publishes the first instance to wake.
 */
#include "core/main_thread_executer.h"

#include <utility>

using namespace engine;

namespace Game::GlobalComponent {

void MainThreadExecuter::Describe(TypeBuilder<MainThreadExecuter>& t) { t.Field("RunsPerFrame", &MainThreadExecuter::RunsPerFrame); }

void MainThreadExecuter::Awake() {
    MainThreadExecuter* none = nullptr;
    // A failed swap leaves the current instance in `none`, so the test below spares this object if
    // it is already the registered one.
    if (!instance.compare_exchange_strong(none, this, std::memory_order_acq_rel)) {
        if (none != this) Destroy(gameObject());
        return;
    }
    DontDestroyOnLoad(gameObject());
}

void MainThreadExecuter::OnDestroy() {
    MainThreadExecuter* self = this;
    // Clears the pointer only while it names this object, so a destroyed duplicate leaves the
    // survivor registered.
    instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void MainThreadExecuter::Run(Runnable runnable) {
    const std::lock_guard guard(lock);
    runnables.push_back(std::move(runnable));
}

void MainThreadExecuter::Update() {
    for (int i = 0; i < RunsPerFrame; ++i) {
        Runnable next;
        {
            const std::lock_guard guard(lock);
            if (runnables.empty()) return;
            next = std::move(runnables.front());
            runnables.pop_front();
        }
        // Called with the lock released, so that a callback may itself call Run; std::mutex must
        // not be locked twice by one thread.
        next();
    }
}

}  // namespace Game::GlobalComponent

ENGINE_TYPE(Game::GlobalComponent::MainThreadExecuter, engine::Behaviour)
