/*
 * Checks the timing and the victims of a melee swing. MeleeAttack picks the animation entry for
 * the requested state, whose trigger opens for part of the swing; a collider that enters an open
 * trigger becomes a hit through InflictDamageEvent. The hero's attack speed stat shortens both the
 * cool-down and the animation. Most contacts are made by calling OnTriggerEnter by hand, so the
 * results depend on the trigger's state and not on physics.
 */
#include "arsenal_world.h"

#include "combat/body_part_damage_reciever.h"
#include "combat/melee_damage_trigger.h"
#include "combat/melee_weapon.h"
#include "hero/attack_state.h"
#include "hero/player.h"
#include "platform/physics.h"
#include "progression/stats_list.h"

using namespace arsenal_test;
using Game::Character::CharacterController::MeleeAttackState;
using Game::Character::CharacterController::Player;
using Game::Character::Stats::StatsList;
using Game::Character::Stats::StatsMas;
using Game::Enemy::BodyPartDamageReciever;

namespace {

// The hits and performed counters are fed by the bat's own events. The trigger hangs from the hand
// beside the bat, not under it, so switching the bat off does not switch the trigger off by
// itself.
class MeleeWeaponTest : public ArsenalWorld {
protected:
    // The hero holding a bat (delay 1) with one 0.8 s swing whose trigger sits on the hero's hand.
    void MakeHeroWithBat(float attackSpeedStat, bool broughtIntoUse = true) {
        // One test builds several heroes in a row, so the counts start again with each.
        hits = performed = 0;
        hero = MakeEntity<Player>("Hero", Faction::Player);
        StatsMas speed;
        speed.stat = StatsList::MeleeWeaponAttackSpeed;
        // Six equal values make the stat read the same whichever of those levels is looked up.
        speed.values = std::vector<float>(6, attackSpeedStat);
        hero->stats.upgradeValues.m_Details = {speed};
        GameObject* hand = GameObject::Create("Hand", hero->transform());
        GameObject* triggerObject = GameObject::Create("SwingTrigger", hand->transform());
        triggerObject->AddComponent<BoxCollider>()->SetIsTrigger(true);
        trigger = triggerObject->AddComponent<MeleeDamageTrigger>();
        bat = GameObject::Create("Bat", hand->transform())->AddComponent<MeleeWeapon>();
        bat->Damage = 20;
        bat->AttackDelay = 1;
        bat->MeleeAnimations.push_back({MeleeAttackState::DoubleArmHit1, trigger, 0.8f});
        // This handler does the damage in place of a weapon controller, and its checks run on
        // every hit in every test that uses the bat.
        bat->InflictDamageEvent.Subscribe([this](Weapon*, HitEntity* owner, HitEntity* victim, Vector3, Vector3, float reduction) {
            EXPECT_EQ(owner, hero);
            EXPECT_FLOAT_EQ(reduction, 0) << "a blow never pierces defence";
            victim->OnHit(DamageType::MeleeHit, owner, 20, Vector3::zero, Vector3::zero, reduction);
            ++hits;
        });
        bat->PerformAttackEvent.Subscribe([this](Weapon*) { ++performed; });
        if (broughtIntoUse) bat->Init();
        Step();  // the first frame: the speed stat applies
    }

    Collider* MakeVictimBody(HitEntity* victim) {
        BoxCollider* body = victim->gameObject()->AddComponent<BoxCollider>();
        return body;
    }

    Player* hero = nullptr;
    MeleeWeapon* bat = nullptr;
    MeleeDamageTrigger* trigger = nullptr;
    int hits = 0;
    int performed = 0;
};

// Speed 2 turns the delay of 1 s into 0.5 s and the 0.8 s swing into 0.4 s. The window opens at
// 0.08 s, a fifth of the swing, and closes at its end.
TEST_F(MeleeWeaponTest, AttackSpeedTwoHalvesTheCooldownAndTheWindowAtEveryFrameRate) {
    for (const double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        SCOPED_TRACE(dt);
        MakeHeroWithBat(2);
        EXPECT_FLOAT_EQ(bat->AttackDelay, 0.5f);
        EXPECT_FLOAT_EQ(bat->MeleeAnimations[0].AnimationLength, 0.4f);
        EXPECT_FALSE(trigger->IsOpen());
        const float start = Time::time();
        bat->MeleeAttack(MeleeAttackState::DoubleArmHit1);
        EXPECT_EQ(performed, 1);
        // -1 stands for not seen yet. If the window does not open or close, the value stays and
        // the checks below fail.
        float opened = -1;
        float closed = -1;
        while (Time::time() - start < 0.6f) {
            Step(1, dt);
            const float t = Time::time() - start;
            if (trigger->IsOpen() && opened < 0) opened = t;
            if (!trigger->IsOpen() && opened >= 0 && closed < 0) closed = t;
        }
        // A change can be seen up to one frame late, hence the tolerance of dt. Opening early is
        // not allowed at any frame rate, which the last check covers.
        EXPECT_NEAR(opened, 0.08f, dt + 1e-4);
        EXPECT_NEAR(closed, 0.4f, dt + 1e-4);
        EXPECT_GE(opened, 0.08f - 1e-4f);
    }
}

TEST_F(MeleeWeaponTest, ALowerSpeedLaterKeepsTheFasterTiming) {
    MakeHeroWithBat(2);
    struct Case {
        float stat;
        float delay;
    };
    // Starting from 0.5 s, speed 1 would give 1 s and is ignored; speed 4 gives 1 / 4 = 0.25 s;
    // speed 3 would give 0.33 s, slower again, and is ignored. The swing shrinks by the same
    // factor, so it stays 0.8 of the delay.
    for (const Case c : {Case{1, 0.5f}, Case{4, 0.25f}, Case{3, 0.25f}}) {
        hero->stats.upgradeValues.m_Details[0].values = std::vector<float>(6, c.stat);
        bat->UpdateStats(hero);
        EXPECT_FLOAT_EQ(bat->AttackDelay, c.delay) << c.stat;
        EXPECT_FLOAT_EQ(bat->MeleeAnimations[0].AnimationLength, 0.8f * c.delay) << c.stat;
    }
}

// Init is left out here, so the first frame alone has to apply the stat.
TEST_F(MeleeWeaponTest, AWeaponInTheHandFromTheStartTakesTheHerosSpeed) {
    MakeHeroWithBat(2, false);
    EXPECT_FLOAT_EQ(bat->AttackDelay, 0.5f);
}

// A stat of 0 counts as no stat: the delay is not divided by it.
TEST_F(MeleeWeaponTest, AHeroWithoutTheSpeedStatSwingsAtTheTemplatesPace) {
    MakeHeroWithBat(0);
    EXPECT_FLOAT_EQ(bat->AttackDelay, 1);
    EXPECT_FLOAT_EQ(bat->MeleeAnimations[0].AnimationLength, 0.8f);
}

TEST_F(MeleeWeaponTest, OneWindowHurtsEachVictimOnceAndNeverTheOwnerOrAFriend) {
    MakeHeroWithBat(1);
    HitEntity* pedestrian = MakeEntity("Pedestrian", Faction::Civilian, {0, 0, 1});
    Collider* torso = MakeVictimBody(pedestrian);
    GameObject* armObject = GameObject::Create("Arm", pedestrian->transform());
    // A touch on the arm counts as a touch on the pedestrian, so arm and torso are one victim.
    armObject->AddComponent<BodyPartDamageReciever>()->RerouteEntity = pedestrian;
    Collider* arm = armObject->AddComponent<BoxCollider>();
    HitEntity* ally = MakeEntity("Ally", Faction::Player, {1, 0, 0});
    Collider* allyBody = MakeVictimBody(ally);
    Collider* heroBody = MakeVictimBody(hero);

    trigger->OnTriggerEnter(torso);
    EXPECT_EQ(hits, 0) << "the window is closed";
    trigger->SetAttackStatus(true);
    // The torso lands the one hit. The arm and the second torso touch lead to the same victim, the
    // ally shares the hero's faction, and the last body is the owner's.
    for (Collider* touched : {torso, arm, torso, allyBody, heroBody}) trigger->OnTriggerEnter(touched);
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(pedestrian->Health.Current, 80);
    EXPECT_FLOAT_EQ(ally->Health.Current, 100);
    EXPECT_FLOAT_EQ(hero->Health.Current, hero->Health.Max);

    // Opening again, even without closing first, forgets who was hurt, so the same pedestrian can
    // be hit once more.
    trigger->SetAttackStatus(true);  // the next window
    trigger->OnTriggerEnter(arm);
    EXPECT_EQ(hits, 2);
}

TEST_F(MeleeWeaponTest, PuttingTheWeaponAwayClosesAnOpenWindowForGood) {
    MakeHeroWithBat(1);
    HitEntity* pedestrian = MakeEntity("Pedestrian", Faction::Civilian, {0, 0, 1});
    Collider* body = MakeVictimBody(pedestrian);
    // The swing starts although the first cool-down is still running: GetMeleeAttackState reports
    // the cool-down, and MeleeAttack does not wait for it.
    bat->MeleeAttack(MeleeAttackState::DoubleArmHit1);
    // Ten frames are 0.2 s, after the opening at 0.16 s and well before the end at 0.8 s.
    Step(10);
    ASSERT_TRUE(trigger->IsOpen());
    bat->gameObject()->SetActive(false);  // hidden without DeInit, as on getting into a car
    EXPECT_FALSE(trigger->IsOpen());
    // Two seconds outlast the whole swing. Whatever was left of it must not open the window again
    // once the bat is back.
    Step(100);
    bat->gameObject()->SetActive(true);
    trigger->OnTriggerEnter(body);
    EXPECT_FALSE(trigger->IsOpen());
    EXPECT_EQ(hits, 0);
}

TEST_F(MeleeWeaponTest, TheAttackStateAndAnAttackNoAnimationHas) {
    MakeHeroWithBat(1);
    Step(60);  // past the cool-down that counts from the start
    EXPECT_EQ(bat->GetMeleeAttackState(), MeleeAttackState::DoubleArmHit1);
    bat->MeleeAttack(MeleeAttackState::StabRight1);
    // A matching swing would have opened at 0.16 s, so 0.4 s is long enough to see that this one
    // does nothing.
    Step(20);
    EXPECT_FALSE(trigger->IsOpen());
    EXPECT_EQ(performed, 0);
    bat->MeleeAttack(MeleeAttackState::DoubleArmHit1);
    EXPECT_EQ(bat->GetMeleeAttackState(), MeleeAttackState::Idle) << "on cool-down";
    bat->MeleeAnimations.clear();
    // The cool-down has passed again after 1.2 s, so None comes from the empty animation list and
    // not from waiting, which gives Idle.
    Step(60);
    EXPECT_EQ(bat->GetMeleeAttackState(), MeleeAttackState::None);
}

TEST_F(MeleeWeaponTest, TheTriggersAreClosedAndShownOnlyWhileTheWeaponIsInUse) {
    MakeHeroWithBat(1);
    trigger->SetAttackStatus(true);
    bat->DeInit();
    EXPECT_FALSE(trigger->IsOpen());
    EXPECT_FALSE(trigger->gameObject()->activeSelf());
    // The damage changes while the weapon is away; the trigger must carry the new value once Init
    // has run.
    bat->SetDamage(35);
    bat->Init();
    EXPECT_TRUE(trigger->gameObject()->activeSelf());
    EXPECT_FALSE(trigger->IsOpen());
    EXPECT_FLOAT_EQ(trigger->Damage, 35);
}

}  // namespace

namespace {

TEST_F(MeleeWeaponTest, TheHerosNewStatsReachTheMeleeFactorAndTheMeleeSlot) {
    MakeHeroWithBat(1);
    auto* controller = hero->gameObject()->AddComponent<WeaponController>();
    controller->WeaponSet.Slots = {{WeaponSlotTypes::None, nullptr, nullptr, nullptr, nullptr},
                                   {WeaponSlotTypes::Melee, bat, bat, nullptr, nullptr}};
    controller->Initialization();
    StatsMas damage;
    damage.stat = StatsList::MeleeWeaponDamage;
    damage.values = std::vector<float>(6, 1.5f);
    // Entry 0 is the speed stat that MakeHeroWithBat put there. At 4 it brings the delay from 1 s
    // to 0.25 s.
    hero->stats.upgradeValues.m_Details[0].values = std::vector<float>(6, 4.0f);
    hero->stats.upgradeValues.m_Details.push_back(damage);
    // One call on the hero has to reach both places: the controller's damage factor and the weapon
    // in its melee slot.
    hero->UpdateStats();
    EXPECT_FLOAT_EQ(controller->MeleeWeaponDamageMultipler(), 1.5f);
    EXPECT_FLOAT_EQ(bat->AttackDelay, 0.25f);
}

}  // namespace
