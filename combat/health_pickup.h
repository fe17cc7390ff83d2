// Heals the hero by a share of its maximum health; refused, and left lying, at full health.
#pragma once

#include "combat/pick_up.h"
#include "combat/pick_up_manager.h"

#include <array>

namespace Game::PickUps {

class HealthPickup : public PickUp {
public:
    // Share of the maximum health, by pack type (Small, Medium, Large).
    static constexpr std::array<float, 3> healthPacksValue{0.2f, 0.4f, 0.8f};

    PickUpManager::HealthPackType HealthPackType = PickUpManager::HealthPackType::Small;

    void TakePickUp() override;

    static void Describe(engine::TypeBuilder<HealthPickup>& t);
};

}  // namespace Game::PickUps
