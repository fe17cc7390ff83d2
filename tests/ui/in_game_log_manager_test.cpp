#include "ui/in_game_log_manager.h"

#include "core/pool_manager.h"
#include "platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using Game::GlobalComponent::InGameLogManager;
using Game::GlobalComponent::MessageType;

namespace {

std::vector<float> Rgba(Color c) { return {c.r, c.g, c.b, c.a}; }

// A log with its line template, shown lines 0.5 s apart for 3 s each.
class InGameLogTest : public engine::testing::EngineTest {
protected:
    InGameLogTest() {
        GameObject::Create("Pools")->AddComponent<Game::GlobalComponent::PoolManager>();
        GameObject* panel = GameObject::Create("Panel");
        panel->AddComponent<RectTransform>();
        log = GameObject::Create("Log")->AddComponent<InGameLogManager>();
        GameObject* line = GameObject::Create("Line", panel->transform());
        line->AddComponent<RectTransform>();
        log->TextSample = line->AddComponent<Text>();
        line->SetActive(false);
        start = GameObject::Create("Start", panel->transform())->AddComponent<RectTransform>();
        start->SetSizeDelta({400, 40});
        log->StartTextPosition = start;
        log->InGameLogPanel = panel;
        log->StartedShowTime = 0.5f;
        log->MessageLifeTime = 3;
        Step(30);
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const auto& line : log->Shown()) texts.push_back(line->text);
        return texts;
    }

    InGameLogManager* log = nullptr;
    RectTransform* start = nullptr;
};

TEST_F(InGameLogTest, WithoutALogRegisteringFailsLoudly) {
    log->gameObject()->SetActive(false);
    Destroy(log->gameObject());
    Step(1);
    try {
        InGameLogManager::Instance();
        FAIL() << "no log";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "InGameLogManager is not initialized");
    }
}

// Game code logs through Register: without a log the line is written to the engine's log and
// dropped, and the caller goes on.
TEST_F(InGameLogTest, RegisterQueuesInTheLogOrDropsWithoutOne) {
    InGameLogManager::Register(MessageType::QuestStart, "Taxi!");
    ASSERT_EQ(log->Queued().size(), 1u);
    EXPECT_EQ(log->Queued()[0]->text, "'Taxi!' starting.");
    Destroy(log->gameObject());
    Step(1);
    LogCapture engineLog;
    EXPECT_NO_THROW(InGameLogManager::Register(MessageType::Money, "500"));
    EXPECT_TRUE(engineLog.Contains(LogType::Log, "InGameLogManager is not initialized, message dropped: 500 money"));
}

// Each kind has its format and colour; the price of a resurrection reads like money, in red.
TEST_F(InGameLogTest, MessagesTakeTheirKindsFormatAndColour) {
    log->RegisterNewMessage(MessageType::NegativeMoney, "-500");
    log->RegisterNewMessage(MessageType::Money, "250");
    log->RegisterNewMessage(MessageType::HealthPack, "25");
    log->RegisterNewMessage(MessageType::QuestFailed, "Run");
    ASSERT_EQ(log->Queued().size(), 4u);
    EXPECT_EQ(log->Queued()[0]->text, "-500 money");
    EXPECT_EQ(Rgba(log->Queued()[0]->color), Rgba({1, 0, 0, 1}));
    EXPECT_EQ(log->Queued()[1]->text, "250 money");
    EXPECT_EQ(Rgba(log->Queued()[1]->color), Rgba({0.8f, 1, 0.8f, 1}));
    EXPECT_EQ(log->Queued()[2]->text, "+25HP");
    EXPECT_EQ(log->Queued()[3]->text, "'Run' failed!");
    EXPECT_FALSE(log->Queued()[0]->gameObject()->activeSelf()) << "not shown yet";
}

// Lines registered together come one by one, StartedShowTime apart; with four allowed, the
// fourth pushes the oldest out in its frame, and each goes after its life time only once.
TEST_F(InGameLogTest, LinesComeOneByOneAndAtMostThreeStay) {
    for (const char* text : {"a", "b", "c", "d"}) log->RegisterNewMessage(MessageType::Item, text);
    Step(1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"a"});
    Step(24);
    EXPECT_EQ(Shown(), std::vector<std::string>{"a"}) << "0.48 s later";
    Step(2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b"}));
    Step(26);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b", "c"}));
    Step(26);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"b", "c", "d"})) << "the oldest went as the fourth came";
    EXPECT_GT(log->Shown()[0]->rectTransform()->anchoredPosition().y, log->Shown()[2]->rectTransform()->anchoredPosition().y)
        << "older lines above";
    Step(200);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(log->Queued().empty());
}

// While the start position is hidden, messages wait; shown again, they come in order.
TEST_F(InGameLogTest, AHiddenLogKeepsItsQueue) {
    start->gameObject()->SetActive(false);
    log->RegisterNewMessage(MessageType::Item, "a");
    log->RegisterNewMessage(MessageType::Item, "b");
    Step(100);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(log->Queued().size(), 2u);
    start->gameObject()->SetActive(true);
    Step(1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"a"});
    Step(30);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
