// The weapons of a smart NPC: the pooled kit that hangs into the model's hands, the choice of
// weapon by archetype, the attack state that drives the shooting and melee animations, and the
// weapons' attack, damage and reload callbacks.
#pragma once

#include "combat/weapon_controller.h"
#include "combat/weapon_enums.h"
#include "hero/attack_state.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"

#include <vector>

namespace Game::Character::CharacterController {
class HitEntity;
}
namespace Game::Weapons {
class Weapon;
}

namespace Game::Enemy {

class BaseNPC;
class WeaponForSmartHumanoidNPC;

class SmartHumanoidWeaponController : public engine::Behaviour {
public:
    using HitEntity = Character::CharacterController::HitEntity;
    using Weapon = Game::Weapons::Weapon;

    bool DebugLog = false;
    engine::Ref<engine::AudioSource> WeaponAudio;
    // The kit's weapons while a kit is in use.
    std::vector<engine::Ref<Weapon>> Weapons;

    void Awake() override;
    void OnEnable() override;

    // Takes a copy of the NPC's kit from the pool and brings a weapon into use: the only one, else
    // a gun with ammunition, else a melee weapon. This call and the seven below are virtual so that
    // the smart controller's tests can stand in a kit of their own.
    virtual void Init(BaseNPC* npc);
    // Puts the weapon away and the kit back into its pool.
    virtual void DeInit();
    virtual Character::CharacterController::AttackState UpdateAttackState(bool attack);
    // Records the victim; the shot or blow itself comes from the animation.
    virtual void Attack(HitEntity* entity);
    virtual bool ActivateWeaponByType(Game::Weapons::WeaponArchetype archetype);
    virtual bool CheckCurrentWeaponAmmoExist() const;
    virtual Weapon* CurrentWeapon() const { return currentWeapon.Get(); }
    // Melee with nothing in hand.
    virtual Game::Weapons::WeaponArchetype CurrentArchetype() const;
    void ChangeWeapon(Weapon* weapon);
    void InitWeapon(Weapon* weapon);
    void DeInitWeapon();
    void HideWeapon();
    void ShowWeapon();
    // Called by the shooting state of the body's animator.
    void InvokedAttack();
    void AttackWithWeapon();
    // Called by the melee states with the animator's "Melee" number.
    void MeleeWeaponAttack(int attackState);
    void CheckReloadOnWakeUp();

    // The current weapon's callbacks.
    void PerformAttackEvent(Weapon* weapon);
    void InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, engine::Vector3 hitPos,
                            engine::Vector3 hitVector, float defenceReduction);
    void RechargeStartedEvent(Weapon* weapon);
    void MakeShotFlash(engine::Transform* muzzle, Game::Weapons::ShotSFXType type);

    HitEntity* ControllerOwner() const { return controllerOwner.Get(); }
    WeaponForSmartHumanoidNPC* CurrentInitedWeapons() const { return currentInitedWeapons.Get(); }

    static void Describe(engine::TypeBuilder<SmartHumanoidWeaponController>& t);

private:
    engine::Ref<HitEntity> controllerOwner;
    engine::Ref<WeaponForSmartHumanoidNPC> usingWeapons;
    engine::Ref<WeaponForSmartHumanoidNPC> currentInitedWeapons;
    engine::Ref<Weapon> currentWeapon;
    Game::Weapons::AttackTargetParameters attackTargetParameters;
    Character::CharacterController::AttackState attackState;
};

}  // namespace Game::Enemy
