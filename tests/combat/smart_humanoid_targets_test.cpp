/*
 * Checks whom the smart controller picks as its enemy and when it forgets someone. Targets live in
 * three lists: attackers, those seen by the sensor, and secondary ones. Hits and sensor calls fill
 * the lists, and FindNearesEnemyTarget searches them in that order. The search also cleans them,
 * so several tests call it first and look at the list sizes afterwards.
 */
#include "tests/combat/smart_humanoid_world.h"

#include "combat/ragdoll_status.h"
#include "combat/ragdoll_wake_uper.h"

#include <gtest/gtest.h>

ENGINE_TYPE(smart_test::SmartTestBody, Game::Enemy::SmartHumanoidAnimationController)
ENGINE_TYPE(smart_test::SmartTestKit, Game::Enemy::SmartHumanoidWeaponController)

namespace {

using namespace smart_test;

// A gang member at the origin: the police are its enemies, soldiers neither friend nor foe.
class SmartTargetsTest : public SmartWorld {
protected:
    SmartTargetsTest() {
        factions->NpcRelationsList.push_back({Faction::Gang, Faction::Police, Relations::Hostile});
        fighter = MakeFighter("Gangster", Faction::Gang, Vector3::zero, ActionType::Agressive);
        smart = Smart(fighter);
    }

    // For tests that need no distance. The call is more than a query, since it also drops dead,
    // inactive and destroyed entries from the lists.
    HitEntity* Nearest() {
        float range = 0;
        return smart->FindNearesEnemyTarget(range);
    }

    BaseStatusNPC* fighter = nullptr;
    SmartHumanoidController* smart = nullptr;
};

// The distances run against the order of the lists, 9 for the attacker, 5 for the seen one and 2
// for the secondary, so distance alone cannot explain the picks. Each target then leaves in a
// different way: by death, by being switched off and by being destroyed.
TEST_F(SmartTargetsTest, AttackersComeFirstThenWhatTheSensorSeesThenTheSecondary) {
    HitEntity* attacker = Make("Attacker", Faction::Police, {9, 0, 0});
    HitEntity* seen = Make("Seen", Faction::Police, {5, 0, 0});
    HitEntity* secondary = Make("Secondary", Faction::Police, {2, 0, 0});
    smart->AddPersonalTarget(attacker);
    smart->AddTarget(seen, false);
    smart->AddTarget(secondary, true);
    EXPECT_EQ(Nearest(), attacker) << "an attacker before nearer seen ones";

    attacker->Die();
    EXPECT_EQ(Nearest(), seen) << "the sensor's list once no attacker is left";
    EXPECT_TRUE(smart->PersonalTargets().empty()) << "the dead leave every list";
    // An attacker also enters the sensor's list, so one entry here means the dead one was removed
    // from that list too.
    EXPECT_EQ(smart->TargetInSightSensor().size(), 1u);

    seen->gameObject()->SetActive(false);
    EXPECT_EQ(Nearest(), secondary) << "the secondary list last";
    EXPECT_TRUE(smart->TargetInSightSensor().empty()) << "the inactive leave every list";

    runtime.DestroyImmediate(secondary->gameObject());
    EXPECT_EQ(Nearest(), nullptr);
    EXPECT_TRUE(smart->SecondaryTargetInSightSensor().empty()) << "and so do the gone";
}

TEST_F(SmartTargetsTest, TheNearestByItsColliderWinsAndATieKeepsTheFirst) {
    // The big box's nearest face is 2 away although its centre is 5 away.
    HitEntity* big = MakeBoxed("Big", Faction::Police, {5, 0, 0}, {6, 2, 6});
    HitEntity* small = Make("Small", Faction::Police, {3, 0, 0});
    HitEntity* twin = Make("Twin", Faction::Police, {0, 0, 2});
    smart->AddTarget(small, false);
    // Added before the twin on purpose. The box's near face is at 5 - 3 = 2, and the twin is 2
    // away as well, so both have a squared distance of 4 and the earlier entry wins. The small one
    // at 3 has 9 and loses although it came first.
    smart->AddTarget(big, false);
    smart->AddTarget(twin, false);
    float range = 0;
    EXPECT_EQ(smart->FindNearesEnemyTarget(range), big);
    EXPECT_FLOAT_EQ(range, 4) << "the squared distance";
}

TEST_F(SmartTargetsTest, FriendsTheNpcItselfAndNeutralsSeenAreLeftAloneUnlessItIsAManiac) {
    HitEntity* mate = Make("Mate", Faction::Gang, {1, 0, 0});
    HitEntity* soldier = Make("Soldier", Faction::Military, {2, 0, 0});
    HitEntity* ownPart = Make("Arm", Faction::Military, {0, 1, 0});
    // The arm's faction is neutral, so being a child of the fighter is the one thing that keeps it
    // off the list.
    ownPart->transform()->SetParent(fighter->transform());
    smart->AddTarget(mate, false);
    smart->AddPersonalTarget(mate);
    smart->AddTarget(fighter, false);
    smart->AddTarget(ownPart, false);
    EXPECT_TRUE(smart->TargetInSightSensor().empty());
    EXPECT_TRUE(smart->PersonalTargets().empty());

    // A neutral is accepted into the list and passed over at the search. That is why switching the
    // maniac flag changes the answer without adding the soldier again.
    smart->AddTarget(soldier, false);
    EXPECT_EQ(Nearest(), nullptr) << "seen, but not an enemy";
    smart->IsFCKingManiac = true;
    EXPECT_EQ(Nearest(), soldier) << "a maniac attacks all but friends";
    // Switched off again, so that the soldier's place among the attackers is what makes it a
    // target below.
    smart->IsFCKingManiac = false;
    smart->AddPersonalTarget(soldier);
    EXPECT_EQ(Nearest(), soldier) << "whoever attacks it is fought";
    EXPECT_EQ(smart->PersonalTargets().size(), 1u);
}

TEST_F(SmartTargetsTest, AHitMakesTheAttackerAPersonalTargetAndAFriendsHitDoesNot) {
    HitEntity* police = Make("Police", Faction::Police, {4, 0, 0});
    HitEntity* mate = Make("Mate", Faction::Gang, {1, 0, 0});
    // The friend strikes first, while the list is still empty, so an entry made by mistake could
    // not be confused with the police attacker's.
    fighter->OnHit(DamageType::MeleeHit, mate, 1, Vector3::zero, Vector3::forward, 0);
    EXPECT_TRUE(smart->PersonalTargets().empty());
    fighter->OnHit(DamageType::MeleeHit, police, 1, Vector3::zero, Vector3::forward, 0);
    ASSERT_EQ(smart->PersonalTargets().size(), 1u);
    EXPECT_EQ(smart->PersonalTargets()[0].Get(), police);
    EXPECT_EQ(smart->TargetInSightSensor().size(), 1u) << "and one the sensor follows";
}

TEST_F(SmartTargetsTest, LeavingTheSensorDropsASeenTargetButNeitherTheHeroNorAnAttacker) {
    Human* hero = MakeHero({3, 0, 0});
    HitEntity* police = Make("Police", Faction::Police, {4, 0, 0});
    smart->AddPersonalTarget(police);
    smart->AddTarget(hero, false);
    smart->AddTarget(hero, true);
    // Here true means that the target left the sensor, and it does not pick the secondary list as
    // it does in AddTarget. The hero stays in both lists after such a call, while the same call
    // below drops the police from the sensor's list. Passing false removes even the hero, from
    // both lists.
    smart->RemoveTarget(hero, true);
    EXPECT_EQ(smart->TargetInSightSensor().size(), 2u) << "the hero stays in sight when it leaves the sensor";
    EXPECT_EQ(smart->SecondaryTargetInSightSensor().size(), 1u);

    smart->RemoveTarget(police, true);
    smart->RemoveTarget(hero, false);
    EXPECT_TRUE(smart->TargetInSightSensor().empty());
    EXPECT_TRUE(smart->SecondaryTargetInSightSensor().empty());
    EXPECT_EQ(smart->PersonalTargets().size(), 1u) << "an attacker stays one";
}

TEST_F(SmartTargetsTest, WhenTheHerosRagdollGoesTheHeroItselfIsTheTargetAgain) {
    Player* hero = onlooker->Player.Get();
    hero->Faction = Faction::Player;
    Game::Character::Extras::EntityManager::Instance().RegisterPlayer(hero);
    auto* wakeUper = GameObject::Create("HeroRagdoll")->AddComponent<Game::Enemy::RagdollWakeUper>();
    wakeUper->Init(hero->gameObject(), 100, 50, hero->Defence, Faction::Player);
    auto* lying = wakeUper->GetComponent<Game::Enemy::RagdollStatus>();
    // While the hero lies as a ragdoll, the attacker entry is the ragdoll's status and not the
    // hero.
    smart->AddPersonalTarget(lying);
    EXPECT_EQ(Nearest(), lying);

    lying->gameObject()->SetActive(false);
    // The result is ignored, as the call is made for its cleaning. It puts the hero in place of
    // the inactive ragdoll, so the list keeps one entry instead of running empty.
    Nearest();
    ASSERT_EQ(smart->PersonalTargets().size(), 1u);
    EXPECT_EQ(smart->PersonalTargets()[0].Get(), hero);
    EXPECT_EQ(Nearest(), hero);
}

TEST_F(SmartTargetsTest, ACopyBackInThePoolForgetsItsAttackersToo) {
    HitEntity* police = Make("Police", Faction::Police, {4, 0, 0});
    smart->AddPersonalTarget(police);
    // Sends the controller copy back to its pool, which has to empty its lists and detach it from
    // the fighter's hits.
    fighter->BaseNPC->ChangeController(Kind::Simple);
    EXPECT_TRUE(smart->PersonalTargets().empty());
    EXPECT_TRUE(smart->TargetInSightSensor().empty());

    BaseStatusNPC* other = MakeFighter("Other", Faction::Gang, {10, 0, 0}, ActionType::Agressive);
    SmartHumanoidController* recycled = Smart(other);
    float range = 0;
    // The police entity is still alive and 6 units from the new NPC, so finding nobody means that
    // the lists came back empty.
    EXPECT_EQ(recycled->FindNearesEnemyTarget(range), nullptr) << "the next NPC does not inherit the fight";
    // The old fighter is struck, not the new one. An entry in the new controller's list would mean
    // that a callback still tied it to its former NPC.
    fighter->OnHit(DamageType::MeleeHit, police, 1, Vector3::zero, Vector3::forward, 0);
    EXPECT_TRUE(recycled->PersonalTargets().empty()) << "nor hears the old NPC's hits";
}

}  // namespace
