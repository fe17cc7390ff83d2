/*
 * Runs the scene-loading button against a small content folder written for each test. Load either
 * waits out Delay and hands over to an AsyncSceneLoader, or, with no loader set, loads the scene
 * by name and sets the menu state. The runtime only moves when a test steps it.
 */
#include "ui/load_scene_controller.h"
#include "ui/m_application.h"

#include "core/profile_fixture.h"

#include "platform/files.h"
#include "platform/temp_folder.h"

#include <memory>
#include <string>

using namespace engine;

namespace {

// Scenes "Level" (the button, with a loader beside it), "Menu" and "Game".
class LoadSceneControllerTest : public core_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Files::CreateDirectory(content / "scenes");
        Files::CreateDirectory(content / "settings");
        Files::WriteAllText(content / "settings/project.json", "{}");
        for (const char* name : {"Level", "Menu", "Game"}) {
            Files::WriteAllText(content / (std::string("scenes/") + name + ".json"), R"({"objects":[]})");
        }
        // The folder is filled first, because the runtime is pointed at it and the first scene is
        // loaded right after.
        runtime = std::make_unique<Runtime>(RuntimeOptions{content.path().string()});
        SceneManager::LoadScene("Level");
        Step();
        MApplication::SetMenuState(Constants::MenuState::None);
        auto* button = GameObject::Create("Button");
        controller = button->AddComponent<LoadSceneController>();
        loader = button->AddComponent<AsyncSceneLoader>();
    }
    void TearDown() override {
        // The runtime goes before the profile is torn down. The menu state is static and outlives
        // it, so it is reset by hand.
        runtime.reset();
        MApplication::SetMenuState(Constants::MenuState::None);
        ProfileTest::TearDown();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Frame(0.02);
    }
    std::string Active() { return SceneManager::GetActiveScene().name(); }

    TempFolder content;
    std::unique_ptr<Runtime> runtime;
    LoadSceneController* controller = nullptr;
    AsyncSceneLoader* loader = nullptr;
};

TEST_F(LoadSceneControllerTest, TheDelayRunsWhilePlayIsStoppedAndTheLoaderTakesOver) {
    controller->SceneToLoad = Constants::Scenes::Game;
    controller->Loader = loader;
    controller->Delay = 1;
    // With the time scale at 0 scaled time stands still, so the delay has to count real frame
    // time.
    Time::SetTimeScale(0);  // a level-end panel stops play

    controller->Load();
    Step(45);  // 0.9 s
    EXPECT_FALSE(loader->loading());
    // 55 frames of 0.02 s make 1.1 s, just past the delay of 1.
    Step(10);
    EXPECT_TRUE(loader->loading());
    // The loop has a limit of 200 frames, so a load that never ends fails the check below and does
    // not hang.
    for (int i = 0; i < 200 && Active() != "Game"; ++i) Step();
    EXPECT_EQ(Active(), "Game");
}

TEST_F(LoadSceneControllerTest, WithoutALoaderTheSceneLoadsByNameAndSetsTheMenuState) {
    struct Case {
        Constants::MenuState buttonState;
        Constants::MenuState expected;
    };
    const Case cases[] = {
        {Constants::MenuState::Levels, Constants::MenuState::Levels},
        {Constants::MenuState::None, Constants::MenuState::Levels},  // None leaves the state as it was
    };
    // The order of the cases matters: the second expects the Levels state that the first one left
    // behind.
    for (const Case& c : cases) {
        SceneManager::LoadScene("Level");
        Step();
        // Loading "Level" again replaces the scene, so each case needs a new button.
        auto* button = GameObject::Create("Button")->AddComponent<LoadSceneController>();
        button->SceneToLoad = Constants::Scenes::Menu;
        button->MenuState = c.buttonState;
        button->Load();
        Step(2);
        EXPECT_EQ(Active(), "Menu");
        EXPECT_EQ(MApplication::MenuState(), c.expected);
    }
}

}  // namespace
