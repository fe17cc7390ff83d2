/*
 * Keeps the count in hand in step with the item's stored amount. storedCount is the shared
 * baseline: SaveAmmo compares with it to skip needless writes, and UpdateAmmo measures the store's
 * change from it. LoadFromItem starts both off, from the store or with one pack.
 */
#include "combat/joint_ammo_container.h"

#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "hero/player_manager.h"
#include "progression/game_item_ammo.h"
#include "progression/shop_manager.h"

namespace Game::Weapons {

using Shop::ShopManager;

void JointAmmoContainer::SetAmmoCount(int value) {
    ammoCount = value;
    SaveAmmo();
}

int JointAmmoContainer::PerStackAmount() const {
    return GameItemAmmo ? GameItemAmmo->ShopVariables.PerStackAmount : 1;
}

void JointAmmoContainer::SaveAmmo() {
    if (!GameItemAmmo) return;
    const int count = AmmoCount();
    if (count == storedCount) return;
    ShopManager::SetBIValue(GameItemAmmo->ID, count);
    storedCount = count;
}

void JointAmmoContainer::UpdateAmmo() {
    if (!GameItemAmmo) return;
    const int stored = ShopManager::GetBIValue(GameItemAmmo->ID, false);
    // A negative baseline marks the first read. Later, with 30 as baseline, 12 in hand and a
    // purchase raising the store to 80, the count becomes 12 + (80 - 30) = 62.
    ammoCount = storedCount < 0 ? stored : ammoCount + (stored - storedCount);
    // Moved before SaveAmmo, which must compare the count with what the store holds now: 62
    // against 80, so 62 is written back.
    storedCount = stored;
    SaveAmmo();
    auto* players = Character::CharacterController::PlayerManager::Instance();
    WeaponController* controller = players ? players->WeaponController.Get() : nullptr;
    if (!controller) return;
    if (auto* gun = dynamic_cast<RangedWeapon*>(controller->CurrentWeapon()); gun && gun->AmmoContainer.Get() == this) {
        controller->UpdateAmmoText(gun);
    }
}

void JointAmmoContainer::LoadFromItem() {
    if (!GameItemAmmo) return;
    AmmoType = GameItemAmmo->AmmoType;
    if (ShopManager::BoughtItemsCoins().contains(GameItemAmmo->ID)) {
        UpdateAmmo();
    } else {
        storedCount = 0;
        SetAmmoCount(PerStackAmount());
    }
}

void JointAmmoContainer::Describe(engine::TypeBuilder<JointAmmoContainer>& t) {
    t.Field("GameItemAmmo", &JointAmmoContainer::GameItemAmmo);
    t.Field("AmmoType", &JointAmmoContainer::AmmoType);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::JointAmmoContainer, engine::Behaviour)
