// A character's weapons: the slots it carries, the weapon in its hand and the attack it asked
// for, which the shooting or hitting animation carries out at its mark.
#pragma once

#include "combat/weapon.h"
#include "combat/weapon_enums.h"
#include "hero/hit_entity.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <vector>

namespace Game::Weapons {

class WeaponSlot {
public:
    WeaponSlotTypes WeaponSlotType = WeaponSlotTypes::None;
    engine::Ref<engine::GameObject> WeaponPrefab;
    engine::Ref<Weapon> WeaponInstance;
    engine::Ref<engine::Transform> Placeholder;
};

class WeaponSet {
public:
    std::vector<WeaponSlot> Slots;
    bool Locked = false;

    // True unless the slot has a template; an index outside the slots is empty.
    bool SlotIsEmpty(int i) const;
};

class AttackTargetParameters {
public:
    Weapons::AttackMethod AttackMethod = Weapons::AttackMethod::None;
    engine::Ref<HitEntity> Victim;
    engine::Vector3 Direction;
};

class WeaponController : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> AudioSource;
    engine::Ref<HitEntity> Owner;
    engine::Ref<engine::Text> AmmoText;
    engine::Ref<engine::Image> WeaponImage;
    Weapons::WeaponSet WeaponSet;

    Weapon* CurrentWeapon() const { return currentWeapon.Get(); }
    int CurrentSlotIndex() const { return currentSlotIndex; }

    void Initialization();
    // Record the request; only while a weapon is held.
    void Attack();
    void Attack(HitEntity* victim);
    void Attack(engine::Vector3 direction);
    // Carries out the recorded request.
    void AttackWithWeapon();
    void Aim() {}
    void Hold() {}

    // An index outside the slots changes nothing; an empty slot leaves the fists in hand.
    void ChooseSlot(int slotIndex);
    void ActivateFists();
    // A ranged weapon with an empty cartridge reloads at once.
    void CheckReloadOnWakeUp();
    bool CheckIsThisWeaponControllerWeapon(const Weapon* weapon) const { return weapon && weapon == CurrentWeapon(); }
    void UpdateAmmoText();

    static void Describe(engine::TypeBuilder<WeaponController>& t);

private:
    void InitWeapon();
    void DeInitWeapon(Weapon* weapon);

    engine::Ref<Weapon> currentWeapon;
    int currentSlotIndex = 0;
    AttackTargetParameters attackTargetParameters;
};

}  // namespace Game::Weapons
