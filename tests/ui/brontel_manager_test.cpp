#include "ui/brontel_manager.h"

#include "platform/engine_test_support.h"
#include "platform/prefs.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class BrontelManagerTest : public engine::testing::EngineTest {
protected:
    // A store of its own: the mark would carry over from an earlier test.
    BrontelManagerTest() { Prefs::SetStore(nullptr); }

    BrontelManager* Make(GameObject* panel) {
        auto* manager = GameObject::Create("Rating")->AddComponent<BrontelManager>();
        manager->rateGame = panel;
        return manager;
    }
    GameObject* Panel() {
        GameObject* panel = GameObject::Create("RatePanel");
        panel->SetActive(false);
        return panel;
    }
};

// The prompt is shown once in the game's life, and the stored mark says so.
TEST_F(BrontelManagerTest, ThePromptIsShownOnceAndRemembered) {
    GameObject* panel = Panel();
    BrontelManager* rating = Make(panel);
    ASSERT_EQ(BrontelManager::instance(), rating);
    rating->ShowRateGame();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Prefs::GetInt(BrontelManager::RatedKey), 1);
    panel->SetActive(false);
    rating->ShowRateGame();
    EXPECT_FALSE(panel->activeSelf()) << "asked already";
}

// Without a panel nothing is asked, so nothing is marked as asked.
TEST_F(BrontelManagerTest, WithoutAPanelNothingIsStored) {
    Make(nullptr)->ShowRateGame();
    EXPECT_FALSE(Prefs::HasKey(BrontelManager::RatedKey));
}

// The first manager to wake keeps the place.
TEST_F(BrontelManagerTest, TheFirstManagerWins) {
    BrontelManager* first = Make(Panel());
    Make(Panel());
    EXPECT_EQ(BrontelManager::instance(), first);
}

}  // namespace
