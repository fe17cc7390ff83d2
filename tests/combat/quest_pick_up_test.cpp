/*
 * Checks what happens when a quest item is taken: a log line names its kind, the hub passes
 * position, kind and related task on to the running quest's task, and the item returns to its pool
 * marked as taken. The fixture builds the pool, log and hub, links one quest to one listening
 * task, and runs a frame before the test body starts. Items then come out of the pool through a
 * helper that ties them to the task and registers them. The template test stands apart and needs
 * only a runtime.
 */
#include "combat/quest_pick_up.h"

#include "combat/pick_up_manager.h"
#include "core/enum_names.h"
#include "core/pool_manager.h"
#include "platform/engine_test_support.h"
#include "platform/physics.h"
#include "quests/base_task.h"
#include "quests/game_event_manager.h"
#include "quests/qwest.h"
#include "ui/in_game_log_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Game::GlobalComponent::EnumName;
using Game::GlobalComponent::EnumNames;
using Game::GlobalComponent::InGameLogManager;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::Qwest::BaseTask;
using Game::GlobalComponent::Qwest::GameEventManager;
using Game::GlobalComponent::Qwest::Qwest;
using Game::GlobalComponent::Qwest::QwestPickupType;
using Game::PickUps::PickUpManager;
using Game::PickUps::QuestPickUp;

namespace {

// A collect task that notes each quest item it hears of.
class NotingTask : public BaseTask {
public:
    struct Heard {
        Vector3 position;
        QwestPickupType type;
        BaseTask* relatedTask;
    };
    void PickedQwestItemEvent(Vector3 position, QwestPickupType pickupType, BaseTask* relatedTask) override {
        heard.push_back({position, pickupType, relatedTask});
    }
    std::vector<Heard> heard;
};

// Every item kind has its template, which carries that kind.
TEST(QuestPickUpTemplates, EachKindHasItsTemplate) {
    engine::Runtime runtime;
    // Walks the name table, so a kind whose name has no template fails here; KeyCard, for example,
    // must load from PickUps/Quest/KeyCard.
    for (const auto& [kind, name] : EnumNames<QwestPickupType>::values) {
        SCOPED_TRACE(std::string(name));
        const GameObject* source = runtime.LoadTemplate("PickUps/Quest/" + std::string(name));
        ASSERT_NE(source, nullptr);
        const QuestPickUp* item = source->GetComponent<QuestPickUp>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->type, kind);
        EXPECT_TRUE(item->RotateCenter);
        const Collider* trigger = source->GetComponent<Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
    }
}

// A key card dropped for the running quest's collect task, a log and the hub.
class QuestPickUpTest : public engine::testing::EngineTest {
protected:
    // The quest takes the task's address, so the task is declared before it and outlives it.
    QuestPickUpTest() : quest({&task}) {
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        GameObject* panel = GameObject::Create("Panel");
        panel->AddComponent<RectTransform>();
        log = GameObject::Create("Log")->AddComponent<InGameLogManager>();
        GameObject* line = GameObject::Create("Line", panel->transform());
        line->AddComponent<RectTransform>();
        log->TextSample = line->AddComponent<Text>();
        line->SetActive(false);
        log->StartTextPosition = GameObject::Create("Start", panel->transform())->AddComponent<RectTransform>();
        log->InGameLogPanel = panel;
        GameObject* hubObject = GameObject::Create("GameEventManager");
        // Kept inactive while the component is added and its quest list emptied, so the hub wakes
        // with no serialized quests.
        hubObject->SetActive(false);
        hub = hubObject->AddComponent<GameEventManager>();
        hub->SerializedQwests.clear();
        hubObject->SetActive(true);
        quest.Name = "q_boss";
        task.Init(&quest);
        // Enters the quest straight into the active list, which makes its task a listener without
        // going through a quest start.
        hub->ActiveQwests.push_back(&quest);
        keyCard = runtime.LoadTemplate("PickUps/Quest/KeyCard");
        Step();
    }

    // The task is set after the item leaves the pool, because taking an item clears that link.
    QuestPickUp* Drop(Vector3 at) {
        auto* item = pools->GetFromPool(keyCard, at, Quaternion::identity)->GetComponent<QuestPickUp>();
        item->RelatedTask = &task;
        PickUpManager::Instance().RegisterPickup(item);
        return item;
    }

    // Reads both the waiting and the visible lines, so a check does not depend on whether the log
    // has already put a line on the panel.
    std::vector<std::string> Logged() const {
        std::vector<std::string> lines;
        for (const auto& l : log->Queued()) lines.push_back(l->text);
        for (const auto& l : log->Shown()) lines.push_back(l->text);
        return lines;
    }

    PoolManager* pools = nullptr;
    InGameLogManager* log = nullptr;
    GameEventManager* hub = nullptr;
    GameObject* keyCard = nullptr;
    NotingTask task;
    Qwest quest;
};

TEST_F(QuestPickUpTest, TakingItLogsItsKindAndTellsTheHubWhereAndForWhichTask) {
    QuestPickUp* item = Drop({4, 1, -2});
    item->TakePickUp();
    EXPECT_EQ(Logged(), std::vector<std::string>{"KeyCard"});
    ASSERT_EQ(task.heard.size(), 1u);
    EXPECT_EQ(task.heard[0].position, (Vector3{4, 1, -2}));
    EXPECT_EQ(task.heard[0].type, QwestPickupType::KeyCard);
    EXPECT_EQ(task.heard[0].relatedTask, &task);

    // The pointer can still be read because a taken item is switched off and kept by the pool, not
    // destroyed.
    EXPECT_FALSE(item->gameObject()->activeSelf()) << "back in its pool";
    EXPECT_EQ(item->RelatedTask, nullptr) << "detached from its task";
    EXPECT_TRUE(PickUpManager::Instance().PickupWasTaked(item));
}

TEST_F(QuestPickUpTest, WithoutALogOrAHubTakingItStillReturnsIt) {
    Destroy(log->gameObject());
    Destroy(hub->gameObject());
    // Runs a frame so that both destroyed objects are gone before the item is dropped and taken.
    Step();
    QuestPickUp* item = Drop({1, 1, 1});
    item->TakePickUp();
    // The item still carries its task, but without the hub nothing reaches it.
    EXPECT_TRUE(task.heard.empty());
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_TRUE(PickUpManager::Instance().PickupWasTaked(item));
}

}  // namespace
