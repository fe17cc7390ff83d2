#include "core/pool_event_processor.h"

#include <typeinfo>

using namespace engine;

namespace Game::GlobalComponent {

namespace {

// The toolchain keeps no trace of where an error was thrown, so the trace line says what it can:
// the error's type, the callback (its owner and key) and the object on its way back.
std::string Trace(const std::string& errorType, const PoolEventProcessor::PoolEvent& callback, const GameObject& object) {
    const Object* owner = callback.target.Get();
    return "  " + errorType + " in the before-return callback \"" + std::string(callback.key) + "\" of " +
           (owner ? owner->name() : std::string("a destroyed owner")) + ", returning " + object.name() + " to its pool";
}

}  // namespace

void PoolEventProcessor::Prepare(GameObject* object) {
    constexpr std::size_t kUsualCallbacks = 4;
    beforeReturnToPoolEvent[object].reserve(kUsualCallbacks);
}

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
            Debug::LogError(std::string(error.what()) + "\n" + Trace(detail::DemangledName(typeid(error)), list[i], *object), object);
        } catch (...) {
            Debug::LogError("unknown error\n" + Trace("an error of unknown type", list[i], *object), object);
        }
    }
    list.clear();
    auto again = beforeReturnToPoolEvent.find(object);
    if (again != beforeReturnToPoolEvent.end() && again->second.empty()) again->second = std::move(list);
}

}  // namespace Game::GlobalComponent
