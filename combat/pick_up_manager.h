// Places the pickups the defeated drop, keeps at most MaxPlacedPickups of them in the world and
// remembers which were taken, which the respawners ask before placing one again.
#pragma once

#include "combat/ammo_types.h"
#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <vector>

namespace Game::PickUps {

class PickUp;

class PickUpManager : public engine::Behaviour {
public:
    enum class PickupType { Money = 0, Bullets = 1, HealthPack = 2, QuestItem = 3, EnegryPack = 4, Weapon = 5, Collection = 6 };
    enum class HealthPackType { Random = -1, Small = 0, Medium = 1, Large = 2 };

    static constexpr int MaxPlacedPickups = 20;

    static PickUpManager& Instance();
    static PickUpManager* TryInstance() { return instance.Get(); }

    std::vector<engine::Ref<PickUp>> Pickups;

    void Awake() override;

    void GenerateMoneyOnPoint(engine::Vector3 position);
    void GenerateBulletsOnPoint(engine::Vector3 position, Weapons::AmmoTypes ammoType);
    void GenerateHealthPackOnPoint(engine::Vector3 position, HealthPackType packType);
    void GenerateEnergyOnPoint(engine::Vector3 position);
    void OnTakedPickup(PickUp* pickup);
    bool PickupWasTaked(const PickUp* pickup) const;
    // The dropped pickups in the world, oldest first.
    const std::vector<engine::Ref<PickUp>>& DropedPickups() const { return dropedPickup; }

    static void Describe(engine::TypeBuilder<PickUpManager>& t);

private:
    static inline SceneSingleton<PickUpManager> instance{"PickUpManager"};

    std::vector<engine::Ref<PickUp>> dropedPickup;
};

}  // namespace Game::PickUps
