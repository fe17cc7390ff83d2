// Callbacks that run once just before a pooled object goes back, newest first, so that owners
// drop their references to it. A callback is named by its target and a key, and is added once.
#pragma once

#include "platform/engine.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Game::GlobalComponent {

class PoolEventProcessor {
public:
    struct PoolEvent {
        engine::Ref<engine::Object> target;
        // A literal naming the kind of callback; kept as a view so adding one copies nothing.
        std::string_view key;
        std::function<void(engine::GameObject*)> call;
    };

    // Makes the list of a new pooled copy with room for its usual callbacks, so that adding them
    // in play allocates nothing.
    void Prepare(engine::GameObject* object);
    void AddBeforeReturnToPoolEvent(engine::GameObject* object, PoolEvent callback);
    // A callback that throws is logged with its message, a line break and a trace line; the
    // others still run.
    void InvokeBeforeReturnToPoolEvents(engine::GameObject* object);

private:
    std::unordered_map<engine::GameObject*, std::vector<PoolEvent>> beforeReturnToPoolEvent;
};

}  // namespace Game::GlobalComponent
