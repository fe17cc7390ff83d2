/*
 * Exercises the buffs that a combo starts: how their stacks build up, when they end, and which
 * values they put back on the gun or the hero. A typical test makes a buff, lets one Step run its
 * start, then calls StartEffect and StopEffect and compares the changed values. The lasting buffs
 * remember the values found at their first start, build each stack on those and restore them at
 * the stop. The experience and health effects differ: they work out an amount from the combo's
 * multiplier and do not stay active.
 */
#include "combo_world.h"

#include "combat/damage_burst_combo.h"
#include "combat/defence_burst_combo.h"
#include "combat/experience_burst_combo.h"
#include "combat/hp_regen_combo.h"
#include "combat/imune_to_fall_combo.h"
#include "combat/melee_damage_trigger.h"
#include "combat/melee_weapon.h"
#include "combat/weapon_combo_controller.h"
#include "combat/speed_burst_combo.h"
#include "hero/animation_controller.h"
#include "hero/attack_state.h"

#include <gtest/gtest.h>

#include <vector>

using namespace combo_test;
using Game::Character::DamageBurstCombo;
using Game::Character::DefenceBurstCombo;
using Game::Character::ExperienceBurstCombo;
using Game::Character::HPRegenCombo;
using Game::Character::ImuneToFallCombo;
using Game::Character::SpecialWeaponComboController;
using Game::Character::SpeedBurstCombo;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::MeleeAttackState;

namespace {

class ComboBuffTest : public ComboWorld {
protected:
    // A damage burst of 10 % a stack on a gun of damage 50, linked through its controller.
    DamageBurstCombo* MakeDamageBurst(int maxStacks, bool stackableDuration = false) {
        gun = MakeTemplate("Gun", WeaponTypes::Pistol);
        gun->Damage = 50;
        GameObject* object = GameObject::Create("Burst");
        // Kept inactive until the weapon link and the limits are set, so the components find them
        // when they come alive; the Step after activation runs their start.
        object->SetActive(false);
        object->AddComponent<SpecialWeaponComboController>()->LinkedWeapon = gun;
        auto* burst = object->AddComponent<DamageBurstCombo>();
        burst->MaxStacks = maxStacks;
        burst->StackableDuration = stackableDuration;
        object->SetActive(true);
        Step();
        return burst;
    }

    template <class T>
    T* MakeEffect() {
        // The object is active from the beginning and has started when this returns. Fields a test
        // sets afterwards therefore count only if the buff reads them at StartEffect.
        T* effect = GameObject::Create("Effect")->template AddComponent<T>();
        Step();
        return effect;
    }

    // Without a victim the info stands for a combo whose last victim no longer exists.
    static ComboManager::ComboInfo Info(int multiplier, HitEntity* victim = nullptr) {
        ComboManager::ComboInfo info;
        info.ComboMultiplier = multiplier;
        info.LastVictim = victim;
        return info;
    }

    // Set only by MakeDamageBurst and replaced at each call, so in a loop it is the gun of the
    // current round.
    TestWeapon* gun = nullptr;
};

TEST_F(ComboBuffTest, ABuffHoldsAtMostMaxStacksAndAppliesEachStackOnce) {
    DamageBurstCombo* burst = MakeDamageBurst(3);
    std::vector<float> damages;
    for (int i = 0; i < 5; ++i) {
        burst->StartEffect();
        damages.push_back(gun->Damage);
    }
    // Each stack adds 10 % of the first value, 50, so the steps are 5 each and do not compound (a
    // second compounded step would give 60.5). The fourth and fifth starts find three stacks and
    // add nothing.
    EXPECT_EQ(damages, (std::vector<float>{55, 60, 65, 65, 65}));
    EXPECT_EQ(burst->CurrStacks(), 3);
    EXPECT_TRUE(burst->IsActive());
    burst->StopEffect();
    EXPECT_FLOAT_EQ(gun->Damage, 50);
    EXPECT_EQ(burst->CurrStacks(), 0);
    EXPECT_FALSE(burst->IsActive());
}

TEST_F(ComboBuffTest, AtItsStartABuffGivesItsVisualEffectItsTimingButTheHealingKindsDoNot) {
    // The timing is passed on at the buff's start, so the fields and the visual effect must be in
    // place before the Step. The visual effect begins with 2, unlike the buff's 7, so an overwrite
    // can be told from a value left alone.
    const auto made = [this](auto* buff) {
        buff->EffectDuration = 7;
        buff->StackableDuration = true;
        buff->VFX = buff->gameObject()->template AddComponent<BaseFX>();
        buff->VFX->EffectDuration = 2;
        Step();
        return buff->VFX.Get();
    };
    const BaseFX* burst = made(GameObject::Create("Burst")->AddComponent<SpeedBurstCombo>());
    EXPECT_FLOAT_EQ(burst->EffectDuration, 7);
    EXPECT_TRUE(burst->StackableDuration);
    // Same setup, but the visual effect keeps its own 2 seconds and its own flag.
    const BaseFX* regen = made(GameObject::Create("Regen")->AddComponent<HPRegenCombo>());
    EXPECT_FLOAT_EQ(regen->EffectDuration, 2);
    EXPECT_FALSE(regen->StackableDuration);
}

TEST_F(ComboBuffTest, ABuffEndsItsDurationAfterTheLastStartOrAfterItsPreviousEnd) {
    struct Case {
        const char* what;
        bool stackable;
        float duration;
        float stillOnAt;  // seconds after the first start
        float offBy;      // 0: never by itself
    };
    // The starts come at 0 and 2 seconds. Restarted, a buff of 5 seconds ends at 2 + 5 = 7;
    // extended, at 5 + 5 = 10. The checks sit 0.2 seconds on either side of that end, and a
    // duration of 0 sets no end at all.
    const Case cases[] = {
        {"restarted by the second start", false, 5, 6.8f, 7.2f},
        {"extended by the second start", true, 5, 9.8f, 10.2f},
        {"without a duration", false, 0, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageBurstCombo* burst = MakeDamageBurst(3, c.stackable);
        burst->EffectDuration = c.duration;
        burst->StartEffect();
        Wait(2);
        burst->StartEffect();
        // Two seconds have already passed between the starts, while the table counts from the
        // first one.
        Wait(c.stillOnAt - 2);
        EXPECT_TRUE(burst->IsActive());
        EXPECT_FLOAT_EQ(gun->Damage, 60);
        // This buff is left running; the next round would make its own gun and burst, so nothing
        // carries over.
        if (c.offBy == 0) continue;
        Wait(c.offBy - c.stillOnAt);
        EXPECT_FALSE(burst->IsActive());
        EXPECT_FLOAT_EQ(gun->Damage, 50);
    }
}

TEST_F(ComboBuffTest, ABuffBuildsOnTheValuesAtItsFirstStartAndPutsThemBack) {
    DamageBurstCombo* burst = MakeDamageBurst(3);
    gun->Damage = 80;  // an upgrade after the buff was made
    burst->StopEffect();  // a stop of a buff that never ran changes nothing
    EXPECT_FLOAT_EQ(gun->Damage, 80);
    // The base is taken here, not when the buff was made: 80 plus 10 % is 88. A base from the
    // making would give 55 and later put back 50, wiping out the upgrade.
    burst->StartEffect();
    EXPECT_FLOAT_EQ(gun->Damage, 88);
    burst->StopEffect();
    EXPECT_FLOAT_EQ(gun->Damage, 80);
}

TEST_F(ComboBuffTest, AMeleeWeaponsBurstReachesItsStrikeTriggers) {
    GameObject* hand = GameObject::Create("Hand");
    auto* trigger = GameObject::Create("SwingTrigger", hand->transform())->AddComponent<MeleeDamageTrigger>();
    auto* bat = GameObject::Create("Bat", hand->transform())->AddComponent<MeleeWeapon>();
    // The trigger sits beside the bat and not below it, so this entry is what ties the two
    // together.
    bat->MeleeAnimations.push_back({MeleeAttackState::DoubleArmHit1, trigger, 0.8f});
    bat->SetDamage(20);
    GameObject* object = GameObject::Create("Burst");
    // Linked before the Step, so that the burst finds its weapon when it starts.
    object->AddComponent<SpecialWeaponComboController>()->LinkedWeapon = bat;
    auto* burst = object->AddComponent<DamageBurstCombo>();
    burst->MaxStacks = 3;
    Step();
    burst->StartEffect();
    burst->StartEffect();
    // Two stacks of 2 on 20. The trigger has a damage value of its own, so it must follow the bat
    // both up and back down.
    EXPECT_FLOAT_EQ(bat->Damage, 24);
    EXPECT_FLOAT_EQ(trigger->Damage, 24);
    burst->StopEffect();
    EXPECT_FLOAT_EQ(bat->Damage, 20);
    EXPECT_FLOAT_EQ(trigger->Damage, 20);
}

TEST_F(ComboBuffTest, TheMultiplierAsStackCountStartsFromTheCombo) {
    struct Case {
        int multiplier;
        int stacks;
        float damage;
    };
    // At or above MaxStacks the count is the multiplier and no step is added.
    const Case cases[] = {{0, 1, 55}, {1, 2, 60}, {3, 3, 50}, {7, 7, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        DamageBurstCombo* burst = MakeDamageBurst(3);
        burst->MultAsStackCount = true;
        // The count is first set to the multiplier and then raised by one stack if it is below
        // MaxStacks. A multiplier of 1 so gives 2 stacks and 50 + 2 × 5 = 60, while 3 is already
        // at the limit and leaves the gun at 50.
        burst->StartEffect(Info(c.multiplier));
        EXPECT_EQ(burst->CurrStacks(), c.stacks);
        EXPECT_FLOAT_EQ(gun->Damage, c.damage);
        // Must be harmless too in the rounds where no step was added.
        burst->StopEffect(Info(c.multiplier));
        EXPECT_FLOAT_EQ(gun->Damage, 50);
    }
}

TEST_F(ComboBuffTest, TheDefenceBurstAddsItsStepPerStackWithinTheLimitsAndKeepsOtherKinds) {
    hero->Defence.SetValue(DamageType::Bullet, 0.2f);
    hero->Defence.SetValue(DamageType::Energy, 0.5f);
    auto* burst = MakeEffect<DefenceBurstCombo>();
    burst->MaxStacks = 10;
    burst->DefencePerStack.SetValue(DamageType::Bullet, 0.3f);
    burst->DefencePerStack.SetValue(DamageType::Explosion, 0.1f);
    hero->Defence.SetValue(DamageType::Bullet, 0.25f);  // an item worn after the buff was made
    burst->StartEffect();
    // 0.25 + 0.3; a base taken when the buff was made would give 0.5.
    EXPECT_FLOAT_EQ(hero->Defence.GetValue(DamageType::Bullet), 0.55f);
    EXPECT_FLOAT_EQ(hero->Defence.GetValue(DamageType::Explosion), 0.1f);
    // The buff has no step for Energy, so that value stays as it was.
    EXPECT_FLOAT_EQ(hero->Defence.GetValue(DamageType::Energy), 0.5f);
    burst->StartEffect();
    burst->StartEffect();
    // Three stacks would make 0.25 + 0.9 = 1.15, which is held at 1.
    EXPECT_FLOAT_EQ(hero->Defence.GetValue(DamageType::Bullet), 1);
    EXPECT_FLOAT_EQ(hero->Defence.GetValue(DamageType::Explosion), 0.3f);
    burst->StopEffect();
    // The saved value comes back. Taking three steps off the limited 1 would leave 0.1 instead.
    EXPECT_FLOAT_EQ(hero->Defence.GetValue(DamageType::Bullet), 0.25f);
    EXPECT_FLOAT_EQ(hero->Defence.GetValue(DamageType::Explosion), 0);
    EXPECT_FLOAT_EQ(hero->Defence.GetValue(DamageType::Energy), 0.5f);
}

TEST_F(ComboBuffTest, TheFallImmunityTakesBackOnlyWhatItGave) {
    struct Case {
        const char* what;
        bool collision;
        bool explosion;
        bool heldBefore;  // collision immunity from another source
    };
    const Case cases[] = {
        {"collisions", true, false, false},
        {"both", true, true, false},
        {"collisions, already held", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* immunity = MakeEffect<ImuneToFallCombo>();
        immunity->MaxStacks = 3;
        immunity->CollisionInvul = c.collision;
        immunity->ExplosionInvul = c.explosion;
        // Given before the first start, so the buff can see that this immunity is not its own.
        if (c.heldBefore) hero->SetRDCollInvul(true);
        for (int i = 0; i < 3; ++i) immunity->StartEffect();
        EXPECT_EQ(hero->RDCollInvul(), c.collision || c.heldBefore);
        EXPECT_EQ(hero->RDExpInvul(), c.explosion);
        // One stop undoes all three starts.
        immunity->StopEffect();
        EXPECT_EQ(hero->RDCollInvul(), c.heldBefore);
        EXPECT_FALSE(hero->RDExpInvul());
        // The hero is shared by the rounds, so immunity given by the test itself is taken away
        // again.
        if (c.heldBefore) hero->SetRDCollInvul(false);
    }
}

TEST_F(ComboBuffTest, TheSpeedBurstRaisesFourSpeedsByItsShareAndPutsThemBack) {
    auto* locomotion = hero->gameObject()->AddComponent<AnimationController>();
    // Set before MakeEffect, whose Step runs the burst's start, so the hero's locomotion can
    // already be reached then.
    players->AnimationController = locomotion;
    locomotion->SetSpeedMults({1, 0.5f});
    locomotion->SetAirSpeed(6);
    locomotion->ClimbingForwardSpeed = 3;
    auto* burst = MakeEffect<SpeedBurstCombo>();
    burst->MaxStacks = 3;
    burst->StartEffect();
    burst->StartEffect();
    // Two stacks of 10 % raise each speed by a fifth of its first value: 1 to 1.2, 0.5 to 0.6, 6
    // to 7.2 and 3 to 3.6.
    EXPECT_FLOAT_EQ(locomotion->SpeedMults().first, 1.2f);
    EXPECT_FLOAT_EQ(locomotion->SpeedMults().second, 0.6f);
    EXPECT_FLOAT_EQ(locomotion->AirSpeed(), 7.2f);
    EXPECT_FLOAT_EQ(locomotion->ClimbingForwardSpeed, 3.6f);
    burst->StopEffect();
    EXPECT_FLOAT_EQ(locomotion->SpeedMults().first, 1);
    EXPECT_FLOAT_EQ(locomotion->SpeedMults().second, 0.5f);
    EXPECT_FLOAT_EQ(locomotion->AirSpeed(), 6);
    EXPECT_FLOAT_EQ(locomotion->ClimbingForwardSpeed, 3);
}

TEST_F(ComboBuffTest, TheExperienceBurstGrantsAShareOfTheVictimsExperienceUpToItsBound) {
    auto* burst = MakeEffect<ExperienceBurstCombo>();
    HitEntity* victim = Victim();
    victim->ExperienceForAKill = 100;
    struct Case {
        int multiplier;
        int experience;
    };
    // Each point of the multiplier is worth 5 % of the victim's experience, so 4 gives 20 of 100.
    // At 20 the share reaches the whole, and 30 gives no more.
    const Case cases[] = {{30, 100}, {20, 100}, {4, 20}, {1, 5}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        EXPECT_EQ(burst->ExperienceFor(Info(c.multiplier, victim)), c.experience);
    }
    victim->ExperienceForAKill = 75;
    EXPECT_EQ(burst->ExperienceFor(Info(3, victim)), 11);  // 11.25, truncated
    EXPECT_EQ(burst->ExperienceFor(Info(3)), 0);            // the victim is gone
    // With no victim there is nothing to grant, and the start must cope with that and leave the
    // buff inactive.
    burst->StartEffect(Info(3));
    EXPECT_FALSE(burst->IsActive());
}

TEST_F(ComboBuffTest, TheHealthRegenHealsAShareOfTheMaximumAndNeverBeyondIt) {
    auto* regen = MakeEffect<HPRegenCombo>();
    struct Case {
        float before;
        int multiplier;
        float after;  // of 200
    };
    // Each point heals 5 % of the maximum of 200, so 4 heals 40. The share stops at half: 10 and
    // 14 both heal 100. From 180 a heal of 40 would reach 220 and is held at 200.
    const Case cases[] = {{100, 4, 140}, {20, 10, 120}, {20, 14, 120}, {180, 4, 200}, {200, 1, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        // Sets the health anew for each row, so no row builds on the heal before it.
        hero->Health.Setup(c.before, 200);
        regen->StartEffect(Info(c.multiplier));
        EXPECT_FLOAT_EQ(hero->Health.Current, c.after);
    }
    // The heal is given at once, so there is no running effect to stop.
    EXPECT_FALSE(regen->IsActive());
}

}  // namespace
