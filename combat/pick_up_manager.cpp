#include "combat/pick_up_manager.h"
#include "combat/pick_up.h"

namespace Game::PickUps {

PickUpManager& PickUpManager::Instance() { return instance.Required(); }
void PickUpManager::Awake() { instance.Register(this); }
void PickUpManager::GenerateMoneyOnPoint(engine::Vector3) {}
void PickUpManager::GenerateBulletsOnPoint(engine::Vector3, Weapons::AmmoTypes) {}
void PickUpManager::GenerateHealthPackOnPoint(engine::Vector3, HealthPackType) {}
void PickUpManager::GenerateEnergyOnPoint(engine::Vector3) {}
void PickUpManager::OnTakedPickup(PickUp*) {}
bool PickUpManager::PickupWasTaked(const PickUp*) const { return false; }

void PickUpManager::Describe(engine::TypeBuilder<PickUpManager>& t) { t.Field("Pickups", &PickUpManager::Pickups); }

}  // namespace Game::PickUps

ENGINE_TYPE(Game::PickUps::PickUpManager, engine::Behaviour)
