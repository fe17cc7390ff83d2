/*
 * Checks how the manager keeps one value per faction for the hero and one relation per pair of
 * other factions, and how crimes, time, direct changes and the profile alter them. A test passes
 * its lists to Wake, and calls Store before it when stored relations matter, because the manager
 * reads both as it wakes. Crimes lower the police value and, through friendly pairs, that of the
 * police's friends; Seconds then runs frames until the values cool. Looking up an unknown faction
 * adds it, so the order of checks in a test can matter.
 */
#include "hero/factions_manager.h"

#include "core/pool_manager.h"
#include "core/profile_fixture.h"
#include "hero/hit_entity.h"
#include "platform/json.h"

#include <cmath>
#include <vector>

using namespace engine;
using namespace Game::Character::CharacterController;
using Game::GlobalComponent::PoolManager;

namespace {

using FactionsManagerResetTest = core_testing::ProfileTest;

TEST_F(FactionsManagerResetTest, TheProgressResetClearsTheStoredRelations) {
    BaseProfile::StoreArray(std::vector<int>{3, 7}, "PlayerRelationsFactions");
    BaseProfile::StoreArray(std::vector<float>{-5, 12}, "PlayerRelationsValues");
    BaseProfile::StoreValue(true, "AutoAim");

    ResetProgressAndRestart();

    EXPECT_TRUE(BaseProfile::ResolveArray<int>("PlayerRelationsFactions").empty());
    EXPECT_TRUE(BaseProfile::ResolveArray<float>("PlayerRelationsValues").empty());
    // The items are looked up by their own keys, array name plus index, because an array that
    // reads as empty could still leave them behind.
    for (const char* item : {"PlayerRelationsFactions0", "PlayerRelationsFactions1", "PlayerRelationsValues1"}) {
        EXPECT_FALSE(BaseProfile::HasKey(item)) << item;
    }
    EXPECT_TRUE(BaseProfile::HasKey("AutoAim"));
}

// A scene with a fresh profile: the manager wakes after the test has stored what it reads.
class FactionsTest : public core_testing::ProfileTest {
protected:
    // A manager with the scene's lists, woken only once they are set.
    FactionsManager* Wake(std::vector<PlayerRelations> defaults = {}, std::vector<NpcRelations> pairs = {},
                          bool withSliders = false) {
        GameObject* object = GameObject::Create("Factions");
        // An inactive object holds back the component's waking, which would otherwise come before
        // the lists below are set.
        object->SetActive(false);
        auto* manager = object->AddComponent<FactionsManager>();
        manager->PlayerDefaultRelations = std::move(defaults);
        manager->NpcRelationsList = std::move(pairs);
        if (withSliders) {
            manager->CopRelationSlider = GameObject::Create("Stars")->AddComponent<Slider>();
            manager->CopRelationSubSlider = GameObject::Create("Bar")->AddComponent<Slider>();
        }
        object->SetActive(true);
        return manager;
    }

    void Seconds(float seconds) {
        // Rounded to whole frames of 0.02 s, 50 to a second: truncation could lose a frame when
        // the float quotient falls just below a whole number.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) runtime.Frame(0.02);
    }

    // The arrays run in parallel, the value at an index belonging to the faction at the same
    // index. Some tests make them differ in length on purpose.
    static void Store(const std::vector<int>& factions, const std::vector<float>& values) {
        BaseProfile::StoreArray(factions, "PlayerRelationsFactions");
        BaseProfile::StoreArray(values, "PlayerRelationsValues");
    }

    static std::vector<Faction> Listed(const FactionsManager& manager) {
        std::vector<Faction> factions;
        for (const PlayerRelations& e : manager.PlayerRelationsList()) factions.push_back(e.NpcFaction);
        return factions;
    }

    Runtime runtime;
};

TEST_F(FactionsTest, RelationsBetweenFactions) {
    struct Case {
        Faction a, b;
        Relations expected;
    };
    // A value of -10 is already hostile, as ten crimes show below, so -12 is hostile while -9.5 is
    // still neutral; 12 is friendly.
    FactionsManager* factions = Wake({{Faction::Gang, -12}, {Faction::Mafia, 12}, {Faction::Yakuza, -9.5f}},
                                     {{Faction::Gang, Faction::Yakuza, Relations::Hostile}});
    const Case cases[] = {
        {Faction::Police, Faction::Police, Relations::Friendly},
        {Faction::Player, Faction::NoneFaction, Relations::Neutral},
        {Faction::NoneFaction, Faction::Player, Relations::Neutral},
        {Faction::NoneFaction, Faction::NoneFaction, Relations::Neutral},
        {Faction::Gang, Faction::Player, Relations::Hostile},
        {Faction::Player, Faction::Gang, Relations::Hostile},
        {Faction::Player, Faction::Mafia, Relations::Friendly},
        {Faction::Yakuza, Faction::Player, Relations::Neutral},
        {Faction::Yakuza, Faction::Gang, Relations::Hostile},  // a pair holds both ways
        {Faction::Military, Faction::Rednecks, Relations::Neutral},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(factions->GetRelations(c.a, c.b), c.expected)
            << static_cast<int>(c.a) << " with " << static_cast<int>(c.b);
    }
    // An unknown pair is added as Neutral, an unknown faction with value 0.
    ASSERT_EQ(factions->NpcRelationsList.size(), 2u);
    // Only the last case added a pair: the ones with the hero, with NoneFaction or within one
    // faction leave the list alone.
    EXPECT_EQ(factions->NpcRelationsList[1].FirstFaction, Faction::Military);
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Boss), 0);
    EXPECT_EQ(Listed(*factions).back(), Faction::Boss);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationNormalized(Faction::Yakuza), -0.95f);
}

TEST_F(FactionsTest, TenCrimesMakeTheHeroHostileToThePoliceAndItsFriendsWithFiveStars) {
    FactionsManager* factions = Wake({}, {{Faction::Civilian, Faction::Police, Relations::Friendly}}, true);
    EXPECT_EQ(factions->CopRelationSlider->maxValue(), 5);
    EXPECT_EQ(factions->CopRelationSubSlider->maxValue(), 10);
    // Each crime takes one point from the police and, through the friendly pair, one from the
    // civilians, which brings both from 0 to the hostile mark at -10.
    for (int i = 0; i < 10; ++i) factions->CommitedACrime();
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -10);
    EXPECT_EQ(factions->GetPlayerRelations(Faction::Police), Relations::Hostile);
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Civilian), -10);
    EXPECT_EQ(factions->CopRelationSlider->value(), 5);
    EXPECT_EQ(factions->CopRelationSubSlider->value(), 10);

    // Ten seconds later an eleventh crime changes no relation, but the cooling waits for it.
    Seconds(10);
    factions->CommitedACrime();
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -10);
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Civilian), -10);
    // Twenty-five seconds since the first ten crimes, but only fifteen since the eleventh, short
    // of the 20 s the cooling waits.
    Seconds(15);
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -10) << "25 s after the first crime";
    Seconds(10);
    EXPECT_GT(factions->GetPlayerRelationsValue(Faction::Police), -10) << "25 s after the last";
}

TEST_F(FactionsTest, WithoutCrimesThePoliceRelationCoolsToZeroByHalfAPointASecond) {
    FactionsManager* factions = Wake({}, {{Faction::Police, Faction::Gang, Relations::Friendly}});
    Seconds(1);
    for (int i = 0; i < 3; ++i) factions->CommitedACrime();
    std::vector<float> police, gang;
    for (int second = 1; second <= 30; ++second) {
        Seconds(1);
        police.push_back(factions->GetPlayerRelationsValue(Faction::Police));
        gang.push_back(factions->GetPlayerRelationsValue(Faction::Gang));
    }
    // Entry i holds the value i + 1 seconds after the crimes. The 20 s mark, index 19, is where
    // cooling starts and is not compared with a number.
    EXPECT_EQ(police[18], -3) << "19 s after the crimes";
    // One tick a second from 20 s on: six ticks reach 0, and there it stays.
    const std::vector<float> tail(police.begin() + 20, police.end());
    EXPECT_EQ(tail, (std::vector<float>{-2.5f, -2, -1.5f, -1, -0.5f, 0, 0, 0, 0, 0}));
    EXPECT_EQ(gang, police) << "the police's friends cool with it";
}

TEST_F(FactionsTest, StarsCountOnlyABadPoliceRelation) {
    struct Case {
        float value;
        float stars, bar;
    };
    FactionsManager* factions = Wake({}, {}, true);
    // One whole star for every two points below zero: -9.5 gives 4.75, cut to 4, and -1.9 gives
    // none. The bar shows the points themselves, and a value above zero shows nothing on either.
    const Case cases[] = {{-10, 5, 10}, {-9.5f, 4, 9.5f}, {-3, 1, 3}, {-1.9f, 0, 1.9f}, {0, 0, 0}, {4, 0, 0}, {12, 0, 0}};
    for (const Case& c : cases) {
        // The Relations form sets a value and the number form adds to it, so going back to neutral
        // first makes each case start from 0.
        factions->ChangePlayerRelations(Faction::Police, Relations::Neutral);
        factions->ChangePlayerRelations(Faction::Police, c.value);
        EXPECT_EQ(factions->CopRelationSlider->value(), c.stars) << c.value;
        EXPECT_FLOAT_EQ(factions->CopRelationSubSlider->value(), c.bar) << c.value;
        EXPECT_EQ(FactionsManager::WantedStars(c.value), c.stars) << c.value;
    }
    // The death manager's form sets the thresholds.
    factions->ChangePlayerRelations(Faction::Police, Relations::Hostile);
    EXPECT_EQ(factions->CopRelationSlider->value(), 5);
    factions->ChangePlayerRelations(Faction::Police, Relations::Friendly);
    EXPECT_EQ(factions->CopRelationSlider->value(), 0);
}

TEST_F(FactionsTest, FriendsOfAFactionChangeOncePerFriendlyPair) {
    FactionsManager* factions = Wake({}, {
                                             {Faction::Police, Faction::Civilian, Relations::Friendly},
                                             {Faction::Military, Faction::Police, Relations::Friendly},
                                             {Faction::Police, Faction::Civilian, Relations::Friendly},
                                             {Faction::Police, Faction::Gang, Relations::Hostile},
                                             {Faction::Police, Faction::Police, Relations::Friendly},
                                             {Faction::Police, Faction::NoneFaction, Relations::Friendly},
                                             {Faction::Mafia, Faction::Yakuza, Relations::Friendly},
                                         });
    factions->ChangeFriendlyFactionsRelation(Faction::Police, -1.5f);
    // Every matching pair applies the change: two entries of -1.5 make -3. The military follows
    // although the police stand second in its pair.
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Civilian), -3) << "listed twice";
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Military), -1.5f);
    // The police stay at 0 despite the pair with themselves: the call changes only the friends.
    for (Faction untouched : {Faction::Police, Faction::Gang, Faction::NoneFaction, Faction::Mafia, Faction::Yakuza}) {
        EXPECT_EQ(factions->GetPlayerRelationsValue(untouched), 0) << static_cast<int>(untouched);
    }
    // This form sets the value, so the duplicate pair does not add up: -3 becomes 10 and stays 10.
    factions->ChangeFriendlyFactionsRelation(Faction::Police, Relations::Friendly);
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Civilian), 10);
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Military), 10);
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 0);
}

// Adds a pool and a pedestrian template to the manager, so a victim can either come from the pool
// or stand in the scene. The friendly pair in SetUp makes attacks on civilians count as crimes
// against the police.
class PlayerAttackHumanTest : public FactionsTest {
protected:
    void SetUp() override {
        FactionsTest::SetUp();
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        pedestrian = runtime.CreateTemplate(
            Json::parse(R"({"name":"Pedestrian","children":[{"name":"Status","components":[{"type":"HitEntity","Faction":2}]}]})"),
            "test");
        factions = Wake({}, {{Faction::Civilian, Faction::Police, Relations::Friendly}});
    }

    HitEntity* Victim(Faction faction) {
        auto* victim = GameObject::Create("Victim")->AddComponent<HitEntity>();
        victim->Faction = faction;
        return victim;
    }

    float Police() { return factions->GetPlayerRelationsValue(Faction::Police); }

    PoolManager* pools = nullptr;
    GameObject* pedestrian = nullptr;
    FactionsManager* factions = nullptr;
};

TEST_F(PlayerAttackHumanTest, OnlyHumansThePoliceProtectAreCrimes) {
    struct Case {
        Faction victim;
        float police;
    };
    // The gang has no pair with the police and so counts as neutral, which is not enough to make
    // an attack on it a crime.
    const Case cases[] = {{Faction::Police, -1}, {Faction::Civilian, -1}, {Faction::Gang, 0}, {Faction::NoneFaction, 0}};
    for (const Case& c : cases) {
        factions->ChangePlayerRelations(Faction::Police, Relations::Neutral);
        factions->PlayerAttackHuman(Victim(c.victim));
        EXPECT_EQ(Police(), c.police) << static_cast<int>(c.victim);
    }
    factions->PlayerAttackHuman(nullptr);
    EXPECT_EQ(Police(), 0);
}

TEST_F(PlayerAttackHumanTest, AVictimIsChargedOnceUntilItsObjectGoesBackToThePool) {
    GameObject* copy = pools->GetFromPool(pedestrian);
    HitEntity* victim = copy->GetComponentInChildren<HitEntity>();
    factions->PlayerAttackHuman(victim);
    factions->PlayerAttackHuman(victim);
    EXPECT_EQ(Police(), -1);

    pools->ReturnToPool(copy);
    GameObject* again = pools->GetFromPool(pedestrian);
    // Fatal if it fails, since `victim` still points into the first copy and the next attack would
    // not test a reused object.
    ASSERT_EQ(again, copy) << "the pool hands the same copy out again";
    factions->PlayerAttackHuman(victim);
    EXPECT_EQ(Police(), -2);

    // A victim outside the pools stays charged.
    HitEntity* placed = Victim(Faction::Civilian);
    factions->PlayerAttackHuman(placed);
    factions->PlayerAttackHuman(placed);
    EXPECT_EQ(Police(), -3);
}

TEST_F(FactionsTest, StoredRelationsAreLoadedAtWakeWithoutThePoliceOrTheCivilians) {
    Store({3, 4, 7, 2}, {-5, -10, 12, -4});
    FactionsManager* factions = Wake({{Faction::Gang, -12}, {Faction::Rednecks, -11}});
    EXPECT_EQ(factions->GetPlayerRelations(Faction::Gang), Relations::Neutral);
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Gang), -5) << "the stored value over the default";
    EXPECT_EQ(factions->GetPlayerRelations(Faction::Mafia), Relations::Friendly);
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Rednecks), -11) << "a default for what was not stored";
    // Stored factions come first in their stored order, then the defaults that were not stored.
    // This has to precede the two checks below, because looking up a faction that is not listed
    // adds it.
    EXPECT_EQ(Listed(*factions), (std::vector<Faction>{Faction::Gang, Faction::Mafia, Faction::Rednecks}));
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 0);
    EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Civilian), 0);
}

TEST_F(FactionsTest, DamagedStoredRelationsLoadWhatTheyHold) {
    struct Case {
        const char* name;
        std::vector<int> factions;
        std::vector<float> values;
        std::vector<Faction> listed;
    };
    // Entries load as far as both arrays reach: with three factions and two values the third
    // faction is dropped, and with one faction the two spare values are. Numbers the manager does
    // not accept are skipped one by one, so only 6 survives in the third case. The default for
    // Boss follows in each case.
    const Case cases[] = {
        {"fewer values", {3, 7, 8}, {-5, 12}, {Faction::Gang, Faction::Mafia, Faction::Boss}},
        {"fewer factions", {8}, {-5, 12, 3}, {Faction::Yakuza, Faction::Boss}},
        {"unknown numbers", {0, 1, 42, -3, 6, 11}, {1, 2, 3, 4, 5, 6}, {Faction::Rednecks, Faction::Boss}},
        {"no values", {3}, {}, {Faction::Boss}},
    };
    for (const Case& c : cases) {
        Store(c.factions, c.values);
        FactionsManager* factions = Wake({{Faction::Boss, -20}});
        EXPECT_EQ(Listed(*factions), c.listed) << c.name;
        DestroyImmediate(factions->gameObject());
    }
    // Left from the last case: its faction could not be loaded, yet neither loading nor destroying
    // the manager rewrote the array.
    EXPECT_EQ(BaseProfile::ResolveArray<int>("PlayerRelationsFactions"), (std::vector<int>{3})) << "reading keeps the file";
}

TEST_F(FactionsTest, SavingLeavesOutThePoliceAndTheCivilians) {
    FactionsManager* factions = Wake({{Faction::Gang, -12}, {Faction::Police, -4}, {Faction::Civilian, 3}});
    factions->ChangePlayerRelations(Faction::Mafia, 2.5f);
    factions->SavePlayerRelations();
    EXPECT_EQ(BaseProfile::ResolveArray<int>("PlayerRelationsFactions"), (std::vector<int>{3, 7}));
    EXPECT_EQ(BaseProfile::ResolveArray<float>("PlayerRelationsValues"), (std::vector<float>{-12, 2.5f}));

    store->Restart();
    // The gang's default is 0 here, so the -12 can come only from the store; the police keep their
    // default because they were not saved.
    FactionsManager* next = Wake({{Faction::Gang, 0}, {Faction::Police, -4}});
    EXPECT_EQ(next->GetPlayerRelationsValue(Faction::Gang), -12);
    EXPECT_EQ(next->GetPlayerRelationsValue(Faction::Mafia), 2.5f);
    EXPECT_EQ(next->GetPlayerRelationsValue(Faction::Police), -4);
}

TEST_F(FactionsTest, TheLastManagerToWakeIsTheInstance) {
    EXPECT_THROW(FactionsManager::Instance(), std::runtime_error);
    FactionsManager* first = Wake();
    FactionsManager* second = Wake();
    EXPECT_EQ(&FactionsManager::Instance(), second);
    DestroyImmediate(second->gameObject());
    // The first manager is still alive but does not take the place back, so there is no instance
    // now.
    EXPECT_FALSE(FactionsManager::HasInstance());
    (void)first;
}

}  // namespace
