#include "core/pool_event_processor.h"

using namespace engine;

namespace Game::GlobalComponent {

void PoolEventProcessor::AddBeforeReturnToPoolEvent(GameObject* object, PoolEvent callback) {
    auto& list = beforeReturnToPoolEvent[object];
    for (const auto& existing : list) {
        if (existing.target == callback.target && existing.key == callback.key) return;
    }
    list.push_back(std::move(callback));
}

void PoolEventProcessor::InvokeBeforeReturnToPoolEvents(GameObject* object) {
    auto found = beforeReturnToPoolEvent.find(object);
    if (found == beforeReturnToPoolEvent.end()) return;
    // Taken out first: a callback may add to the list or return other objects.
    std::vector<PoolEvent> list = std::move(found->second);
    found->second.clear();
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!list[i].call) continue;
        try {
            list[i].call(object);
        } catch (const std::exception& error) {
            Debug::LogError(error.what());
        }
    }
    list.clear();
    auto again = beforeReturnToPoolEvent.find(object);
    if (again != beforeReturnToPoolEvent.end() && again->second.empty()) again->second = std::move(list);
}

}  // namespace Game::GlobalComponent
