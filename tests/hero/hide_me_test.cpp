#include "hero/hide_me.h"
#include "hero/player_interactions_manager.h"
#include "platform/engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine;
using Game::Character::PlayerInteractionsManager;

namespace {

class HideMeTest : public engine::testing::EngineTest {
protected:
    HideMe* Hider(int models) {
        auto* hider = GameObject::Create("Hider")->AddComponent<HideMe>();
        for (int i = 0; i < models; ++i) hider->Models.emplace_back(GameObject::Create("Model"));
        return hider;
    }

    PlayerInteractionsManager* Interactions() {
        return GameObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
    }

    static void ExpectShown(const HideMe& hider, bool shown) {
        for (const Ref<GameObject>& model : hider.Models) {
            if (model) {
                EXPECT_EQ(model->activeSelf(), shown) << model->name();
            }
        }
    }
};

// Seated from the first frame, the models are gone on that frame; they come back when the hero
// is out and go again at the next seating.
TEST_F(HideMeTest, TheModelsFollowTheSeat) {
    PlayerInteractionsManager* interactions = Interactions();
    interactions->sitInVehicle = true;
    HideMe* hider = Hider(2);
    Step(1);
    EXPECT_TRUE(hider->isHiden);
    ExpectShown(*hider, false);
    interactions->sitInVehicle = false;
    Step(1);
    EXPECT_FALSE(hider->isHiden);
    ExpectShown(*hider, true);
    interactions->sitInVehicle = true;
    Step(1);
    EXPECT_TRUE(hider->isHiden);
    ExpectShown(*hider, false);
}

// The seated hero with nothing to switch: the state moves only with a model switched. Without
// a vehicle manager the hero is on foot and hidden models come back.
TEST_F(HideMeTest, EdgesOfTheSwitch) {
    struct Case {
        const char* name;
        bool withManager;
        bool startHidden;
        int models;
        int destroyed;
        bool expectHidden;
    };
    for (const Case& c : {Case{"no models", true, false, 0, 0, false}, Case{"every model destroyed", true, false, 1, 1, false},
                          Case{"one of two destroyed", true, false, 2, 1, true},
                          Case{"no manager, hidden before", false, true, 2, 0, false}}) {
        SCOPED_TRACE(c.name);
        PlayerInteractionsManager* interactions = c.withManager ? Interactions() : nullptr;
        HideMe* hider = Hider(c.models);
        if (c.startHidden) {
            for (const Ref<GameObject>& model : hider->Models) model->SetActive(false);
            hider->isHiden = true;
        }
        for (int i = 0; i < c.destroyed; ++i) Destroy(hider->Models[static_cast<std::size_t>(i)].Get());
        Step(1);
        if (interactions) interactions->sitInVehicle = true;
        Step(1);
        EXPECT_EQ(hider->isHiden, c.expectHidden);
        ExpectShown(*hider, !c.expectHidden);
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) Destroy(root);
        Step(1);
    }
}

}  // namespace
