#include "vehicles/fast_spawn_area.h"

#include "platform/physics.h"

using namespace engine;

namespace Game::Traffic {

bool FastSpawnArea::PlayerInArea() {
    if (lastTimeTriggerStay == 0) return false;
    const float since = Time::time() - lastTimeTriggerStay;
    // A contact from before the clock restarted (an earlier run of the scene) is no contact.
    return since >= 0 && since < dt;
}

void FastSpawnArea::OnTriggerStay(Collider* other) {
    if (DebugLog) Debug::Log(other->name(), this);
    if (!other->CompareTag("Player")) return;
    lastTimeTriggerStay = Time::time();
    if (DebugLog) Debug::Log("Игрок в зоне.", this);
}

void FastSpawnArea::Describe(TypeBuilder<FastSpawnArea>& t) { t.Field("DebugLog", &FastSpawnArea::DebugLog); }

}  // namespace Game::Traffic

ENGINE_TYPE(Game::Traffic::FastSpawnArea, engine::Behaviour)
