/*
 * Manages which weapon a character has in hand and carries out what that weapon does. Weapons come
 * either from the slots of WeaponSet, filled by EquipWeapon and chosen by ChooseSlot, or from the
 * plain Weapons list walked by SwitchWeapon; both ways release the old weapon with DeInitWeapon
 * and set up the new one with InitWeapon. InitWeapon subscribes this object to the weapon's
 * events, which come back as callbacks for sound, flash, damage and ammo text. Attacks take two
 * steps: an Attack overload records the request and AttackWithWeapon performs it. WeaponSet.Locked
 * freezes the slots but not the list.
 */
#include "combat/weapon_controller.h"

#include "camera/effect_manager.h"
#include "camera/fire_kick.h"
#include "combat/melee_weapon.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon.h"
#include "combat/weapon_manager.h"
#include "core/base_sound_controller.h"
#include "core/pool_manager.h"
#include "hero/attack_state.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "progression/game_item_weapon.h"
#include "progression/player_store_profile.h"
#include "ui/ui_game.h"

#include <algorithm>
#include <exception>
#include <string>

using namespace engine;

namespace Game::Weapons {

using Character::CharacterController::Player;
using Character::Stats::StatsList;
using GlobalComponent::PoolManager;

// Null unless the owner is a Player, which is how the ammo text and the camera kick are kept to
// the player's own weapons.
Player* WeaponController::OwnerPlayer() const { return dynamic_cast<Player*>(Owner.Get()); }

void WeaponController::Initialization() {
    playerProfile = GetComponent<PlayerStoreProfile>();
    player = GetComponent<Player>();
    ActivateFists();
    Owner = GetComponent<HitEntity>();
    if (!Owner) Debug::LogError("Can't find owner!", this);
    if (OwnerPlayer() && !AmmoText) Debug::LogError("AmmoText is not set", this);
    if (auto* sound = GetComponent<BaseSoundController>()) sound->IsInGameSound = true;
    if (auto* human = dynamic_cast<Character::CharacterController::Human*>(Owner.Get())) human->weaponController = this;
    attackTargetParameters.AttackMethod = AttackMethod::None;
    // The hero's stats were read before its weapons were set up.
    UpdatePlayerStats();
    // Once per level screen, however often the body is set up.
    if (auto* screen = UI::UIGame::Instance(); screen && !screen->OnExitInMenu.Contains(this, "OnExitToMenu")) {
        screen->OnExitInMenu.Subscribe([this] { OnExitToMenu(); }, this, "OnExitToMenu");
    }
}

void WeaponController::Deinitialization() {
    if (currentWeapon) currentWeapon->DeInit();
}

void WeaponController::OnExitToMenu() {
    auto* players = Character::CharacterController::PlayerManager::Instance();
    if (players && players->DefaultWeaponController.Get() == this) Deinitialization();
}

void WeaponController::OnDestroy() {
    // Cleared only while it still points here, so a controller that has since taken this one's
    // place stays registered.
    if (auto* human = dynamic_cast<Character::CharacterController::Human*>(Owner.Get()); human && human->weaponController == this) {
        human->weaponController = nullptr;
    }
}

// ---- Attack requests ----

void WeaponController::Attack() {
    if (!currentWeapon) return;
    // Only the request is stored; the weapon acts when AttackWithWeapon is called, and a later
    // request replaces this one. With nothing in hand the old request stays.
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
    // The request is not cleared afterwards, so another call repeats the same attack until a new
    // one is recorded. AttackMethod::None, set in Initialization, ends in the error branch.
    switch (attackTargetParameters.AttackMethod) {
        case AttackMethod::Attack: weapon->Attack(Owner.Get()); break;
        case AttackMethod::AttackByDirection: weapon->Attack(Owner.Get(), attackTargetParameters.Direction); break;
        case AttackMethod::AttackEntity: weapon->Attack(Owner.Get(), attackTargetParameters.Victim.Get()); break;
        default: Debug::LogError("Unsupported attack method!", this); break;
    }
}

void WeaponController::MeleeWeaponAttack(Character::CharacterController::MeleeAttackState attackState) {
    if (auto* melee = dynamic_cast<MeleeWeapon*>(currentWeapon.Get())) melee->MeleeAttack(attackState);
}

// ---- Slots ----

void WeaponController::ChooseSlot(int slotIndex) {
    if (WeaponSet.Locked || !WeaponSet.HasSlot(slotIndex)) return;
    Weapon* chosen = WeaponSet.Slots[static_cast<std::size_t>(slotIndex)].WeaponInstance.Get();
    // Set even when the slot turns out empty, so EquipWeapon and UnEquipWeapon treat that slot as
    // the current one. ActivateFists leaves the index alone.
    currentSlotIndex = slotIndex;
    if (!chosen) {
        // An empty slot leaves the fists in hand rather than nothing at all.
        ActivateFists();
        return;
    }
    DeInitWeapon(currentWeapon.Get());
    currentWeapon = chosen;
    InitWeapon();
}

void WeaponController::ActivateFists() {
    if (WeaponSet.Locked) {
        // A locked set keeps its weapon; InitWeapon runs again only if the icon shows another
        // sprite, which brings the icon and the event hooks back to the weapon in hand.
        const Sprite* shown = WeaponImage ? WeaponImage->sprite.Get() : nullptr;
        if (currentWeapon && WeaponImage && shown != currentWeapon->image.Get()) InitWeapon();
        return;
    }
    DeInitWeapon(currentWeapon.Get());
    const WeaponSlot* fists = WeaponSet.GetFirstSlotOfType(WeaponSlotTypes::None);
    currentWeapon = fists ? fists->WeaponInstance.Get() : nullptr;
    InitWeapon();
}

// Unlike ActivateFists, this leaves fists already in hand untouched, which spares them a DeInit
// and Init and the toggling of their object.
void WeaponController::HoldFists() {
    const WeaponSlot* fists = WeaponSet.GetFirstSlotOfType(WeaponSlotTypes::None);
    if (fists && currentWeapon.Get() == fists->WeaponInstance.Get()) return;
    ActivateFists();
}

// ---- The list ----

void WeaponController::SwitchWeapon(bool right) {
    const int count = static_cast<int>(Weapons.size());
    if (count < 2) return;
    // Going right past the end is left to the modulo in GetWeapon, while a negative index is
    // lifted here, as % keeps the sign in C++. With three weapons, right from 2 gives 3 and then
    // 0, left from 0 gives -1 and then 2.
    int index = right ? currentWeaponIndex + 1 : currentWeaponIndex - 1;
    while (index < 0) index += count;
    InitWeapon(index);
}

// Needs an index of 0 or more. Only the selection changes here; the InitWeapon overload that takes
// an index does the release and set-up around it.
void WeaponController::GetWeapon(int index) {
    if (Weapons.empty()) return;
    currentWeaponIndex = index % static_cast<int>(Weapons.size());
    currentWeapon = Weapons[static_cast<std::size_t>(currentWeaponIndex)];
}

void WeaponController::GetWeapon(std::string_view name) {
    if (Weapons.empty()) return;
    int index = 0;
    for (std::size_t i = 0; i < Weapons.size(); ++i) {
        if (Weapons[i] && Weapons[i]->gameObject()->name() == name) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (!Weapons[static_cast<std::size_t>(index)]) index = 0;
    currentWeaponIndex = index;
    currentWeapon = Weapons[static_cast<std::size_t>(index)];
}

void WeaponController::InitWeapon(int index) {
    // The old weapon must be released before GetWeapon overwrites currentWeapon, or its events and
    // its active object would be left behind. With an empty list the same weapon is released and
    // set up again.
    DeInitWeapon(currentWeapon.Get());
    GetWeapon(index);
    InitWeapon();
}

bool WeaponController::ActivateWeaponByType(WeaponArchetype archetype) {
    if (Weapons.size() < 2) return false;
    for (std::size_t i = 0; i < Weapons.size(); ++i) {
        Weapon* weapon = Weapons[i].Get();
        if (!weapon || weapon->Archetype != archetype) continue;
        if (archetype == WeaponArchetype::Ranged) {
            auto* gun = dynamic_cast<RangedWeapon*>(weapon);
            // A gun with no ammunition is passed over so that a later one can be taken; when none
            // fits, the weapon in hand is unchanged and the result is false.
            if (!gun || gun->AmmoCount() <= 0) continue;
        }
        InitWeapon(static_cast<int>(i));
        return true;
    }
    return false;
}

void WeaponController::AddWeaponInList(Weapon* weapon) {
    if (std::find(Weapons.begin(), Weapons.end(), Ref<Weapon>(weapon)) == Weapons.end()) Weapons.emplace_back(weapon);
}

void WeaponController::RemoveWeaponFromList(Weapon* weapon) {
    const auto found = std::find(Weapons.begin(), Weapons.end(), Ref<Weapon>(weapon));
    if (found == Weapons.end()) return;
    // The switch runs while the list is still whole, since ActivateWeaponByType works with indices
    // into it.
    ActivateWeaponByType(WeaponArchetype::Melee);
    std::erase(Weapons, Ref<Weapon>(weapon));
}

// ---- Use ----

void WeaponController::InitWeapon() {
    Weapon* weapon = currentWeapon.Get();
    if (!weapon) return;
    if (WeaponImage) WeaponImage->sprite = weapon->image;
    weapon->gameObject()->SetActive(true);
    weapon->Init();
    // Clearing first leaves this object as the sole subscriber however often the same weapon is
    // set up, so a hit is not dealt twice. It follows Init, so a handler that an Init override
    // adds to these two events would be lost.
    weapon->PerformAttackEvent.Clear();
    weapon->PerformAttackEvent.Subscribe([this](Weapon* w) { PerformAttackEvent(w); }, this);
    weapon->InflictDamageEvent.Clear();
    weapon->InflictDamageEvent.Subscribe(
        [this](Weapon* w, HitEntity* owner, HitEntity* victim, Vector3 hitPos, Vector3 hitVector, float reduction) {
            InflictDamageEvent(w, owner, victim, hitPos, hitVector, reduction);
        },
        this);
    auto* gun = dynamic_cast<RangedWeapon*>(weapon);
    if (gun && gun->EnergyCost == 0) {
        gun->AmmoChangedEvent.Clear();
        gun->AmmoChangedEvent.Subscribe([this](Weapon* w) { AmmoChanged(w); }, this);
        gun->RechargeStartedEvent.Clear();
        gun->RechargeStartedEvent.Subscribe([this](Weapon* w) { RechargeStarted(w); }, this);
        if (AmmoText) {
            AmmoText->SetEnabled(true);
            UpdateAmmoText(gun);
        }
    } else if (AmmoText) {
        AmmoText->SetEnabled(false);
    }
}

void WeaponController::DeInitWeapon(Weapon* weapon) {
    if (!weapon) return;
    // The events go first, so nothing that DeInit raises on them reaches this object.
    weapon->PerformAttackEvent.Clear();
    weapon->InflictDamageEvent.Clear();
    weapon->DeInit();
    if (AmmoText) AmmoText->SetEnabled(false);
    weapon->gameObject()->SetActive(false);
}

void WeaponController::HideWeapon() {
    if (currentWeapon) currentWeapon->gameObject()->SetActive(false);
}

void WeaponController::ShowWeapon() {
    if (currentWeapon) currentWeapon->gameObject()->SetActive(true);
}

// ---- Loadout ----

WeaponSlotTypes WeaponController::GetTargetSlot(const Weapon* weapon) {
    if (!weapon) return WeaponSlotTypes::None;
    switch (weapon->Type) {
        case WeaponTypes::None: return WeaponSlotTypes::None;
        case WeaponTypes::Melee: return WeaponSlotTypes::Melee;
        case WeaponTypes::Pistol: return WeaponSlotTypes::Additional;
        case WeaponTypes::Rifle: return WeaponSlotTypes::Main;
        case WeaponTypes::Heavy: return WeaponSlotTypes::Heavy;
        case WeaponTypes::Shotgun: return WeaponSlotTypes::Main;
        case WeaponTypes::SMG: return WeaponSlotTypes::Additional;
    }
    // A Type without a case above falls through to here, so a newly added type lands in the
    // Universal slot until it gets its own case.
    return WeaponSlotTypes::Universal;
}

// Returns the item ID recorded for the slot before the call, 0 if there was none or no profile, or
// -1 when refused. If the record is 12 and item 15 comes in, the result is 12 and the record
// becomes 15; for a temporary weapon the result is also 12, but the record stays 12.
int WeaponController::EquipWeapon(Items::GameItemWeapon* weaponItem, int slotIndex, bool temporary) {
    if (!weaponItem || WeaponSet.Locked || !WeaponSet.HasSlot(slotIndex)) return -1;
    // The instance in this slot is about to go back to the pool, so the hand lets go of it first.
    if (slotIndex == currentSlotIndex) ActivateFists();
    int previous = 0;
    // Only the hero's controller keeps a loadout.
    if (playerProfile) {
        auto& weapons = PlayerStoreProfile::CurrentLoadout().Weapons;
        const std::string key = Shop::Loadout::KeyFromWeaponSlot(slotIndex);
        if (const auto found = weapons.find(key); found != weapons.end()) previous = found->second;
        // A temporary weapon stays out of the record: any later save would make it the hero's.
        if (!temporary) weapons[key] = weaponItem->ID;
    }
    WeaponSet.Slots[static_cast<std::size_t>(slotIndex)].WeaponPrefab = weaponItem->Weapon;
    UpdateWeaponSlotPlaceholder(slotIndex);
    Weapon* instance = WeaponSet.Slots[static_cast<std::size_t>(slotIndex)].WeaponInstance.Get();
    if (auto* gun = dynamic_cast<RangedWeapon*>(instance)) gun->IsFiniteAmmo = !temporary;
    if (dynamic_cast<MeleeWeapon*>(instance)) UpdatePlayerStats();
    if (!temporary && playerProfile) PlayerStoreProfile::SaveLoadout();
    return previous;
}

void WeaponController::UnEquipWeapon(int slotIndex) {
    if (WeaponSet.Locked || !WeaponSet.HasSlot(slotIndex)) return;
    if (slotIndex == currentSlotIndex) ActivateFists();
    // 0 is the record of an empty slot, the same value EquipWeapon returns when nothing was there.
    if (playerProfile) PlayerStoreProfile::CurrentLoadout().Weapons[Shop::Loadout::KeyFromWeaponSlot(slotIndex)] = 0;
    WeaponSlot& slot = WeaponSet.Slots[static_cast<std::size_t>(slotIndex)];
    slot.WeaponPrefab = nullptr;
    if (slot.WeaponInstance) {
        if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(slot.WeaponInstance.Get());
        slot.WeaponInstance = nullptr;
    }
    if (playerProfile) PlayerStoreProfile::SaveLoadout();
}

void WeaponController::UpdateWeaponSlotPlaceholder(int slotIndex) {
    if (!WeaponSet.HasSlot(slotIndex)) return;
    WeaponSlot& slot = WeaponSet.Slots[static_cast<std::size_t>(slotIndex)];
    PoolManager* pools = PoolManager::TryInstance();
    if (slot.WeaponInstance) {
        if (pools) pools->ReturnToPool(slot.WeaponInstance.Get());
        // Emptied at once, so that each early return below leaves an empty slot rather than a
        // reference to a weapon now in the pool.
        slot.WeaponInstance = nullptr;
    }
    if (!slot.WeaponPrefab) return;
    if (!pools) {
        Debug::LogError("WeaponController: no PoolManager to take " + slot.WeaponPrefab->gameObject()->name() + " from", this);
        return;
    }
    GameObject* copy = nullptr;
    try {
        copy = pools->GetFromPool(slot.WeaponPrefab->gameObject());
    } catch (const std::exception& error) {
        Debug::LogError(std::string("WeaponController: ") + error.what(), this);
        return;
    }
    Transform* placed = copy->transform();
    if (slot.Placeholder) placed->SetParent(slot.Placeholder->transform(), false);
    // A pooled copy can still carry the placement of its last use, so it is reset relative to the
    // new parent.
    placed->SetLocalRotation(Quaternion::identity);
    placed->SetLocalPosition(Vector3::zero);
    placed->SetLocalScale(Vector3::one);
    slot.WeaponInstance = copy->GetComponent<Weapon>();
    // The copy stays inactive until InitWeapon takes it into the hand.
    copy->SetActive(false);
}

// ---- Hero ----

void WeaponController::UpdatePlayerStats() {
    if (!player || player->IsTransformer) return;
    // A hero whose data lacks the stat hits with the weapon's own damage, not with none.
    const float factor = player->stats.GetPlayerStat(StatsList::MeleeWeaponDamage);
    meleeWeaponDamageMultipler = factor > 0 ? factor : 1;
    // Slot 1 is where the melee weapon is expected; the cast skips an empty slot or another kind
    // of weapon.
    if (WeaponSet.HasSlot(1)) {
        if (auto* melee = dynamic_cast<MeleeWeapon*>(WeaponSet.Slots[1].WeaponInstance.Get())) melee->UpdateStats(player.Get());
    }
}

void WeaponController::CheckReloadOnWakeUp() {
    if (auto* gun = dynamic_cast<RangedWeapon*>(currentWeapon.Get()); gun && gun->AmmoInCartridgeCount() <= 0) gun->RechargeFinish();
}

void WeaponController::UpdateAmmoText() {
    if (auto* gun = dynamic_cast<RangedWeapon*>(currentWeapon.Get())) UpdateAmmoText(gun);
}

void WeaponController::UpdateAmmoText(RangedWeapon* rangedWeapon) {
    if (!rangedWeapon || !AmmoText || !OwnerPlayer()) return;
    std::string text = rangedWeapon->AmmoCountText();
    if (AmmoText->text != text) AmmoText->text = std::move(text);
}

// ---- Callbacks of the current weapon ----

void WeaponController::PerformAttackEvent(Weapon* weapon) {
    if (!weapon) return;
    Weapon::PlaySound(AudioSource.Get(), weapon->SoundAttack.Get());
    if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) {
        MakeShotFlash(gun->Muzzle.Get(), gun->ShotSfx);
        MakeShotFireKick(gun->FireKickPower);
    }
}

void WeaponController::InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, Vector3 hitPos,
                                          Vector3 hitVector, float defenceReduction) {
    if (!weapon || !victim) return;
    const bool heroMelee = player && weapon->Archetype == WeaponArchetype::Melee;
    // The multiplier applies to the hero's melee hits only: with Damage 20 and a multiplier of 1.5
    // the victim's OnHit gets 30, while a hero's gun or another character's melee weapon passes
    // 20.
    const float factor = heroMelee ? meleeWeaponDamageMultipler : 1.0f;
    victim->OnHit(weapon->WeaponDamageType, owner, factor * weapon->Damage, hitPos, hitVector, defenceReduction);
}

void WeaponController::AmmoChanged(Weapon* weapon) {
    UpdateAmmoText(dynamic_cast<RangedWeapon*>(weapon));
}

void WeaponController::RechargeStarted(Weapon* weapon) {
    if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) gun->PlayRechargeSound(AudioSource.Get());
}

void WeaponController::MakeShotFlash(Transform* muzzle, ShotSFXType type) {
    WeaponManager* effects = WeaponManager::Instance();
    if (effects && muzzle) effects->StartShootSFX(muzzle, type);
}

void WeaponController::MakeShotFireKick(float kickPower) {
    // Other characters shoot without kicking the player's camera.
    if (!OwnerPlayer()) return;
    auto* effects = Character::CameraEffects::EffectManager::Instance();
    if (!effects) return;
    auto* kick = effects->Create<Character::CameraEffects::FireKick>();
    kick->KickAngle = kickPower;
    kick->Play();
}

// Only set-up data is listed; the weapon in hand, the slot index and the recorded attack are
// run-time state that Initialization and the calls after it build up.
void WeaponController::Describe(TypeBuilder<WeaponController>& t) {
    t.Field("DebugLog", &WeaponController::DebugLog);
    t.Field("AudioSource", &WeaponController::AudioSource);
    t.Field("AmmoText", &WeaponController::AmmoText);
    t.Field("WeaponImage", &WeaponController::WeaponImage);
    t.Field("Weapons", &WeaponController::Weapons);
    t.Field("StartWeapon", &WeaponController::StartWeapon);
    t.Field("WeaponSet", &WeaponController::WeaponSet);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::WeaponController, engine::Behaviour)
