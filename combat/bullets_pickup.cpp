/*
 * Credits the ammunition before the base class completes the pickup. With no ammo manager the
 * pickup is still taken, but no ammunition is added.
 */
#include "combat/bullets_pickup.h"

#include "combat/ammo_manager.h"

namespace Game::PickUps {

void BulletsPickup::TakePickUp() {
    if (Weapons::AmmoManager* ammo = Weapons::AmmoManager::Instance()) ammo->AddAmmo(BulletType);
    PickUp::TakePickUp();
}

void BulletsPickup::Describe(engine::TypeBuilder<BulletsPickup>& t) { t.Field("BulletType", &BulletsPickup::BulletType); }

}  // namespace Game::PickUps

ENGINE_TYPE(Game::PickUps::BulletsPickup, Game::PickUps::PickUp)
