#include "combat/quest_pick_up.h"

using namespace engine;

namespace Game::PickUps {

ENGINE_TYPE(QuestPickUp, PickUp)

void QuestPickUp::TakePickUp() { PickUp::TakePickUp(); }

void QuestPickUp::Describe(TypeBuilder<QuestPickUp>&) {}

}  // namespace Game::PickUps
