// A quest item dropped for a collect task: taking it tells the game-event hub which kind was
// taken and for which task.
#pragma once

#include "combat/pick_up.h"
#include "quests/qwest_pickup_type.h"

namespace Game::GlobalComponent::Qwest {
class BaseTask;
}

namespace Game::PickUps {

class QuestPickUp : public PickUp {
public:
    static constexpr float QuestItemSpawnY = 1.0f;

    void TakePickUp() override;
    // Detaches the item from its task.
    void DeInit() override { RelatedTask = nullptr; }

    static void Describe(engine::TypeBuilder<QuestPickUp>& t);

    GlobalComponent::Qwest::QwestPickupType type = GlobalComponent::Qwest::QwestPickupType::Phone;
    GlobalComponent::Qwest::BaseTask* RelatedTask = nullptr;
};

}  // namespace Game::PickUps
