// The weapon inventory of an armed character, and the one that answers its weapons.
//
// It holds a slot-based set (the hero's loadout) and a plain list, exactly one current weapon
// (the only one active and wired to the controller), and the attack request the character
// recorded, which the shooting or hitting animation executes at its mark. A weapon's hit comes
// back here and goes to the victim's OnHit; the hero's melee hits are scaled by its stat. The
// hero's controller also writes the loadout and keeps the ammunition text and weapon icon.
#pragma once

#include "combat/weapon_enums.h"
#include "combat/weapon_set.h"
#include "hero/hit_entity.h"
#include "platform/engine.h"

#include <string_view>
#include <vector>

class PlayerStoreProfile;

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

namespace Game::Character::CharacterController {
class Player;
enum class MeleeAttackState;
}  // namespace Game::Character::CharacterController

namespace Game::Items {
class GameItemWeapon;
}

namespace Game::Weapons {

class Weapon;
class RangedWeapon;

struct AttackTargetParameters {
    Weapons::AttackMethod AttackMethod = Weapons::AttackMethod::None;
    engine::Ref<Character::CharacterController::HitEntity> Victim;
    engine::Vector3 Direction;
};

class WeaponController : public engine::Behaviour {
public:
    using HitEntity = Character::CharacterController::HitEntity;

    bool DebugLog = false;
    engine::Ref<engine::AudioSource> AudioSource;
    engine::Ref<HitEntity> Owner;
    engine::Ref<engine::Text> AmmoText;
    engine::Ref<engine::Image> WeaponImage;
    std::vector<engine::Ref<Weapon>> Weapons;
    engine::Ref<Weapon> StartWeapon;
    Weapons::WeaponSet WeaponSet;

    Weapon* CurrentWeapon() const { return currentWeapon.Get(); }
    int CurrentSlotIndex() const { return currentSlotIndex; }
    int CurrentWeaponIndex() const { return currentWeaponIndex; }
    const AttackTargetParameters& AttackRequest() const { return attackTargetParameters; }
    float MeleeWeaponDamageMultipler() const { return meleeWeaponDamageMultipler; }

    void Initialization();
    void Deinitialization();
    void OnDestroy() override;

    // Record the request that the next AttackWithWeapon executes; only while a weapon is held.
    void Attack();
    void Attack(HitEntity* victim);
    void Attack(engine::Vector3 direction);
    void AttackWithWeapon();
    void MeleeWeaponAttack(Character::CharacterController::MeleeAttackState attackState);
    void Aim() {}
    void Hold() {}
    void LostCurrentWeapon() {}

    // Slot selection; an index outside the slots is refused, an empty slot gives the fists.
    void ChooseSlot(int slotIndex);
    void ActivateFists();
    // The fists in hand; fists already held are left as they are, mid-blow included.
    void HoldFists();

    // The list of weapons.
    void SwitchWeapon(bool right);
    void GetWeapon(std::string_view name);
    void GetWeapon(int index);
    void InitWeapon(int index);
    bool ActivateWeaponByType(WeaponArchetype archetype);
    void AddWeaponInList(Weapon* weapon);
    void RemoveWeaponFromList(Weapon* weapon);

    // Brings the current weapon into use.
    void InitWeapon();
    void DeInitWeapon(Weapon* weapon);
    void HideWeapon();
    void ShowWeapon();

    // The loadout. Equip returns the item ID the slot's key held before, or -1 when refused. A
    // temporary equip is kept out of the stored loadout, and its gun never runs out.
    int EquipWeapon(Items::GameItemWeapon* weaponItem, int slotIndex, bool temporary);
    void UnEquipWeapon(int slotIndex);
    static WeaponSlotTypes GetTargetSlot(const Weapon* weapon);
    bool WeaponSlotIsEmpty(int slotIndex) const { return WeaponSet.SlotIsEmpty(slotIndex); }
    void UpdateWeaponSlotPlaceholder(int slotIndex);
    void LockWeponSet() { WeaponSet.Locked = true; }
    void UnlockWeponSet() { WeaponSet.Locked = false; }

    void UpdatePlayerStats();
    void CheckReloadOnWakeUp();
    bool CheckIsThisWeaponControllerWeapon(const Weapon* weapon) const { return weapon && weapon == currentWeapon.Get(); }
    void UpdateAmmoText();
    void UpdateAmmoText(RangedWeapon* rangedWeapon);

    // Targets of the current weapon's callbacks.
    void PerformAttackEvent(Weapon* weapon);
    void InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, engine::Vector3 hitPos,
                            engine::Vector3 hitVector, float defenceReduction);
    void AmmoChanged(Weapon* weapon);
    void RechargeStarted(Weapon* weapon);
    void MakeShotFlash(engine::Transform* muzzle, ShotSFXType type);
    void MakeShotFireKick(float kickPower);

    static void Describe(engine::TypeBuilder<WeaponController>& t);

private:
    void OnExitToMenu();
    // The owner when it is the hero.
    Character::CharacterController::Player* OwnerPlayer() const;

    engine::Ref<Weapon> currentWeapon;
    int currentSlotIndex = 0;
    int currentWeaponIndex = 0;
    AttackTargetParameters attackTargetParameters;
    engine::Ref<PlayerStoreProfile> playerProfile;
    engine::Ref<Character::CharacterController::Player> player;
    float meleeWeaponDamageMultipler = 1;
};

}  // namespace Game::Weapons
