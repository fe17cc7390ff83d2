/*
 * Checks that the death of an entity raises the kill event on the quest hub, at the right point of
 * the death sequence and with the right data. Recorders stand in both receiver lists and write to
 * one shared order list, together with the victim's own death callback. A second test runs the
 * same sequence with no hub at all.
 */
#include "quests/game_event_manager.h"

#include "hero/entity_fixture.h"
#include "hero/entity_manager.h"
#include "hero/hit_entity.h"
#include "quests/base_task.h"
#include "quests/qwest.h"

#include "platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace Game::GlobalComponent::Qwest;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::HitEntity;

namespace {

// The arguments of one kill event, plus what the entity registry answered about the victim while
// the event was being delivered.
struct Kill {
    Vector3 position;
    Faction faction;
    HitEntity* victim;
    HitEntity* killer;
    bool reportedDead;
};

struct KillRecorder final : BaseTask {
    std::vector<Kill> kills;
    // Has to be set before any event arrives, as the handler writes through it without a null
    // check.
    std::vector<std::string>* order = nullptr;
    void NpcKilledEvent(Vector3 position, Faction faction, HitEntity* victim, HitEntity* killer) override {
        // The registry is asked here, not after the hit, because only an answer taken during the
        // delivery shows that the registry was told before the hub.
        kills.push_back({position, faction, victim, killer,
                         Game::Character::Extras::EntityManager::Instance().EntityWasKilled(victim)});
        order->push_back("hub");
    }
};

class GameEventRaisersTest : public engine::testing::EngineTest {
protected:
    GameEventManager* hub = GameObject::Create("Hub")->AddComponent<GameEventManager>();
};

// A death reaches the hub last: once the registry knows of it and the entity's own death
// callbacks ran, with where it died, its side, itself and its last attacker.
TEST_F(GameEventRaisersTest, ADeathIsReportedToTheHubAfterTheRegistryAndTheDeathCallbacks) {
    std::vector<std::string> order;
    KillRecorder task, achievement;
    task.order = achievement.order = &order;
    Qwest q({&task});
    hub->ActiveQwests = {&q};
    hub->activeAchievements = {&achievement};
    HitEntity* killer = hero_test::MakeEntity("Hero", Faction::Player);
    HitEntity* victim = hero_test::MakeEntity("Gangster", Faction::Gang, {4, 0, 2});
    victim->DiedEvent.Subscribe([&] { order.push_back("died"); });

    victim->OnHit(DamageType::Bullet, killer, 1000, Vector3::zero, Vector3::zero, 0);
    // The second hit lands on a victim that is already dead and must not report again. The order
    // therefore keeps three entries: the callback, the quest task and the achievement.
    victim->OnHit(DamageType::Bullet, killer, 1000, Vector3::zero, Vector3::zero, 0);

    EXPECT_EQ(order, (std::vector<std::string>{"died", "hub", "hub"})) << "once per death, quests then achievements";
    ASSERT_EQ(task.kills.size(), 1u);
    const Kill& kill = task.kills[0];
    EXPECT_EQ(kill.position, Vector3(4, 0, 2));
    EXPECT_EQ(kill.faction, Faction::Gang);
    EXPECT_EQ(kill.victim, victim);
    EXPECT_EQ(kill.killer, killer);
    EXPECT_TRUE(kill.reportedDead);
}

// Die() is called directly, with no attacker. The missing hub may neither throw nor keep the
// victim from being marked dead, and the callback still runs exactly once.
TEST(GameEventRaisersWithoutHub, ADeathWithoutAHubStillEndsTheDeathSequence) {
    engine::Runtime runtime;
    HitEntity* victim = hero_test::MakeEntity("Civilian", Faction::Civilian);
    int died = 0;
    victim->DiedEvent.Subscribe([&] { ++died; });
    EXPECT_NO_THROW(victim->Die());
    EXPECT_TRUE(victim->Dead);
    EXPECT_EQ(died, 1);
}

}  // namespace
