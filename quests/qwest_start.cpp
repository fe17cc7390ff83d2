#include "quests/qwest_start.h"

#include "core/pool_manager.h"
#include "hero/character_sensor.h"
#include "platform/physics.h"
#include "quests/game_event_manager.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(QwestStart, Behaviour)

void QwestStart::OnTriggerEnter(Collider* other) {
    GameEventManager* hub = GameEventManager::TryInstance();
    if (!hub || hub->TimeQwestActive()) return;
    if (!other || !other->GetComponent<CharacterSensor>()) return;
    // Back to the pool also when the hub refused the quest.
    hub->StartQwest(Qwest);
    PoolManager::Instance().ReturnOrDeactivate(gameObject());
}

}  // namespace Game::GlobalComponent::Qwest
