// The weapons of a smart NPC: the pooled kit that hangs into the model's hands, the choice of
// weapon by archetype, the attack state that drives the shooting and melee animations, and the
// weapons' attack, damage and reload callbacks.
#pragma once

#include "combat/weapon_enums.h"
#include "hero/attack_state.h"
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

    void OnEnable() override;

    // Virtual so that the controller's tests can stand in a kit of their own.
    virtual void Init(BaseNPC* npc);
    virtual void DeInit();
    virtual Character::CharacterController::AttackState UpdateAttackState(bool attack);
    virtual void Attack(HitEntity* entity);
    virtual bool ActivateWeaponByType(Game::Weapons::WeaponArchetype archetype);
    virtual bool CheckCurrentWeaponAmmoExist() const;
    virtual Weapon* CurrentWeapon() const { return currentWeapon.Get(); }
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

    static void Describe(engine::TypeBuilder<SmartHumanoidWeaponController>& t);

private:
    engine::Ref<Weapon> currentWeapon;
};

}  // namespace Game::Enemy
