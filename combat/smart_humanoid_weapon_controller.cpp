/*
 * Keeps at most one weapon of an NPC's kit in use and connects it to the animation and to the
 * victim. Init hangs a pooled kit under this object and picks a weapon; InitWeapon and
 * DeInitWeapon then add and remove the hooks as a pair, and ChangeWeapon runs them in the right
 * order. An attack is split in time: UpdateAttackState reports what the weapon can do, Attack
 * stores a victim, and AttackWithWeapon later uses whatever weapon and victim are current. Sound,
 * muzzle flash and damage come back through the weapon's events.
 */
#include "combat/smart_humanoid_weapon_controller.h"

#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/melee_weapon.h"
#include "combat/npc_model_links.h"
#include "combat/ranged_weapon.h"
#include "combat/smart_humanoid_controller.h"
#include "combat/weapon.h"
#include "combat/weapon_for_smart_humanoid_npc.h"
#include "combat/weapon_manager.h"
#include "core/pool_manager.h"

using namespace engine;

namespace Game::Enemy {

using Character::CharacterController::AttackState;
using Character::CharacterController::MeleeAttackState;
using Character::CharacterController::RangedAttackState;
using Game::GlobalComponent::PoolManager;
using Game::Weapons::AttackMethod;
using Game::Weapons::MeleeWeapon;
using Game::Weapons::RangedWeapon;
using Game::Weapons::WeaponArchetype;

namespace {
// The key under which this controller hooks a weapon's callbacks.
const std::string kHookKey = "SmartHumanoidWeaponController";
}  // namespace

void SmartHumanoidWeaponController::Awake() {
    // Room for a whole kit (a weapon or two in each hand) and for the kit itself, so that the first
    // fight allocates nothing.
    constexpr std::size_t kUsualKitSize = 4;
    Weapons.reserve(kUsualKitSize);
    transform()->ReserveChildren(1);
}

void SmartHumanoidWeaponController::OnEnable() { CheckReloadOnWakeUp(); }

void SmartHumanoidWeaponController::Init(BaseNPC* npc) {
    if (!npc) return;
    // Set before a weapon is chosen, because AttackWithWeapon passes this owner to the weapon with
    // each attack.
    controllerOwner = npc->StatusNpc.Get();
    SpecificNPCLinks* links = npc->SpecificNpcLinks.Get();
    usingWeapons = links ? links->UsingWeapons.Get() : nullptr;
    if (usingWeapons) {
        // usingWeapons stays the template that the pool is asked for; only the copy is parented,
        // initialised and later returned.
        GameObject* copy = PoolManager::Instance().GetFromPool(usingWeapons->gameObject());
        copy->transform()->SetParent(transform(), false);
        copy->transform()->SetLocalPosition(Vector3::zero);
        copy->transform()->SetLocalRotation(Quaternion::identity);
        currentInitedWeapons = copy->GetComponent<WeaponForSmartHumanoidNPC>();
        if (currentInitedWeapons) currentInitedWeapons->Init(npc, this);
    }
    // A lone weapon has to be taken directly, since ActivateWeaponByType refuses to switch with
    // fewer than two. It is taken even if it is a gun without ammunition.
    if (Weapons.size() == 1) {
        ChangeWeapon(Weapons.front().Get());
    } else if (!ActivateWeaponByType(WeaponArchetype::Ranged)) {
        ActivateWeaponByType(WeaponArchetype::Melee);
    }
}

void SmartHumanoidWeaponController::DeInit() {
    controllerOwner = nullptr;
    // The weapon is put away before its kit returns to the pool; otherwise the pooled weapon would
    // still carry hooks that call this controller.
    DeInitWeapon();
    if (WeaponForSmartHumanoidNPC* kit = currentInitedWeapons.Get()) {
        kit->DeInit();
        // TryInstance may give no pool manager; the kit is then not returned, but the references
        // below are still cleared.
        if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(kit->gameObject());
    }
    currentInitedWeapons = nullptr;
    usingWeapons = nullptr;
    attackTargetParameters = {};
}

// Builds the state afresh on each call, so nothing lingers from the last one. The gun type is
// filled in even when not attacking; aiming and the attack states need both the attack flag and a
// weapon.
AttackState SmartHumanoidWeaponController::UpdateAttackState(bool attack) {
    attackState = AttackState{};
    attackState.MeleeAttackState = MeleeAttackState::None;
    attackState.RangedAttackState = RangedAttackState::None;
    attackState.RangedWeaponType = Game::Weapons::RangedWeaponType::None;
    attackState.MeleeWeaponType = Game::Weapons::MeleeWeaponType::Hand;
    Weapon* weapon = currentWeapon.Get();
    auto* gun = dynamic_cast<RangedWeapon*>(weapon);
    if (gun) attackState.RangedWeaponType = gun->RangedWeaponType;
    if (!attack || !weapon) return attackState;
    if (gun) {
        // The NPC keeps aiming whatever the gun reports, but may attack only in the Shoot state.
        attackState.Aim = true;
        attackState.RangedAttackState = gun->GetRangedAttackState();
        attackState.CanAttack = attackState.RangedAttackState == RangedAttackState::Shoot;
    } else if (auto* melee = dynamic_cast<MeleeWeapon*>(weapon)) {
        attackState.MeleeWeaponType = melee->MeleeType;
        // During the cooldown the melee state is Idle and CanAttack keeps its default; the weapon
        // isn't asked for its next blow.
        if (melee->IsOnCooldown()) {
            attackState.MeleeAttackState = MeleeAttackState::Idle;
        } else {
            attackState.MeleeAttackState = melee->GetMeleeAttackState();
            attackState.CanAttack = attackState.MeleeAttackState != MeleeAttackState::None &&
                                    attackState.MeleeAttackState != MeleeAttackState::Idle;
        }
    }
    return attackState;
}

void SmartHumanoidWeaponController::Attack(HitEntity* entity) {
    attackTargetParameters.AttackMethod = AttackMethod::AttackEntity;
    attackTargetParameters.Victim = entity;
}

bool SmartHumanoidWeaponController::ActivateWeaponByType(WeaponArchetype archetype) {
    // A weapon of the right kind already in hand counts as success whatever its ammunition;
    // CheckCurrentWeaponAmmoExist answers that question separately.
    if (currentWeapon && currentWeapon->Archetype == archetype) return true;
    if (Weapons.size() < 2) return false;
    for (const Ref<Weapon>& candidate : Weapons) {
        Weapon* weapon = candidate.Get();
        if (!weapon || weapon->Archetype != archetype) continue;
        // Empty guns are passed over and the first match in list order wins: with guns holding 0
        // and 30 rounds, the second is taken.
        if (auto* gun = dynamic_cast<RangedWeapon*>(weapon); gun && gun->AmmoCount() <= 0) continue;
        ChangeWeapon(weapon);
        return true;
    }
    return false;
}

// Anything that isn't a gun, including no weapon at all, counts as having ammunition.
bool SmartHumanoidWeaponController::CheckCurrentWeaponAmmoExist() const {
    auto* gun = dynamic_cast<RangedWeapon*>(currentWeapon.Get());
    return !gun || gun->AmmoCount() > 0;
}

Game::Weapons::WeaponArchetype SmartHumanoidWeaponController::CurrentArchetype() const {
    return currentWeapon ? currentWeapon->Archetype : WeaponArchetype::Melee;
}

void SmartHumanoidWeaponController::ChangeWeapon(Weapon* weapon) {
    // Asking for the weapon already in use does nothing, which spares it a needless DeInit and
    // Init.
    if (!weapon || weapon == currentWeapon.Get()) return;
    DeInitWeapon();
    InitWeapon(weapon);
}

void SmartHumanoidWeaponController::InitWeapon(Weapon* weapon) {
    if (!weapon) return;
    currentWeapon = weapon;
    weapon->gameObject()->SetActive(true);
    weapon->Init();
    // The handlers capture this controller, so DeInitWeapon must unsubscribe with the same owner
    // and key before the weapon is let go.
    weapon->PerformAttackEvent.Subscribe([this](Weapon* w) { PerformAttackEvent(w); }, this, kHookKey);
    weapon->InflictDamageEvent.Subscribe(
        [this](Weapon* w, HitEntity* owner, HitEntity* victim, Vector3 hitPos, Vector3 hitVector, float reduction) {
            InflictDamageEvent(w, owner, victim, hitPos, hitVector, reduction);
        },
        this, kHookKey);
    if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) {
        gun->RechargeStartedEvent.Subscribe([this](Weapon* w) { RechargeStartedEvent(w); }, this, kHookKey);
    }
}

void SmartHumanoidWeaponController::DeInitWeapon() {
    Weapon* weapon = currentWeapon.Get();
    // Cleared before the null test, so that a handle to a destroyed weapon is reset too.
    currentWeapon = nullptr;
    if (!weapon) return;
    weapon->PerformAttackEvent.Unsubscribe(this, kHookKey);
    weapon->InflictDamageEvent.Unsubscribe(this, kHookKey);
    if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) gun->RechargeStartedEvent.Unsubscribe(this, kHookKey);
    weapon->DeInit();
    weapon->gameObject()->SetActive(false);
}

// Only switches the object off: the weapon stays current and its hooks stay in place, so
// ShowWeapon needs no new Init.
void SmartHumanoidWeaponController::HideWeapon() {
    if (currentWeapon) currentWeapon->gameObject()->SetActive(false);
}

void SmartHumanoidWeaponController::ShowWeapon() {
    if (currentWeapon) currentWeapon->gameObject()->SetActive(true);
}

void SmartHumanoidWeaponController::InvokedAttack() { AttackWithWeapon(); }

// Takes the victim last stored by Attack, which may be null by now; the weapon is called all the
// same.
void SmartHumanoidWeaponController::AttackWithWeapon() {
    if (Weapon* weapon = currentWeapon.Get()) weapon->Attack(controllerOwner.Get(), attackTargetParameters.Victim.Get());
}

// The number is cast straight to the enum, so the animator's values must match those of
// MeleeAttackState.
void SmartHumanoidWeaponController::MeleeWeaponAttack(int attackState) {
    if (auto* melee = dynamic_cast<MeleeWeapon*>(currentWeapon.Get())) melee->MeleeAttack(static_cast<MeleeAttackState>(attackState));
}

// Finishes the reload at once when the object is enabled with an empty cartridge, without waiting
// for a recharge to run.
void SmartHumanoidWeaponController::CheckReloadOnWakeUp() {
    if (auto* gun = dynamic_cast<RangedWeapon*>(currentWeapon.Get()); gun && gun->IsCartridgeEmpty()) gun->RechargeFinish();
}

void SmartHumanoidWeaponController::PerformAttackEvent(Weapon* weapon) {
    if (!weapon) return;
    weapon->PlayAttackSound(WeaponAudio.Get());
    if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) MakeShotFlash(gun->Muzzle.Get(), gun->ShotSfx);
}

// Damage and its type are read from the weapon at the moment of the hit, while the owner is passed
// on as it came, even when null.
void SmartHumanoidWeaponController::InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, Vector3 hitPos,
                                                       Vector3 hitVector, float defenceReduction) {
    if (!weapon || !victim) return;
    victim->OnHit(weapon->WeaponDamageType, owner, weapon->Damage, hitPos, hitVector, defenceReduction);
}

void SmartHumanoidWeaponController::RechargeStartedEvent(Weapon* weapon) {
    if (auto* gun = dynamic_cast<RangedWeapon*>(weapon)) gun->PlayRechargeSound(WeaponAudio.Get());
}

void SmartHumanoidWeaponController::MakeShotFlash(Transform* muzzle, Game::Weapons::ShotSFXType type) {
    Game::Weapons::WeaponManager* effects = Game::Weapons::WeaponManager::Instance();
    if (effects && muzzle) effects->StartShootSFX(muzzle, type);
}

void SmartHumanoidWeaponController::Describe(engine::TypeBuilder<SmartHumanoidWeaponController>& t) {
    t.Field("DebugLog", &SmartHumanoidWeaponController::DebugLog);
    t.Field("WeaponAudio", &SmartHumanoidWeaponController::WeaponAudio);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::SmartHumanoidWeaponController, engine::Behaviour)
