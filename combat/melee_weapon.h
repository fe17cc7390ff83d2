// A weapon of blows: fists, knives, bats, axes, blades. Each attack animation has a trigger
// collider that damages what it touches while that animation's window is open: from a fifth of
// the animation's length to its end. The hero's attack-speed stat shortens the animations and the
// cool-down, and is never taken back.
#pragma once

#include "combat/weapon.h"

#include <vector>

namespace Game::Character::CharacterController {
class Player;
enum class MeleeAttackState;
}  // namespace Game::Character::CharacterController

namespace Game::Weapons {

class MeleeDamageTrigger;

class MeleeWeapon : public Weapon {
public:
    using MeleeAttackState = Character::CharacterController::MeleeAttackState;

    struct MeleeAnim {
        MeleeAttackState AnimationState{};
        engine::Ref<MeleeDamageTrigger> DamageTrigger;
        // Seconds, scaled by the attack speed.
        float AnimationLength = 0;

        static void Describe(engine::TypeBuilder<MeleeAnim>& t);
    };

    static constexpr float AlarmRange = 5;
    // The window opens after this part of the animation's length.
    static constexpr float WindowOpenDivider = 5;

    MeleeWeaponType MeleeType = MeleeWeaponType::Hand;
    std::vector<MeleeAnim> MeleeAnimations;
    int animationRandom = 0;
    float fistPlayerAttackSpeed = 1;
    float meleeWeaponPlayerAttackSpeed = 1;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Init() override;
    void DeInit() override;
    // A melee hit starts only through MeleeAttack.
    void Attack(HitEntity*) override {}
    void Attack(HitEntity*, engine::Vector3) override {}
    void Attack(HitEntity*, HitEntity*) override {}

    // Idle on cool-down, None without animations, else a random animation's state.
    virtual MeleeAttackState GetMeleeAttackState();
    void MeleeAttack(MeleeAttackState attackState);
    void HitAlarm();

    void InitUpgrades();
    void UpdateDelay(float attackSpeed);
    // Applies the hero's attack speed when it is faster than the one applied so far.
    void UpdateStats(Character::CharacterController::Player* hero);
    void SetDamage(float damage);
    void DamageTriggerActivator(bool activate);
    engine::Routine TriggerController(engine::Ref<MeleeDamageTrigger> trigger, float timer, bool status);

    static void Describe(engine::TypeBuilder<MeleeWeapon>& t);

private:
    void CloseTriggers();
    // The hero's stat; 1 when the hero's data lacks it.
    static float AttackSpeedOf(const Character::CharacterController::Player* hero);

    float baseDelay = 0;
    std::vector<float> animationsLength;
    engine::Ref<Character::CharacterController::Player> player;
};

}  // namespace Game::Weapons
