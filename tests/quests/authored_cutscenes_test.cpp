// The level's authored dialog and cutscene content, played in small fixtures.
#include "camera/camera_manager.h"
#include "camera/simple_camera_modes.h"
#include "core/pool_manager.h"
#include "platform/engine_test_support.h"
#include "platform/temp_folder.h"
#include "quests/cutscene_animate_panel.h"
#include "quests/cutscene_camera_control.h"
#include "quests/cutscene_manager.h"
#include "quests/cutscene_panel.h"
#include "quests/cutscene_player_move_to_point.h"
#include "quests/dialog_manager.h"
#include "ui/menu_panel_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Game::DialogSystem::DialogManager;
using Game::GlobalComponent::PoolManager;

namespace {

class AuthoredContentTest : public engine::testing::EngineTest {
protected:
    // The interface's settings are stored in the test's own folder.
    const engine::TestDataFolder data;

    GameObject* Part(GameObject* root, const std::string& path) {
        Transform* found = root->transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    }
    // The game camera starting in an empty mode, and the pools.
    CameraManager* CameraRig() {
        GameObject* rig = GameObject::Create("GameCamera");
        rig->SetActive(false);
        auto* start = GameObject::Create("EmptyMode", rig->transform())->AddComponent<EmptyCameraMode>();
        GameObject* camera = GameObject::Create("Camera", rig->transform());
        camera->AddComponent<Camera>();
        auto* cameras = camera->AddComponent<CameraManager>();
        cameras->ActivateModeOnStart = start;
        cameras->CameraTarget = GameObject::Create("Hero")->transform();
        rig->SetActive(true);
        GameObject::Create("Pools")->AddComponent<PoolManager>();
        return cameras;
    }
};

// The quest's dialog in the level's interface: the game panel gives way to the dialog panel, the
// panel's button moves through the lines, and the game panel comes back.
TEST_F(AuthoredContentTest, TheInterfacesDialogPanelPlaysAQuestDialogThroughItsButton) {
    GameObject* ui = Instantiate(runtime.LoadTemplate("UI/GameUI"));
    ui->SetName("UI");
    Step();
    DialogManager& dialogs = DialogManager::Instance();
    GameObject* game = Part(ui, "Canvas/Game");
    GameObject* panel = Part(ui, "Canvas/Dialog/DialogPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(game->activeSelf());
    dialogs.StartDialog(std::string_view(
        R"({"DialogName":"q_intro_start","SaveDialog":false,"Replics":[{"Actor":"Mentor","Replica":"Welcome to the city."}]})"));
    Step();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(game->activeSelf());
    EXPECT_EQ(Part(ui, "Canvas/Dialog/DialogPanel/Actor")->GetComponent<Text>()->text, "Mentor");
    Button* button = panel->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();  // the whole line at once
    Step();
    EXPECT_EQ(Part(ui, "Canvas/Dialog/DialogPanel/Line")->GetComponent<Text>()->text, "Welcome to the city.");
    button->onClick.Invoke();  // closes it
    Step(2);
    EXPECT_FALSE(dialogs.IsPlaying());
    EXPECT_TRUE(game->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    ASSERT_NE(CutscenePanel::Instance(), nullptr);
    EXPECT_NE(CutscenePanel::Instance()->FadeImage.Get(), nullptr);
}

// Each cutscene's frames, by the kinds of their actions; the main actions and goals are set.
TEST_F(AuthoredContentTest, EveryCutsceneHoldsItsFrames) {
    struct Case {
        const char* path;
        std::vector<std::vector<std::string>> frames;
    };
    const Case cases[] = {
        {"Cutscenes/StationEnter", {{"CustscenCameraControl", "CutscenePlayerMoveToPoint"}, {"AnimatePanel"}}},
        {"Cutscenes/StationExit", {{"AnimatePanel", "CustscenCameraControl", "CutscenePlayerMoveToPoint"}}},
        {"Cutscenes/RaceEnter", {{"CustscenCameraControl", "AnimatePanel"}, {"CustscenCameraControl", "AnimatePanel"}}},
        {"Cutscenes/RaceExit", {{"AnimatePanel"}}},
    };
    for (const Case& c : cases) {
        GameObject* copy = Instantiate(runtime.LoadTemplate(c.path));
        auto* manager = copy->GetComponent<CutsceneManager>();
        ASSERT_NE(manager, nullptr) << c.path;
        ASSERT_EQ(manager->Scenes.size(), c.frames.size()) << c.path;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            const CutsceneManager::Frame& frame = manager->Scenes[f];
            ASSERT_EQ(frame.Scenes.size(), c.frames[f].size()) << c.path << " frame " << f;
            int mains = 0;
            for (std::size_t a = 0; a < frame.Scenes.size(); ++a) {
                Cutscene* action = frame.Scenes[a].Get();
                ASSERT_NE(action, nullptr) << c.path;
                EXPECT_EQ(action->type().name(), c.frames[f][a]) << c.path;
                mains += action->IsMainAction ? 1 : 0;
                if (auto* camera = dynamic_cast<CustscenCameraControl*>(action)) {
                    EXPECT_TRUE(camera->CameraMode && camera->CameraPosition) << c.path;
                }
                if (auto* walk = dynamic_cast<CutscenePlayerMoveToPoint*>(action)) {
                    EXPECT_TRUE(walk->EndPosition) << c.path;
                }
            }
            // A frame that ends on its main action has exactly one.
            if (frame.EndMainAction) {
                EXPECT_EQ(mains, 1) << c.path << " frame " << f;
            }
        }
    }
}

// The race's enter cutscene holds the camera over the grid for 3 s, fades to black and ends
// normally, back in the game's camera mode; the exit fades in and ends normally.
TEST_F(AuthoredContentTest, TheRaceCutscenesEndNormallyInTheirTime) {
    CameraManager* cameras = CameraRig();
    CameraMode* start = cameras->GetCurrentCameraMode();
    for (const char* path : {"Cutscenes/RaceEnter", "Cutscenes/RaceExit"}) {
        auto* manager = Instantiate(runtime.LoadTemplate(path))->GetComponent<CutsceneManager>();
        int done = 0, forced = 0;
        float elapsed = 0;
        manager->Init([&] { ++done; }, [&] { ++forced; });
        while (manager->Inited() && elapsed < 20) {
            Step();
            elapsed += 0.02f;
        }
        EXPECT_EQ(done, 1) << path;
        EXPECT_EQ(forced, 0) << path;
        EXPECT_EQ(cameras->GetCurrentCameraMode(), start) << path;
        if (std::string(path) == "Cutscenes/RaceEnter") {
            EXPECT_NEAR(elapsed, 3.5f, 0.1f);
        } else {
            EXPECT_NEAR(elapsed, 0.5f, 0.1f);
        }
    }
}

}  // namespace
