#include "quests/qwest_point.h"

#include "hero/character_sensor.h"
#include "quests/game_event_manager.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(QwestPoint, Behaviour)

void QwestPoint::OnTriggerEnter(Collider* other) {
    if (!Task || !other || !other->GetComponent<CharacterSensor>()) return;
    // The point stays while the event was dropped (another quest's countdown runs), so the hero
    // can come back to it.
    if (GameEventManager* hub = GameEventManager::TryInstance()) hub->Event.PointReachedEvent(transform()->position(), Task);
}

}  // namespace Game::GlobalComponent::Qwest
