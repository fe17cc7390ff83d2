#include "combat/quest_pick_up.h"

#include "core/enum_names.h"
#include "quests/game_event_manager.h"
#include "ui/in_game_log_manager.h"

using namespace engine;
using Game::GlobalComponent::EnumName;
using Game::GlobalComponent::InGameLogManager;
using Game::GlobalComponent::MessageType;
using Game::GlobalComponent::Qwest::GameEventManager;

namespace Game::PickUps {

void QuestPickUp::TakePickUp() {
    // Read before the return to the pool, which detaches the task.
    const Vector3 position = transform()->position();
    GlobalComponent::Qwest::BaseTask* task = RelatedTask;
    InGameLogManager::Register(MessageType::QuestItem, EnumName(type));
    GameEventManager::Raise().PickedQwestItemEvent(position, type, task);
    PickUp::TakePickUp();
}

// Stored as "PickupType", as the collect task stores its kind: "type" names the component itself
// in a template.
void QuestPickUp::Describe(TypeBuilder<QuestPickUp>& t) { t.Field("PickupType", &QuestPickUp::type); }

}  // namespace Game::PickUps

ENGINE_TYPE(Game::PickUps::QuestPickUp, Game::PickUps::PickUp)
