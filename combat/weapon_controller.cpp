#include "combat/weapon_controller.h"

#include "combat/ranged_weapon.h"
#include "hero/hit_entity.h"

using namespace engine;

namespace Game::Weapons {

bool WeaponSet::SlotIsEmpty(int i) const {
    return i < 0 || i >= static_cast<int>(Slots.size()) || !Slots[static_cast<std::size_t>(i)].WeaponPrefab;
}

void WeaponController::Initialization() {
    ActivateFists();
    if (!Owner) Owner = GetComponent<HitEntity>();
    if (!Owner) Debug::LogError("Can't find owner!", this);
    attackTargetParameters.AttackMethod = AttackMethod::None;
}

void WeaponController::Attack() {
    if (!currentWeapon) return;
    attackTargetParameters.AttackMethod = AttackMethod::Attack;
}

void WeaponController::Attack(HitEntity* victim) {
    if (!currentWeapon) return;
    attackTargetParameters.AttackMethod = AttackMethod::AttackEntity;
    attackTargetParameters.Victim = victim;
}

void WeaponController::Attack(Vector3 direction) {
    if (!currentWeapon) return;
    attackTargetParameters.AttackMethod = AttackMethod::AttackByDirection;
    attackTargetParameters.Direction = direction;
}

void WeaponController::AttackWithWeapon() {
    Weapon* weapon = currentWeapon.Get();
    if (!weapon) return;
    switch (attackTargetParameters.AttackMethod) {
        case AttackMethod::Attack: weapon->Attack(Owner.Get()); break;
        case AttackMethod::AttackByDirection: weapon->Attack(Owner.Get(), attackTargetParameters.Direction); break;
        case AttackMethod::AttackEntity: weapon->Attack(Owner.Get(), attackTargetParameters.Victim.Get()); break;
        default: Debug::LogError("Unsupported attack method!", this); break;
    }
}

void WeaponController::ChooseSlot(int slotIndex) {
    if (WeaponSet.Locked || slotIndex < 0 || slotIndex >= static_cast<int>(WeaponSet.Slots.size())) return;
    Weapon* chosen = WeaponSet.Slots[static_cast<std::size_t>(slotIndex)].WeaponInstance.Get();
    currentSlotIndex = slotIndex;
    if (!chosen) {
        ActivateFists();
        return;
    }
    DeInitWeapon(currentWeapon.Get());
    currentWeapon = chosen;
    InitWeapon();
}

void WeaponController::ActivateFists() {
    if (WeaponSet.Locked) return;
    for (const WeaponSlot& slot : WeaponSet.Slots) {
        if (slot.WeaponSlotType != WeaponSlotTypes::None) continue;
        DeInitWeapon(currentWeapon.Get());
        currentWeapon = slot.WeaponInstance;
        InitWeapon();
        return;
    }
}

void WeaponController::CheckReloadOnWakeUp() {
    auto* ranged = dynamic_cast<RangedWeapon*>(currentWeapon.Get());
    if (ranged && ranged->AmmoInCartridgeCount() <= 0) ranged->RechargeFinish();
}

void WeaponController::UpdateAmmoText() {
    auto* ranged = dynamic_cast<RangedWeapon*>(currentWeapon.Get());
    if (ranged && AmmoText) AmmoText->text = ranged->AmmoCountText();
}

void WeaponController::InitWeapon() {
    Weapon* weapon = currentWeapon.Get();
    if (!weapon) return;
    if (WeaponImage) WeaponImage->sprite = weapon->image;
    weapon->gameObject()->SetActive(true);
    weapon->Init();
    auto* ranged = dynamic_cast<RangedWeapon*>(weapon);
    const bool counted = ranged && ranged->EnergyCost == 0;
    if (AmmoText) AmmoText->SetEnabled(counted);
    if (counted) UpdateAmmoText();
}

void WeaponController::DeInitWeapon(Weapon* weapon) {
    if (!weapon) return;
    weapon->DeInit();
    if (AmmoText) AmmoText->SetEnabled(false);
    weapon->gameObject()->SetActive(false);
}

void WeaponController::Describe(TypeBuilder<WeaponController>& t) {
    t.Field("AudioSource", &WeaponController::AudioSource);
    t.Field("Owner", &WeaponController::Owner);
    t.Field("AmmoText", &WeaponController::AmmoText);
    t.Field("WeaponImage", &WeaponController::WeaponImage);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::WeaponController, engine::Behaviour)
