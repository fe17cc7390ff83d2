// The hitscan gun: one ray per shot (several for a shotgun) cast by the aiming service, a cartridge
// and a reserve (shared per ammunition kind for the hero), reloads by itself, scatter, a noise
// alarm around the shooter, tracers. Energy guns pay each shot with the hero's stamina.
#pragma once

#include "combat/weapon.h"
#include "platform/audio.h"
#include "platform/physics.h"

#include <array>

namespace Game::Character::CharacterController {
class CastResult;
class Player;
enum class RangedAttackState;
}  // namespace Game::Character::CharacterController

namespace Game::Weapons {

class JointAmmoContainer;

class RangedWeapon : public Weapon {
public:
    static constexpr float SaveAmmoTime = 5.0f;
    static constexpr float TimeToDisableBigGunModel = 1;
    static constexpr const char* MuzzleName = "Muzzle";

    Weapons::RangedWeaponType RangedWeaponType = Weapons::RangedWeaponType::Pistol;
    bool BigGun = false;
    ShotSFXType ShotSfx = ShotSFXType::Gun;
    engine::Ref<engine::GameObject> Tracer;
    engine::Ref<engine::AudioClip> RechargeSound;
    int ShotgunBulletsCount = 8;
    float RechargeDelay = 1;
    float ScatterAngle = 0;
    float FireKickPower = 0;
    bool IsFiniteAmmo = true;
    float ShootAlarmRange = 10;
    engine::Ref<engine::Transform> Muzzle;
    bool IgnoreMuzzleDirection = false;
    bool IsRecharging = false;
    engine::Ref<JointAmmoContainer> AmmoContainer;
    float RangedFireDistanceNPC = 15;
    int AmmoCartridgeCapacity = 1;
    int AmmoOutOfCartridgeCount = 0;
    int ammoInCartridgeCount = 0;
    float EnergyCost = 0;
    engine::Vector3 LastHitDirectionVector;
    engine::Vector3 LastHitPosition;
    float LastGetStateTime = 0;
    float rechargeStartTime = 0;
    float maxScatterRadius = 0;
    AttackEvent AmmoChangedEvent;
    AttackEvent RechargeStartedEvent;
    AttackEvent RechargeSuccessfullEvent;
    AttackEvent AfterAttackEvent;

    void Awake() override;
    void Start() override;
    // A reload stopped by putting the gun away must not leave it waiting in Recharge.
    void OnDisable() override;
    // The big gun's model follows its use.
    void Update() override;
    void Init() override;
    void DeInit() override;
    void Attack(HitEntity* owner) override;
    void Attack(HitEntity* owner, engine::Vector3 direction) override;
    void Attack(HitEntity* owner, HitEntity* victim) override;

    virtual int AmmoInCartridgeCount() const;
    virtual void SetAmmoInCartridgeCount(int value) { ammoInCartridgeCount = value; }
    // Reserve plus cartridge.
    virtual int AmmoCount() const;
    virtual std::string AmmoCountText() const;
    virtual Character::CharacterController::RangedAttackState GetRangedAttackState();
    virtual void ChangeAmmo(int amount);

    bool IsCartridgeEmpty() const { return AmmoInCartridgeCount() <= 0; }
    float GetRechargeStatus() const;
    engine::Vector3 GetScatterVector() const;
    void RechargeCall();
    void RechargeStart();
    void RechargeFinish();
    void Discharge();
    void CheckRecharge();
    bool PrepareAttack();
    void MakeShootTrace(engine::Vector3 direction, float length);
    void OnShootAlarm(HitEntity* owner, HitEntity* victim);
    void PlayRechargeSound(engine::AudioSource* source) const { PlaySound(source, RechargeSound.Get()); }

    static void Describe(engine::TypeBuilder<RangedWeapon>& t);

protected:
    using CastResult = Character::CharacterController::CastResult;

    // Rays per cartridge shot.
    int RaysPerShot() const;
    // Shots held in the container or in the gun's own reserve.
    int Reserve() const;
    void SetReserve(int value);
    // The entity of a collider struck by the friendly check, by the kind of entity the gun spares.
    virtual HitEntity* FriendlyCheckEntity(engine::Collider* collider) const;
    // The answer of the attack state when the cartridge is empty.
    virtual Character::CharacterController::RangedAttackState EmptyCartridgeState();
    // Damage, trace, last hit, after-attack event and alarm of one ray.
    void ResolveRay(HitEntity* owner, const CastResult& result, engine::Vector3 direction);
    engine::Transform* MuzzleOrSelf() const { return Muzzle ? Muzzle.Get() : transform(); }

    // The hero when it owns the gun.
    engine::Ref<Character::CharacterController::Player> player;

    static inline int characterLayerMask = 0;
    static inline int charactetLayerNumber = -1;

private:
    bool AimsAtFriend(HitEntity* owner);
    void ShowWeaponObjects(bool show);
    // Saves the reserve of the default hero's container (the stored bought amount).
    void SaveAmmo();
    engine::Routine Recharge();

    // The friendly check looks past the owner's own colliders.
    static constexpr int kFriendlyCheckHits = 8;
    std::array<engine::RaycastHit, kFriendlyCheckHits> friendlyHits{};
};

}  // namespace Game::Weapons
