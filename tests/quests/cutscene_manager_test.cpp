#include "quests/cutscene_manager.h"

#include "hero/player_die_manager.h"
#include "platform/engine_test_support.h"
#include "quests/cutscene_animate_panel.h"
#include "quests/cutscene_panel.h"
#include "ui/menu_panel_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace engine;
using Game::Character::CharacterController::PlayerDieManager;

namespace {

// An action that plays until the test ends it.
class HeldAction : public Cutscene {
public:
    static void Describe(TypeBuilder<HeldAction>&) {}
    void StartScene() override {
        Cutscene::StartScene();
        ++starts;
    }
    int starts = 0;
    int stops = 0;

protected:
    void Stopped() override { ++stops; }
};
ENGINE_TYPE(HeldAction, Cutscene)

// The level's panels with the cutscene panel, and one cutscene manager.
class CutsceneTest : public engine::testing::EngineTest {
protected:
    CutsceneTest() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->SetActive(false);
        gamePanel = GameObject::Create("Game", canvas->transform())->AddComponent<Animator>();
        GameObject* cutsceneObject = GameObject::Create("Cutscene", canvas->transform());
        cutsceneAnimator = cutsceneObject->AddComponent<Animator>();
        fade = GameObject::Create("Fade", cutsceneObject->transform())->AddComponent<Image>();
        cutsceneObject->SetActive(false);
        menu = canvas->AddComponent<MenuPanelManager>();
        panel = canvas->AddComponent<CutscenePanel>();
        panel->CutsceneAnimator = cutsceneAnimator;
        panel->mainAnimator = gamePanel;
        panel->MenuManager = menu;
        panel->FadeImage = fade;
        canvas->SetActive(true);
        menu->OpenPanel(gamePanel);
        manager = GameObject::Create("Station enter")->AddComponent<CutsceneManager>();
    }

    HeldAction* Action(bool main = false) {
        auto* action = GameObject::Create("Action")->AddComponent<HeldAction>();
        action->IsMainAction = main;
        return action;
    }
    void AddFrame(std::vector<Cutscene*> actions, float time = 10, bool endMain = false) {
        CutsceneManager::Frame frame;
        for (Cutscene* a : actions) frame.Scenes.emplace_back(a);
        frame.Time = time;
        frame.EndMainAction = endMain;
        manager->Scenes.push_back(std::move(frame));
    }
    void Play() {
        manager->Init([this] { ++done; }, [this] { ++forced; });
    }
    bool PanelOpen() const { return menu->GetCurrentPanel() == cutsceneAnimator; }

    Animator* gamePanel;
    Animator* cutsceneAnimator;
    Image* fade;
    MenuPanelManager* menu;
    CutscenePanel* panel;
    CutsceneManager* manager;
    int done = 0;
    int forced = 0;
};

TEST_F(CutsceneTest, FramesPlayInTurnAndTheLastOneEndingCallsBackOnce) {
    HeldAction* a = Action();
    HeldAction* b = Action();
    HeldAction* c = Action();
    AddFrame({a, b});
    AddFrame({c});
    Play();
    EXPECT_TRUE(manager->Inited());
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(manager->CurrentIndex(), 0);
    a->EndScene(true);
    EXPECT_EQ(manager->CurrentIndex(), 0);  // b still plays
    EXPECT_EQ(c->starts, 0);
    b->EndScene(true);
    EXPECT_EQ(manager->CurrentIndex(), 1);
    EXPECT_EQ(c->starts, 1);
    c->EndScene(true);
    EXPECT_FALSE(manager->Inited());
    EXPECT_EQ(manager->CurrentIndex(), 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(forced, 0);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(menu->GetCurrentPanel(), gamePanel);
    Step(600);  // no time-out after the end
    EXPECT_EQ(forced, 0);
}

TEST_F(CutsceneTest, AFrameThatEndsOnItsMainActionEndsTheOthersWithoutACheck) {
    HeldAction* walk = Action(true);
    HeldAction* camera = Action();
    HeldAction* next = Action();
    AddFrame({walk, camera}, 10, true);
    AddFrame({next});
    Play();
    walk->EndScene(true);
    EXPECT_FALSE(camera->IsPlaying);
    EXPECT_EQ(camera->stops, 1);
    EXPECT_EQ(manager->CurrentIndex(), 1);
    EXPECT_TRUE(next->IsPlaying);  // the other's end did not end the next frame too
    EXPECT_TRUE(manager->Inited());
}

// The frame's time runs in game time at any frame rate; then the whole cutscene stops through
// the forced callback, never the normal one, and every action is ended.
TEST_F(CutsceneTest, AFrameThatOutlastsItsTimeStopsTheCutsceneWithTheForcedCallback) {
    for (const double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        done = forced = 0;
        manager->Scenes.clear();
        HeldAction* held = Action();
        AddFrame({held}, 1);
        Play();
        Step(static_cast<int>(0.95 / dt), dt);
        EXPECT_TRUE(manager->Inited()) << dt;
        Step(static_cast<int>(0.1 / dt) + 1, dt);
        EXPECT_FALSE(manager->Inited()) << dt;
        EXPECT_EQ(forced, 1) << dt;
        EXPECT_EQ(done, 0) << dt;
        EXPECT_FALSE(held->IsPlaying);
        EXPECT_FALSE(PanelOpen());
    }
}

// The hero's death cuts a playing cutscene short once; after the cutscenes have ended, deaths
// reach none of them.
TEST_F(CutsceneTest, TheHerosDeathForcesTheEndOnlyWhilePlaying) {
    auto* deaths = GameObject::Create("UI")->AddComponent<PlayerDieManager>();
    HeldAction* held = Action();
    AddFrame({held});
    Play();
    deaths->PlayerDiedEvent.Raise(0);
    EXPECT_EQ(forced, 1);
    EXPECT_FALSE(manager->Inited());
    EXPECT_FALSE(held->IsPlaying);

    Play();
    held->EndScene(true);
    Play();
    held->EndScene(true);
    EXPECT_EQ(done, 2);
    menu->OpenPanel(gamePanel);
    deaths->PlayerDiedEvent.Raise(0);
    EXPECT_EQ(forced, 1);
    EXPECT_EQ(menu->GetCurrentPanel(), gamePanel);
    EXPECT_TRUE(deaths->PlayerDiedEvent.empty());
}

TEST_F(CutsceneTest, BothCallbacksAreNeededAndAnEmptyCutsceneEndsAtOnce) {
    EXPECT_THROW(manager->Init([] {}, nullptr), std::invalid_argument);
    EXPECT_THROW(manager->Init(nullptr, [] {}), std::invalid_argument);
    EXPECT_FALSE(manager->Inited());
    Play();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(PanelOpen());
}

// A callback may start the same cutscene again: the new run is not undone by the old one's end.
TEST_F(CutsceneTest, ACallbackThatRestartsTheCutscenePlaysItAfresh) {
    HeldAction* held = Action();
    AddFrame({held});
    int restarts = 0;
    manager->Init([&] { if (++restarts == 1) Play(); }, [] {});
    held->EndScene(true);
    EXPECT_TRUE(manager->Inited());
    EXPECT_TRUE(held->IsPlaying);
    EXPECT_TRUE(PanelOpen());
    held->EndScene(true);
    EXPECT_EQ(done, 1);
}

// A fade blends toward its end colour and ends by itself after its time-out; the step that ends
// it blends once more, and an early stop clears the image.
TEST_F(CutsceneTest, AFadeBlendsTheImageAndEndsAfterItsTimeOut) {
    auto* toBlack = GameObject::Create("Fade")->AddComponent<AnimatePanel>();
    toBlack->StartColor = Color(0, 0, 0, 0);
    toBlack->EndColor = Color(0, 0, 0, 1);
    toBlack->TimeOut = 0.5f;
    toBlack->Speed = 40;
    HeldAction* held = Action();
    AddFrame({toBlack, held});
    Play();
    Step(10);
    const float early = fade->color.a;
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.9f);
    Step(14);
    EXPECT_TRUE(toBlack->IsPlaying);
    Step(2);
    EXPECT_FALSE(toBlack->IsPlaying);
    EXPECT_GT(fade->color.a, 0.99f);
    EXPECT_TRUE(manager->Inited());  // the held action keeps the frame
    Step(5);
    EXPECT_GT(fade->color.a, 0.99f);  // it holds the colour it ended on
    manager->StopAllFrame();
    EXPECT_EQ(forced, 1);

    Play();
    Step(5);
    manager->StopAllFrame();
    EXPECT_EQ(fade->color.a, 0.0f);
}

}  // namespace
