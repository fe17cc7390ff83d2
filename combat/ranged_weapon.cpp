/*
 * Turns a pull of the trigger into ray hits and keeps count of the rounds behind it. An attack
 * passes PrepareAttack, which checks the state and takes one round; the rays are then cast through
 * the target manager and settled one by one in ResolveRay. Rounds lie in the cartridge and in a
 * reserve, which is the ammo container if one is bound and otherwise the weapon's own counter. For
 * a player, a weapon with an energy cost draws on stamina instead of the cartridge. Init decides
 * whether the owner is a player, and most of these choices depend on it.
 */
#include "combat/ranged_weapon.h"

#include "combat/ammo_manager.h"
#include "combat/joint_ammo_container.h"
#include "combat/weapon_manager.h"
#include "hero/attack_state.h"
#include "hero/cast_result.h"
#include "hero/entity_manager.h"
#include "hero/factions_manager.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "hero/target_manager.h"
#include "ui/helpfull_ads_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;
using Game::Character::CharacterController::CastResult;
using Game::Character::CharacterController::FactionsManager;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::PlayerManager;
using Game::Character::CharacterController::RangedAttackState;
using Game::Character::CharacterController::Relations;
using Game::Character::CharacterController::TargetManager;
using Game::Character::CharacterController::TargetType;
using Game::Character::Extras::EntityManager;
using Game::Character::Stats::StatsList;

namespace Game::Weapons {

void RangedWeapon::Awake() {
    Weapon::Awake();
    RechargeStartedEvent.Reserve(1);
}

void RangedWeapon::Start() {
    Weapon::Start();
    // The tangent is the spread at distance 1, so it can be added to a unit direction: 5 degrees
    // give about 0.087.
    maxScatterRadius = std::tan(ScatterAngle * Mathf::Deg2Rad);
    if (DebugLog) Debug::Log(Name + " max scatter radius " + std::to_string(maxScatterRadius), this);
    if (!Muzzle) {
        if (Transform* muzzle = transform()->Find(MuzzleName)) Muzzle = muzzle;
        else Debug::LogError("Can't find Muzzle", this);
    }
    Archetype = WeaponArchetype::Ranged;
    // With no separate model the gun lists itself, and ShowWeaponObjects skips that entry, so such
    // a gun is not hidden.
    if (WeaponObjects.empty()) WeaponObjects.push_back(gameObject());
}

void RangedWeapon::OnDisable() {
    // The engine stops the reload routine with the object; a stopped behaviour stops it too.
    StopAllCoroutines();
    // The stopped routine can no longer clear this flag. Left set, it would block both firing and
    // the start of a new reload.
    IsRecharging = false;
}

void RangedWeapon::Update() {
    if (!BigGun || IsRecharging) return;
    // Each query of the attack state renews the time, so the model disappears only after nobody
    // has asked for a while. During a reload it is left alone.
    ShowWeaponObjects(Time::time() - LastGetStateTime <= TimeToDisableBigGunModel);
}

void RangedWeapon::ShowWeaponObjects(bool show) {
    for (const Ref<GameObject>& object : WeaponObjects) {
        // Hiding the gun's own object (or what holds it) would stop it for good.
        if (!object || transform()->IsChildOf(object->transform())) continue;
        if (object->activeSelf() != show) object->SetActive(show);
    }
}

void RangedWeapon::Init() {
    Weapon::Init();
    // If the layer is not found the mask stays 0, and AimsAtFriend then answers false without
    // casting.
    if (charactetLayerNumber < 0) {
        charactetLayerNumber = LayerMask::NameToLayer("Character");
        characterLayerMask = charactetLayerNumber >= 0 ? 1 << charactetLayerNumber : 0;
    }
    player = dynamic_cast<Player*>(WeaponOwner());
    // Cleared first, so a weapon that passes from a player to another owner falls back to its own
    // counter.
    AmmoContainer = nullptr;
    if (player) {
        if (AmmoManager* ammo = AmmoManager::Instance()) AmmoContainer = ammo->GetContainer(AmmoType);
    }
    // An empty weapon is filled at once, without the reload delay.
    if (AmmoInCartridgeCount() < 1) RechargeFinish();
}

void RangedWeapon::DeInit() {
    AmmoChangedEvent.Clear();
    RechargeStartedEvent.Clear();
    // Loaded rounds of a finite weapon return to the reserve, so putting it away does not lose
    // them.
    Discharge();
}

int RangedWeapon::AmmoInCartridgeCount() const {
    // The count is how many whole shots the stamina pays for: 25 stamina at a cost of 10 gives 2.
    if (player && EnergyCost > 0) return static_cast<int>(player->stats.stamina.Current / EnergyCost);
    return ammoInCartridgeCount;
}

int RangedWeapon::Reserve() const {
    return AmmoContainer ? AmmoContainer->AmmoCount() : AmmoOutOfCartridgeCount;
}

// Uses the same test as Reserve, so reading and writing reach the same store.
void RangedWeapon::SetReserve(int value) {
    if (AmmoContainer) AmmoContainer->SetAmmoCount(value);
    else AmmoOutOfCartridgeCount = value;
}

// Adds the rounds really loaded, not the number of shots derived from stamina.
int RangedWeapon::AmmoCount() const {
    return Reserve() + ammoInCartridgeCount;
}

std::string RangedWeapon::AmmoCountText() const {
    if (!IsFiniteAmmo) return std::to_string(AmmoInCartridgeCount());
    return std::to_string(AmmoInCartridgeCount()) + " / " + std::to_string(Reserve());
}

HitEntity* RangedWeapon::FriendlyCheckEntity(Collider* collider) const {
    return collider->GetComponent<HitEntity>();
}

// A player is judged along the camera's line of sight, others along their own forward direction
// from the muzzle. The cast covers the character layer alone.
bool RangedWeapon::AimsAtFriend(HitEntity* owner) {
    if (characterLayerMask == 0) return false;
    Ray ray;
    TargetManager* aim = TargetManager::Instance();
    if (player && aim && aim->Camera) {
        ray = aim->GetCameraScreenPointToRay();
    } else {
        ray = Ray{MuzzleOrSelf()->position(), owner->transform()->forward()};
    }
    const int count = Physics::RaycastNonAlloc(ray.origin(), ray.direction(), friendlyHits, AttackDistance,
                                               characterLayerMask);
    // The nearest collider that is not the owner's own body decides.
    const RaycastHit* nearest = nullptr;
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = friendlyHits[i];
        Transform* struck = hit.collider->transform();
        if (struck->IsChildOf(owner->transform())) continue;
        if (HitEntity* entity = hit.collider->GetComponent<HitEntity>(); entity == owner) continue;
        // The hits come in no fixed order, so the smallest distance has to be searched for.
        if (!nearest || hit.distance < nearest->distance) nearest = &hit;
    }
    if (!nearest || !FactionsManager::HasInstance()) return false;
    HitEntity* entity = FriendlyCheckEntity(nearest->collider);
    return entity && FactionsManager::Instance().GetRelations(owner->Faction, entity->Faction) == Relations::Friendly;
}

// The order of the tests sets the priority: a friend in the line of fire outranks everything, and
// a cooldown hides a running reload. Asking is not free of effects, since it renews the time that
// keeps a big gun visible and may start a reload when the cartridge is empty.
RangedAttackState RangedWeapon::GetRangedAttackState() {
    LastGetStateTime = Time::time();
    if (HitEntity* owner = WeaponOwner(); owner && AimsAtFriend(owner)) return RangedAttackState::ShootInFriendly;
    if (IsOnCooldown()) return RangedAttackState::Idle;
    if (IsRecharging) return RangedAttackState::Recharge;
    if (AmmoInCartridgeCount() > 0) return RangedAttackState::Shoot;
    return EmptyCartridgeState();
}

RangedAttackState RangedWeapon::EmptyCartridgeState() {
    CheckRecharge();
    // The flag is read after CheckRecharge because that call may just have set it. A weapon fed by
    // stamina reports Idle instead of a reload.
    return IsRecharging && EnergyCost == 0 ? RangedAttackState::Recharge : RangedAttackState::Idle;
}

// The sign picks the store: -1 takes a round from the cartridge, or one energy cost from a
// player's stamina, while +30 goes to the reserve and leaves the cartridge as it is.
void RangedWeapon::ChangeAmmo(int amount) {
    if (amount <= 0) {
        if (player && EnergyCost != 0) player->stats.stamina.Change(-EnergyCost);
        else ammoInCartridgeCount += amount;
    } else {
        SetReserve(Reserve() + amount);
    }
    AmmoChangedEvent.Raise(this);
}

float RangedWeapon::GetRechargeStatus() const {
    // A reload begun at 40 with a delay of 2 stands at 0.25 at time 40.5. The value is not capped
    // and keeps growing past 1 afterwards.
    return (Time::time() - rechargeStartTime) / RechargeDelay;
}

Vector3 RangedWeapon::GetScatterVector() const {
    if (ScatterAngle == 0) return Vector3::zero;
    const float u = Random::value();
    const float theta = Random::Range(0.0f, 360.0f) * Mathf::Deg2Rad;
    // Squaring gathers the shots near the centre: a draw of 0.5 gives a quarter of the full
    // radius, not half.
    float radius = u * u * maxScatterRadius;
    if (player) radius *= player->stats.GetPlayerStat(StatsList::ScatterBullets);
    const HitEntity* owner = WeaponOwner();
    const Transform* frame = Muzzle ? Muzzle.Get() : owner ? owner->transform() : transform();
    // The offset lies in the plane across the frame's forward axis, so it changes the direction of
    // a shot but not its reach.
    return (frame->up() * std::sin(theta) + frame->right() * std::cos(theta)) * radius;
}

void RangedWeapon::RechargeCall() {
    StartCoroutine(Recharge());
}

// No rounds move until the wait is over, so a reload cut short by OnDisable leaves both counts
// unchanged.
Routine RangedWeapon::Recharge() {
    RechargeStart();
    co_await WaitForSeconds(RechargeDelay);
    RechargeFinish();
}

void RangedWeapon::RechargeStart() {
    // Flag and start time are set before the event, so a listener that asks for the progress gets
    // that of this reload.
    IsRecharging = true;
    rechargeStartTime = Time::time();
    RechargeStartedEvent.Raise(this);
    if (BigGun) ShowWeaponObjects(true);
}

void RangedWeapon::RechargeFinish() {
    IsRecharging = false;
    if (IsFiniteAmmo) {
        const int reserve = Reserve();
        // Moves what fits and what is there: with capacity 30 and 12 loaded, a reserve of 50 gives
        // 18 and a reserve of 10 gives 10. The inner maximum keeps the upper bound from falling
        // below 0 when the cartridge is overfull, which clamp does not allow.
        const int moved = std::clamp(reserve, 0, std::max(0, AmmoCartridgeCapacity - ammoInCartridgeCount));
        ammoInCartridgeCount += moved;
        SetReserve(reserve - moved);
    } else {
        // An endless weapon fills up without touching the reserve.
        ammoInCartridgeCount = AmmoCartridgeCapacity;
    }
    AmmoChangedEvent.Raise(this);
    RechargeSuccessfullEvent.Raise(this);
    SaveAmmo();
}

void RangedWeapon::SaveAmmo() {
    if (!player || EnergyCost != 0 || !AmmoContainer) return;
    PlayerManager* players = PlayerManager::Instance();
    // Only the default player's ammo is stored; another player character leaves the saved amount
    // alone.
    if (players && players->DefaulPlayer.Get() == player.Get()) AmmoContainer->SaveAmmo();
}

void RangedWeapon::Discharge() {
    const int unloaded = ammoInCartridgeCount;
    ammoInCartridgeCount = 0;
    // An endless weapon drops its loaded rounds here, since its reloads take nothing from the
    // reserve and returning them would make it grow.
    if (!IsFiniteAmmo) return;
    SetReserve(Reserve() + unloaded);
    SaveAmmo();
}

void RangedWeapon::CheckRecharge() {
    const int reserve = Reserve();
    // Does nothing during a reload, so repeated calls from the state query do not start a second
    // routine.
    if (!IsRecharging && (reserve > 0 || !IsFiniteAmmo) && AmmoInCartridgeCount() < AmmoCartridgeCapacity) {
        RechargeCall();
    }
    if (reserve <= 0 && IsFiniteAmmo && player && HelpfullAdsManager::HasInstance()) {
        // The kind of help follows what the weapon consumes: ammunition without an energy cost,
        // stamina with one.
        HelpfullAdsManager::Instance()->OfferAssistance(EnergyCost == 0 ? HelpfullAdsType::Ammo : HelpfullAdsType::Stamina);
    }
}

// After a true result the round is already spent, whatever becomes of the shot. It is taken before
// the event, so listeners see the reduced count.
bool RangedWeapon::PrepareAttack() {
    if (GetRangedAttackState() != RangedAttackState::Shoot) return false;
    lastAttackTime = Time::time();
    ChangeAmmo(-1);
    PerformAttackEvent.Raise(this);
    return true;
}

// All pellets of a shotgun share the one round. A negative count is treated as 0 and fires no
// rays.
int RangedWeapon::RaysPerShot() const {
    if (RangedWeaponType != Weapons::RangedWeaponType::Shotgun) return 1;
    return std::max(0, ShotgunBulletsCount);
}

void RangedWeapon::Attack(HitEntity* owner) {
    if (!PrepareAttack()) return;
    TargetManager* aim = TargetManager::Instance();
    if (!aim) return;
    for (int i = RaysPerShot(); i > 0; --i) {
        Vector3 direction;
        // A copy: the damage below may cast again into the aiming service's shared record.
        const CastResult result = aim->ShootFromCamera(owner, GetScatterVector(), direction, AttackDistance, this, true);
        ResolveRay(owner, result, direction);
    }
}

void RangedWeapon::Attack(HitEntity* owner, Vector3 direction) {
    if (!PrepareAttack()) return;
    TargetManager* aim = TargetManager::Instance();
    if (!aim) return;
    for (int i = RaysPerShot(); i > 0; --i) {
        // The scatter lengthens the vector, so it is brought back to unit length before the cast.
        const Vector3 ray = (direction + GetScatterVector()).normalized();
        const CastResult result = Muzzle ? aim->ShootFromAt(owner, Muzzle->position(), ray, AttackDistance)
                                         : aim->ShootAt(owner, ray, AttackDistance);
        ResolveRay(owner, result, ray);
    }
}

void RangedWeapon::Attack(HitEntity* owner, HitEntity* victim) {
    // Leaves before any round is spent.
    if (!victim) return;
    Vector3 direction;
    if (Muzzle) {
        direction = (victim->transform()->position() + victim->NPCShootVectorOffset() - Muzzle->position()).normalized();
    } else {
        const Vector3 from = owner ? owner->transform()->position() : transform()->position();
        direction = victim->transform()->position() - from;
    }
    // Goes through the overridable form, so a launcher throws a projectile here instead of casting
    // rays.
    Attack(owner, direction);
}

// Damage and the hit sound need an enemy, but the trace, the stored hit values and the alarm
// follow every ray, including a miss.
void RangedWeapon::ResolveRay(HitEntity* owner, const CastResult& result, Vector3 direction) {
    HitEntity* victim = result.TargetType == TargetType::Enemy ? result.HitEntity : nullptr;
    if (victim) {
        InflictDamageEvent.Raise(this, owner, victim, result.HitPosition, result.HitVector, DefenceIgnorence);
        PlayHitSound(result.HitPosition);
    }
    MakeShootTrace(direction, result.RayLength);
    // Stored before AfterAttackEvent, so its listeners can read the values of this ray. With
    // several pellets the last one remains.
    LastHitDirectionVector = direction;
    LastHitPosition = result.HitPosition;
    AfterAttackEvent.Raise(this);
    OnShootAlarm(owner, result.HitEntity);
}

void RangedWeapon::MakeShootTrace(Vector3 direction, float length) {
    if (!Tracer) return;
    if (WeaponManager* effects = WeaponManager::Instance()) effects->StartTraceSfx(MuzzleOrSelf(), ShotSfx, direction, length);
}

// Only a player's shots raise the alarm, and a range of 0 or less silences the weapon.
void RangedWeapon::OnShootAlarm(HitEntity* owner, HitEntity* victim) {
    if (!player || ShootAlarmRange <= 0 || !owner) return;
    EntityManager::Instance().OverallAlarm(owner, victim, MuzzleOrSelf()->position(), ShootAlarmRange);
}

void RangedWeapon::Describe(TypeBuilder<RangedWeapon>& t) {
    t.Field("RangedWeaponType", &RangedWeapon::RangedWeaponType);
    t.Field("BigGun", &RangedWeapon::BigGun);
    t.Field("ShotSfx", &RangedWeapon::ShotSfx);
    t.Field("Tracer", &RangedWeapon::Tracer);
    t.Field("RechargeSound", &RangedWeapon::RechargeSound);
    t.Field("ShotgunBulletsCount", &RangedWeapon::ShotgunBulletsCount);
    t.Field("RechargeDelay", &RangedWeapon::RechargeDelay);
    t.Field("ScatterAngle", &RangedWeapon::ScatterAngle);
    t.Field("FireKickPower", &RangedWeapon::FireKickPower);
    t.Field("IsFiniteAmmo", &RangedWeapon::IsFiniteAmmo);
    t.Field("ShootAlarmRange", &RangedWeapon::ShootAlarmRange);
    t.Field("Muzzle", &RangedWeapon::Muzzle);
    t.Field("IgnoreMuzzleDirection", &RangedWeapon::IgnoreMuzzleDirection);
    t.Field("RangedFireDistanceNPC", &RangedWeapon::RangedFireDistanceNPC);
    t.Field("AmmoCartridgeCapacity", &RangedWeapon::AmmoCartridgeCapacity);
    t.Field("AmmoOutOfCartridgeCount", &RangedWeapon::AmmoOutOfCartridgeCount);
    t.Field("EnergyCost", &RangedWeapon::EnergyCost);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::RangedWeapon, Game::Weapons::Weapon)
