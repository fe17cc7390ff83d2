/*
 * Checks when the boss respawner lets its boss out: the named quest has to be active, its current
 * task must carry the given text, and the template must be an NPC of the boss faction. The fixture
 * sets up a pool manager, a hub without quests, an inactive boss template and a quest of two
 * tasks. Tests list the quest in the hub, move it to a task, step the engine and count the bosses
 * in use in the pool.
 */
#include "quests/object_boss_respawner.h"

#include "combat/humanoid_status_npc.h"
#include "core/pool_manager.h"
#include "hero/faction.h"
#include "platform/engine_test_support.h"
#include "quests/base_task.h"
#include "quests/game_event_manager.h"
#include "quests/qwest.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace engine;
using Game::Character::CharacterController::Faction;
using Game::Enemy::HumanoidStatusNPC;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::RespawnedObjectType;
using Game::GlobalComponent::Qwest::BaseTask;
using Game::GlobalComponent::Qwest::GameEventManager;
using Game::GlobalComponent::Qwest::ObjectBossRespawner;
using Game::GlobalComponent::Qwest::Qwest;

namespace {

// The quest "q_boss": reach the yard, then "Defeat the boss"; a boss template and a hub.
class ObjectBossRespawnerTest : public engine::testing::EngineTest {
protected:
    ObjectBossRespawnerTest() : quest({&reach, &fight}) {
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        GameObject* hubObject = GameObject::Create("GameEventManager");
        // Kept inactive until its serialized quests are cleared, so the hub starts up with an
        // empty list and the tests alone decide which quest is active.
        hubObject->SetActive(false);
        hub = hubObject->AddComponent<GameEventManager>();
        hub->SerializedQwests.clear();
        hubObject->SetActive(true);
        boss = GameObject::Create("Boss");
        boss->AddComponent<HumanoidStatusNPC>()->Faction = Faction::Boss;
        // The template itself stays switched off; what the tests count are objects taken from the
        // pool.
        boss->SetActive(false);
        quest.Name = "q_boss";
        reach.TaskText = "Find the boss's yard";
        fight.TaskText = "Defeat the boss";
        reach.NextTask = &fight;
    }

    // The object is off while the fields are filled in, so the respawner is first enabled with its
    // prefab, quest name and task text in place. Without a template of its own, a test gets the
    // fixture's boss.
    ObjectBossRespawner* MakeRespawner(const std::string& questName, const std::string& taskName, GameObject* spawned = nullptr) {
        GameObject* object = GameObject::Create("BossRespawner");
        object->SetActive(false);
        auto* respawner = object->AddComponent<ObjectBossRespawner>();
        respawner->ObjectPrefab = spawned ? spawned : boss;
        respawner->ObjectType = RespawnedObjectType::Entity;
        respawner->QuestName = questName;
        respawner->TaskName = taskName;
        object->SetActive(true);
        return respawner;
    }

    int BossesOut() const {
        // Room for four although one is expected, so a second boss would show in the count.
        std::array<HumanoidStatusNPC*, 4> found{};
        return pools->GetItemInUse<HumanoidStatusNPC>(found);
    }

    PoolManager* pools = nullptr;
    GameEventManager* hub = nullptr;
    GameObject* boss = nullptr;
    BaseTask reach;
    BaseTask fight;
    // Declared after its two tasks, so they are built before the quest that points to them and
    // outlive it.
    Qwest quest;
};

TEST_F(ObjectBossRespawnerTest, TheBossComesWithinASecondOfItsTaskBecomingCurrent) {
    ObjectBossRespawner* respawner = MakeRespawner("q_boss", "Defeat the boss");
    hub->ActiveQwests.push_back(&quest);
    // The quest is active here but on its first task, so an active quest alone is not enough.
    Step(150);
    EXPECT_EQ(BossesOut(), 0) << "the quest is on its first task";
    EXPECT_FALSE(respawner->BossReleased());

    LogCapture log;
    quest.MoveToTask(&fight);
    // The boss has to be out by the 51st step after the move, while 150 steps on the first task
    // brought none.
    Step(51);
    EXPECT_EQ(BossesOut(), 1);
    EXPECT_TRUE(respawner->BossReleased());
    EXPECT_TRUE(log.Contains(LogType::Log, "Defeat the boss"));

    // From now on an ordinary respawner: switched off and on with its sector, it keeps the one boss.
    respawner->gameObject()->SetActive(false);
    respawner->gameObject()->SetActive(true);
    Step(60);
    EXPECT_EQ(BossesOut(), 1);
}

TEST_F(ObjectBossRespawnerTest, TheBossStaysOutUnlessItsQuestRunsItsTask) {
    // Each row breaks one condition and leaves the others met. The extra "!" in the third shows
    // that the task text has to match exactly, not just begin the same way.
    const struct {
        const char* name;
        const char* questName;
        const char* taskName;
        bool questActive;
        Faction faction;
    } cases[] = {
        {"the quest does not run", "q_boss", "Defeat the boss", false, Faction::Boss},
        {"another quest's task of that text", "q_gang", "Defeat the boss", true, Faction::Boss},
        {"another task text", "q_boss", "Defeat the boss!", true, Faction::Boss},
        {"a template of another faction", "q_boss", "Defeat the boss", true, Faction::Gang},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The faction is set on the shared template on every round, before the respawner is made,
        // so one row's value does not carry over to the next.
        boss->GetComponent<HumanoidStatusNPC>()->Faction = c.faction;
        hub->ActiveQwests.clear();
        if (c.questActive) hub->ActiveQwests.push_back(&quest);
        quest.MoveToTask(&fight);
        ObjectBossRespawner* respawner = MakeRespawner(c.questName, c.taskName);
        Step(150);
        EXPECT_EQ(BossesOut(), 0);
        EXPECT_FALSE(respawner->BossReleased());
        // Removed and stepped once, so that no respawner of an earlier row is still waiting while
        // the next one is tested.
        Destroy(respawner->gameObject());
        Step();
    }
}

TEST_F(ObjectBossRespawnerTest, ABossTemplateWithoutANpcStatusNeverComes) {
    GameObject* bare = GameObject::Create("Bare");
    bare->SetActive(false);
    hub->ActiveQwests.push_back(&quest);
    quest.MoveToTask(&fight);
    ObjectBossRespawner* respawner = MakeRespawner("q_boss", "Defeat the boss", bare);
    Step(100);
    EXPECT_FALSE(respawner->BossReleased());
    // Counts pooled items of any type. BossesOut() would miss this template, because it looks for
    // the very status component that is absent.
    EXPECT_EQ(pools->ItemInUseCount, 0);
}

}  // namespace
