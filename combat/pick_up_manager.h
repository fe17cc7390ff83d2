// Places the pickups the defeated drop, keeps at most MaxPlacedPickups of them in the world and
// remembers which were taken, which the respawners ask before placing one again. It also counts
// what was dropped and taken, and the money taken: the game keeps no wallet in play yet.
#pragma once

#include "combat/ammo_types.h"
#include "core/scene_singleton.h"
#include "platform/audio.h"
#include "platform/engine.h"

#include <vector>

namespace Game::PickUps {

class PickUp;
class MoneyPickup;
class BulletsPickup;
class HealthPickup;
class EnergyPickup;

class PickUpManager : public engine::Behaviour {
public:
    enum class PickupType { Money = 0, Bullets = 1, HealthPack = 2, QuestItem = 3, EnegryPack = 4, Weapon = 5, Collection = 6 };
    enum class HealthPackType { Random = -1, Small = 0, Medium = 1, Large = 2 };

    static constexpr int MaxPlacedPickups = 20;
    static constexpr int MinMoney = 80;
    static constexpr int MaxMoney = 120;

    // The registered manager; without one a bare manager (no templates) is made and registered.
    static PickUpManager& Instance();
    static PickUpManager* TryInstance() { return instance.Get(); }

    std::vector<engine::Ref<PickUp>> Pickups;
    engine::Ref<engine::AudioClip> MoneyPickupSound;
    engine::Ref<engine::AudioClip> BulletsPickupSound;
    engine::Ref<engine::AudioClip> HealthPackPickupSound;
    engine::Ref<engine::AudioClip> QuestItemPickupSound;
    engine::Ref<engine::AudioClip> WeaponItemPickupSound;

    PickUpManager();

    void Awake() override;
    void OnDestroy() override;

    // Each throws when no template of the kind (and type) is set, with the message the
    // dropping code logs.
    void GenerateMoneyOnPoint(engine::Vector3 position);
    void GenerateBulletsOnPoint(engine::Vector3 position, Weapons::AmmoTypes ammoType);
    void GenerateHealthPackOnPoint(engine::Vector3 position, HealthPackType packType);
    void GenerateEnergyOnPoint(engine::Vector3 position);
    void PlacePickupPrefab(engine::GameObject* prefab, engine::Vector3 position);
    void RegisterPickup(PickUp* pickup);
    void OnTakedPickup(PickUp* pickup);
    bool PickupWasTaked(const PickUp* pickup) const;
    void PickupSound(PickUp* pickup);
    // A placed pickup that went back to its pool without being taken leaves the placed list, so
    // that the cap never returns a copy the pool has given to someone else since.
    void ForgetPlaced(PickUp* pickup);
    void ForgetTaken(const PickUp* pickup) { std::erase(takedPickup, pickup); }

    int PlacedCount() const { return static_cast<int>(dropedPickup.size()); }
    // Since the scene began: pickups placed, taken by the hero, and the money in those taken.
    int DroppedTotal() const { return droppedTotal; }
    int TakenTotal() const { return takenTotal; }
    int MoneyTaken() const { return moneyTaken; }
    void CountMoney(int amount) { moneyTaken += amount; }

    static void Describe(engine::TypeBuilder<PickUpManager>& t);

private:
    void ControllPickupsCount();
    void MarkTaken(const PickUp* pickup);

    static inline SceneSingleton<PickUpManager> instance{"PickUpManager"};

    std::vector<engine::Ref<MoneyPickup>> moneyPickupPrefabs;
    std::vector<engine::Ref<BulletsPickup>> bulletsPickupPrefabs;
    std::vector<engine::Ref<HealthPickup>> healthPackPrefabs;
    std::vector<engine::Ref<EnergyPickup>> energyPackPrefabs;
    std::vector<engine::Ref<PickUp>> dropedPickup;
    // A few dozen at most (the pooled pickups): a list with room made ahead takes one without
    // allocating.
    std::vector<const PickUp*> takedPickup;
    int droppedTotal = 0;
    int takenTotal = 0;
    int moneyTaken = 0;
};

}  // namespace Game::PickUps
