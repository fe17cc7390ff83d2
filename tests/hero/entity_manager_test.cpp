/*
 * Checks the entity registry: which deaths it reports and rewards, who hears an alarm, and which
 * entity a search returns. Each test places entities through the HeroWorld helpers, calls the
 * registry directly or through Die and OnHit, then reads the kills, the alarm counters or the
 * search result. Tests that expect an alarm to be heard call MakeOnlooker first, because a search
 * limited to NPCs in sight finds none without a hero. Game time moves through Step, 50 steps to a
 * second.
 */
#include "hero_fixture.h"

#include "progression/level_manager.h"
#include "progression/player_info_manager.h"

using namespace hero_test;
using Game::Enemy::ActionType;

namespace {

class EntityManagerTest : public HeroWorld {
protected:
    // Bound after the HeroWorld base is built, so whatever that base sets up exists before
    // Instance() is called.
    EntityManager& registry = EntityManager::Instance();
};

TEST_F(EntityManagerTest, KillsByTheHeroAreReportedWhateverTheFaction) {
    Human* hero = MakeHero();
    HitEntity* friendlyCop = Make("Cop", Faction::Police);
    HitEntity* gangster = Make("Gangster", Faction::Gang);
    HitEntity* bystander = Make("Bystander", Faction::Civilian);
    factions->FindPlayerRelations(Faction::Police).SetCurrentRelations(Relations::Friendly);

    std::vector<HitEntity*> kills;
    // The handler holds `kills` by reference, so it is unsubscribed below before the vector goes
    // out of scope.
    const EventToken token = registry.PlayerKillEvent.Subscribe([&](HitEntity* e) { kills.push_back(e); });
    friendlyCop->Die(hero);
    gangster->Die(hero);
    // A kill by someone else must stay out of the event, yet its victim still counts as killed.
    bystander->Die(gangster);
    registry.PlayerKillEvent.Unsubscribe(token);

    EXPECT_EQ(kills, (std::vector<HitEntity*>{friendlyCop, gangster}));
    for (HitEntity* e : {friendlyCop, gangster, bystander}) EXPECT_TRUE(registry.EntityWasKilled(e));
}

TEST_F(EntityManagerTest, KillsOfThoseTheHeroIsNotFriendlyWithGrantTheirExperience) {
    GameObject::Create("PlayerInfo")->AddComponent<Game::Character::PlayerInfoManager>();
    GameObject::Create("Levels")->AddComponent<Game::Character::Stats::LevelManager>();
    Human* hero = MakeHero();
    HitEntity* friendlyCop = Make("Cop", Faction::Police);
    HitEntity* gangster = Make("Gangster", Faction::Gang);
    HitEntity* bystander = Make("Bystander", Faction::Civilian);
    factions->FindPlayerRelations(Faction::Police).SetCurrentRelations(Relations::Friendly);
    // The fraction must not be rounded up: 150 plus 20 % gives 180, while 151 would give 181.
    gangster->ExperienceForAKill = 150.7f;
    Game::Character::PlayerInfoManager::SetVipLevel(1);

    // This death is reported as a hero's kill, as the test above shows, but a friend's death earns
    // nothing.
    friendlyCop->Die(hero);
    EXPECT_EQ(Game::Character::PlayerInfoManager::Experience(), 0);
    gangster->Die(hero);
    EXPECT_EQ(Game::Character::PlayerInfoManager::Experience(), 180) << "150, and 20 % at VIP 1";
    bystander->Die(gangster);
    EXPECT_EQ(Game::Character::PlayerInfoManager::Experience(), 180);
}

TEST_F(EntityManagerTest, ARemoteBodyIsNotTheHero) {
    Human* remote = MakeHero();
    // Being remote must rule this body out as the registry's player and leave the place free for
    // the next hero.
    remote->SetRemote(true);
    EXPECT_EQ(registry.Player(), nullptr);
    Human* local = MakeHero();
    EXPECT_EQ(registry.Player(), local);
}

TEST_F(EntityManagerTest, AlarmsAtMostOncePerTwoSecondsPerAttacker) {
    MakeOnlooker();
    HitEntity* victim = Make("Victim", Faction::Civilian);
    // A coward who is no friend of the victim hears each alarm once, so the counter equals the
    // number of alarms let through.
    CountingNPC* coward = MakeNPC("Coward", Faction::Gang, {3, 0, 0}, ActionType::Coward);
    HitEntity* attacker = Make("Attacker", Faction::Mafia);
    HitEntity* second = Make("Second", Faction::Mafia);

    registry.OverallAlarm(attacker, victim, Vector3::zero, 20);
    EXPECT_EQ(coward->alarms, 1);  // the first alarm fires at once
    Step(75);                      // 1.5 s
    // Refused at 1.5 s, and the refusal must not restart the wait: otherwise the call at 2.5 s,
    // one second later, would be refused too.
    registry.OverallAlarm(attacker, victim, Vector3::zero, 20);
    EXPECT_EQ(coward->alarms, 1);
    registry.OverallAlarm(second, victim, Vector3::zero, 20);
    EXPECT_EQ(coward->alarms, 2);  // another attacker is timed on its own
    Step(50);                      // 2.5 s after the first
    registry.OverallAlarm(attacker, victim, Vector3::zero, 20);
    EXPECT_EQ(coward->alarms, 3);
    registry.OverallAlarm(nullptr, victim, Vector3::zero, 20);
    EXPECT_EQ(coward->alarms, 3);
}

TEST_F(EntityManagerTest, WhoHearsAnAlarm) {
    struct Case {
        const char* name;
        Faction faction;
        ActionType temper;
        Vector3 position;
        int alarms;
    };
    MakeOnlooker();
    factions->NpcRelationsList.push_back({Faction::Gang, Faction::Civilian, Relations::Friendly});
    HitEntity* victim = Make("Victim", Faction::Civilian);
    // Reasons add up: cowardice counts one and friendship with the victim one, so a cowardly
    // friend hears the alarm twice. Police hear it even as strangers. Distance 25 exceeds the
    // radius of 20, and the hero's own faction is left out even when cowardly.
    const Case cases[] = {
        {"coward friend of the victim", Faction::Gang, ActionType::Coward, {1, 0, 0}, 2},
        {"brave friend of the victim", Faction::Gang, ActionType::Agressive, {1, 0, 0}, 1},
        {"police stranger", Faction::Police, ActionType::Agressive, {1, 0, 0}, 1},
        {"brave stranger", Faction::Yakuza, ActionType::Agressive, {1, 0, 0}, 0},
        {"coward out of range", Faction::Yakuza, ActionType::Coward, {25, 0, 0}, 0},
        {"coward of the hero's faction", Faction::Player, ActionType::Coward, {1, 0, 0}, 0},
    };
    std::vector<CountingNPC*> npcs;
    for (const Case& c : cases) npcs.push_back(MakeNPC(c.name, c.faction, c.position, c.temper));
    // Police, cowardly and in range: only being inactive can keep this one silent.
    CountingNPC* switchedOff = MakeNPC("switched off", Faction::Police, {1, 0, 0}, ActionType::Coward);
    switchedOff->gameObject()->SetActive(false);

    registry.OverallAlarm(Make("Attacker", Faction::Mafia), victim, Vector3::zero, 20);
    for (std::size_t i = 0; i < npcs.size(); ++i) EXPECT_EQ(npcs[i]->alarms, cases[i].alarms) << cases[i].name;
    EXPECT_EQ(switchedOff->alarms, 0);
}

TEST_F(EntityManagerTest, TheAttackerItselfIsNotAlarmed) {
    MakeOnlooker();
    CountingNPC* attacker = MakeNPC("Attacker", Faction::Police, {1, 0, 0}, ActionType::Coward);
    registry.OverallAlarm(attacker, nullptr, Vector3::zero, 20);
    EXPECT_EQ(attacker->alarms, 0);
}

TEST_F(EntityManagerTest, HittingAHumanAlarmsAroundIt) {
    MakeOnlooker();
    Human* body = Make<Human>("Body", Faction::Civilian, {0, 0, 0});
    CountingNPC* cop = MakeNPC("Cop", Faction::Police, {5, 0, 0}, ActionType::Agressive);
    body->OnHit(DamageType::MeleeHit, Make("Attacker", Faction::Gang), 5, Vector3::zero, Vector3::zero, 0);
    // A hit without an attacker raises no alarm, so the count stays at the one from the first hit.
    body->OnHit(DamageType::MeleeHit, nullptr, 5, Vector3::zero, Vector3::zero, 0);
    EXPECT_EQ(cop->alarms, 1);
}

TEST_F(EntityManagerTest, FindTakesTheNearestActiveEntityStrictlyInside) {
    HitEntity* atEdge = Make("AtEdge", Faction::Civilian, {5, 0, 0});
    // Distance 5 with radius 5 is already outside. The entity stays there for the later searches,
    // which must not return it either.
    EXPECT_NE(registry.Find(Vector3::zero, 5, "Player"), atEdge);
    HitEntity* near = Make("Near", Faction::Civilian, {0, 0, 2});
    HitEntity* nearer = Make("Nearer", Faction::Civilian, {0, 0, 1});
    EXPECT_EQ(registry.Find(Vector3::zero, 5, "Player"), nearer);
    nearer->gameObject()->SetActive(false);
    EXPECT_EQ(registry.Find(Vector3::zero, 5, "Player"), near);
    // The third argument is a tag to skip: once `near` carries it, nothing eligible is left and
    // the result is null.
    near->gameObject()->SetTag("Player");
    EXPECT_EQ(registry.Find(Vector3::zero, 5, "Player"), nullptr);
}

TEST_F(EntityManagerTest, OnlyNPCsTheHeroCanSeeHearAnAlarm) {
    MakeOnlooker();
    MakeWall(5);
    CountingNPC* inSight = MakeNPC("InSight", Faction::Police, {-3, 0, 0}, ActionType::Coward);
    CountingNPC* behindTheWall = MakeNPC("BehindTheWall", Faction::Police, {8, 0, 0}, ActionType::Coward);
    registry.OverallAlarm(Make("Attacker", Faction::Gang), nullptr, Vector3::zero, 20);
    EXPECT_EQ(inSight->alarms, 1);
    EXPECT_EQ(behindTheWall->alarms, 0);
}

TEST_F(EntityManagerTest, WithoutAHeroNoNPCIsInSight) {
    CountingNPC* cop = MakeNPC("Cop", Faction::Police, {3, 0, 0}, ActionType::Coward);
    EXPECT_TRUE(registry.FindAllClosestNPCs(Vector3::zero, 20, true).empty());
    EXPECT_EQ(registry.FindAllClosestNPCs(Vector3::zero, 20, false), std::vector<Game::Enemy::BaseStatusNPC*>{cop});
}

TEST_F(EntityManagerTest, AnEntityAtTheAddressOfADestroyedOneRanksAsRegisteredLast) {
    // Registered first, so a rank remembered by address would let its successor win the tie at
    // distance 2 against `earlier`.
    HitEntity* gone = Make("Gone", Faction::Civilian, {0, 0, 9});
    HitEntity* earlier = Make("Earlier", Faction::Civilian, {0, 0, 2});
    // Kept only to compare addresses; it is not dereferenced after the destruction.
    const void* freed = gone;
    Destroy(gone->gameObject());
    Step(1);
    // Objects are freed to the heap: a new one of the same kind soon takes the address back.
    HitEntity* reborn = nullptr;
    for (int i = 0; i < 64 && !reborn; ++i) {
        HitEntity* candidate = Make("Later", Faction::Civilian, {0, 0, -2});
        if (candidate == freed) {
            reborn = candidate;
        } else {
            // Misses are switched off so that they take no part in the search below.
            candidate->gameObject()->SetActive(false);
        }
    }
    if (!reborn) GTEST_SKIP() << "the heap did not hand the freed address back (a sanitizer keeps it)";
    EXPECT_EQ(registry.Find(Vector3::zero, 5, "Player"), earlier) << "a tie goes to the earlier registration";
    EXPECT_FALSE(registry.EntityWasKilled(reborn));
}

}  // namespace
