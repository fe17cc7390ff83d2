#include "quests/game_event_manager.h"

#include "platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace engine;
using namespace Game::GlobalComponent::Qwest;
using DethType = SuicideAchievment::DethType;

namespace {

struct Receiver final : BaseTask {
    std::vector<DethType> heard;
    std::function<void()> onEvent;
    void PlayerDeadEvent(DethType type) override {
        heard.push_back(type);
        if (onEvent) onEvent();
    }
};

class GameEventManagerTest : public engine::testing::EngineTest {};

TEST_F(GameEventManagerTest, WithoutAHubRaisingFailsLoudly) {
    try {
        GameEventManager::Instance();
        FAIL() << "no hub";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "GameEventManager is not initialized");
    }
    EXPECT_EQ(GameEventManager::TryInstance(), nullptr);
}

// Every receiver hears the cause, in order; one that drops itself and the next one from the list
// while it handles the event does not keep the next one from hearing it, and one added then
// hears only later events.
TEST_F(GameEventManagerTest, ADeathReachesEveryReceiverOfThePassItStarted) {
    auto* hub = GameObject::Create("Hub")->AddComponent<GameEventManager>();
    ASSERT_EQ(&GameEventManager::Instance(), hub);
    Receiver first, second, late;
    first.onEvent = [&] {
        hub->activeAchievements.clear();
        hub->activeAchievements.push_back(&late);
    };
    hub->activeAchievements = {&first, &second};
    hub->Event.PlayerDeadEvent(DethType::Drowing);
    EXPECT_EQ(first.heard, std::vector<DethType>{DethType::Drowing});
    EXPECT_EQ(second.heard, std::vector<DethType>{DethType::Drowing});
    EXPECT_TRUE(late.heard.empty());
    first.onEvent = nullptr;
    hub->Event.PlayerDeadEvent(DethType::Shooting);
    EXPECT_EQ(late.heard, std::vector<DethType>{DethType::Shooting});
    EXPECT_EQ(first.heard.size(), 1u);
}

}  // namespace
