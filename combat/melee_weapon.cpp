/*
 * Runs the swings of a melee weapon. GetMeleeAttackState picks a random attack once the cooldown
 * is over; MeleeAttack, given a state, starts two timers that open and later close the matching
 * damage trigger. InitUpgrades keeps the unscaled delay and animation lengths, from which
 * UpdateDelay derives the working times for the hero's attack speed. Init and DeInit switch the
 * trigger objects on and off.
 */
#include "combat/melee_weapon.h"

#include "combat/melee_damage_trigger.h"
#include "hero/attack_state.h"
#include "hero/entity_manager.h"
#include "hero/player.h"

using namespace engine;

namespace Game::Weapons {

using Character::CharacterController::Player;
using Character::Stats::StatsList;

void MeleeWeapon::MeleeAnim::Describe(TypeBuilder<MeleeAnim>& t) {
    t.Field("AnimationState", &MeleeAnim::AnimationState);
    t.Field("DamageTrigger", &MeleeAnim::DamageTrigger);
    t.Field("AnimationLength", &MeleeAnim::AnimationLength);
}

void MeleeWeapon::Awake() {
    Weapon::Awake();
    animationsLength.reserve(MeleeAnimations.size());
}

void MeleeWeapon::Start() {
    Weapon::Start();
    Archetype = WeaponArchetype::Melee;
    // A weapon that starts in the hand before it was brought into use knows its owner from the body.
    if (!player) player = dynamic_cast<Player*>(WeaponOwner() ? WeaponOwner() : GetComponentInParent<HitEntity>());
    InitUpgrades();
}

void MeleeWeapon::Init() {
    Weapon::Init();
    player = dynamic_cast<Player*>(WeaponOwner());
    DamageTriggerActivator(true);
}

void MeleeWeapon::DeInit() { DamageTriggerActivator(false); }

void MeleeWeapon::OnDisable() {
    // Put away without DeInit, the window routines stop here and nothing else would close them.
    CloseTriggers();
}

// Without a hero, or with a stat of 0 or less, the speed is 1, so the divisions in UpdateDelay
// stay defined and the base timing is kept.
float MeleeWeapon::AttackSpeedOf(const Player* hero) {
    const float speed = hero ? hero->stats.GetPlayerStat(StatsList::MeleeWeaponAttackSpeed) : 0;
    return speed > 0 ? speed : 1;
}

void MeleeWeapon::InitUpgrades() {
    // The base times must be captured before any scaling. Running this again after UpdateDelay
    // would take the scaled times as the base and scale them twice.
    baseDelay = AttackDelay;
    animationsLength.clear();
    for (MeleeAnim& anim : MeleeAnimations) {
        if (anim.DamageTrigger) {
            anim.DamageTrigger->Init(this);
            anim.DamageTrigger->Damage = Damage;
            anim.DamageTrigger->SetAttackStatus(false);
        }
        animationsLength.push_back(anim.AnimationLength);
    }
    if (player) {
        meleeWeaponPlayerAttackSpeed = AttackSpeedOf(player.Get());
        UpdateDelay(meleeWeaponPlayerAttackSpeed);
    }
}

void MeleeWeapon::UpdateDelay(float attackSpeed) {
    // Until InitUpgrades has filled the base lengths the sizes differ, and the loop below would
    // read past the end of the shorter list.
    if (attackSpeed <= 0 || animationsLength.size() != MeleeAnimations.size()) return;
    // Derived from the base and not from the current value, so repeated calls do not compound: a
    // base of 1.2 at speed 1.5 gives 0.8 each time.
    AttackDelay = baseDelay / attackSpeed;
    for (std::size_t i = 0; i < MeleeAnimations.size(); ++i) MeleeAnimations[i].AnimationLength = animationsLength[i] / attackSpeed;
}

void MeleeWeapon::UpdateStats(Player* hero) {
    const float speed = AttackSpeedOf(hero);
    if (speed <= meleeWeaponPlayerAttackSpeed) return;
    UpdateDelay(speed);
    meleeWeaponPlayerAttackSpeed = speed;
}

MeleeWeapon::MeleeAttackState MeleeWeapon::GetMeleeAttackState() {
    if (IsOnCooldown()) return MeleeAttackState::Idle;
    // Kept apart from the cooldown's Idle: None says there is no attack to pick. It also keeps the
    // index below off an empty list.
    if (MeleeAnimations.empty()) return MeleeAttackState::None;
    animationRandom = Random::Range(0, static_cast<int>(MeleeAnimations.size()));
    return MeleeAnimations[static_cast<std::size_t>(animationRandom)].AnimationState;
}

void MeleeWeapon::MeleeAttack(MeleeAttackState attackState) {
    if (!isActiveAndEnabled()) return;
    for (MeleeAnim& anim : MeleeAnimations) {
        if (anim.AnimationState != attackState) continue;
        lastAttackTime = Time::time();
        // Both waits count from now, so the close timer is not added to the open one: with a
        // length of 0.9 and a divider of 3 the window would open at 0.3 and close at 0.9.
        StartCoroutine(TriggerController(anim.DamageTrigger, anim.AnimationLength / WindowOpenDivider, true));
        StartCoroutine(TriggerController(anim.DamageTrigger, anim.AnimationLength, false));
        PerformAttackEvent.Raise(this);
    }
    HitAlarm();
}

void MeleeWeapon::HitAlarm() {
    // A weapon whose owner is not the hero swings without raising an alarm.
    if (!player) return;
    Character::Extras::EntityManager::Instance().OverallAlarm(player.Get(), nullptr, transform()->position(), AlarmRange);
}

void MeleeWeapon::SetDamage(float damage) {
    Damage = damage;
    for (MeleeAnim& anim : MeleeAnimations) {
        if (anim.DamageTrigger) anim.DamageTrigger->Damage = damage;
    }
}

void MeleeWeapon::CloseTriggers() {
    for (MeleeAnim& anim : MeleeAnimations) {
        if (anim.DamageTrigger) anim.DamageTrigger->SetAttackStatus(false);
    }
}

void MeleeWeapon::DamageTriggerActivator(bool activate) {
    for (MeleeAnim& anim : MeleeAnimations) {
        if (!anim.DamageTrigger) continue;
        // Closed when switching on as well as off, so a trigger object that becomes active does
        // not start with an open window; opening is left to the timers of MeleeAttack.
        anim.DamageTrigger->SetAttackStatus(false);
        anim.DamageTrigger->gameObject()->SetActive(activate);
        if (activate) anim.DamageTrigger->Damage = Damage;
    }
}

// The trigger is taken by value because the routine outlives the call that started it; a reference
// parameter could dangle after the wait.
Routine MeleeWeapon::TriggerController(Ref<MeleeDamageTrigger> trigger, float timer, bool status) {
    co_await WaitForSeconds(timer);
    // Tested after the wait, since an attack may have no trigger set and a set one may be gone by
    // now.
    if (trigger) trigger->SetAttackStatus(status);
}

void MeleeWeapon::Describe(TypeBuilder<MeleeWeapon>& t) {
    t.Field("MeleeType", &MeleeWeapon::MeleeType);
    t.Field("MeleeAnimations", &MeleeWeapon::MeleeAnimations);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::MeleeWeapon::MeleeAnim, void)
ENGINE_TYPE(Game::Weapons::MeleeWeapon, Game::Weapons::Weapon)
