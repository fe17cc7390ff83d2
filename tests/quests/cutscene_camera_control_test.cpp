/*
 * Plays cutscenes built from camera actions through a CutsceneManager and checks which camera mode
 * is current and where the view camera stands. The fixture sets up a camera rig whose start mode
 * counts its activations, a pool manager and an inactive look-at mode for the actions to use. Each
 * test queues frames, starts them with Init, then ends them through their main actions or stops
 * them all at once. The activation count shows whether the game's mode came back between two
 * frames, which the current mode alone could not tell afterwards.
 */
#include "quests/cutscene_camera_control.h"

#include "camera/camera_manager.h"
#include "camera/look_at_camera_mode.h"
#include "camera/look_at_config.h"
#include "core/pool_manager.h"
#include "platform/engine_test_support.h"
#include "quests/cutscene_manager.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

using namespace engine;
using Game::GlobalComponent::PoolManager;

namespace {

// The game's own mode, counting its activations.
class StartMode : public CameraMode {
public:
    static void Describe(TypeBuilder<StartMode>&) {}
    ::Type Type() const override { return ::Type::ThirdPerson; }
    void OnActivate() override { ++activations; }
    int activations = 0;
};
ENGINE_TYPE(StartMode, CameraMode)

class MainAction : public Cutscene {
public:
    static void Describe(TypeBuilder<MainAction>&) {}
};
ENGINE_TYPE(MainAction, Cutscene)

class CutsceneCameraTest : public engine::testing::EngineTest {
protected:
    // The camera manager keeps its settings in the data folder.
    const engine::TestDataFolder data;

    CutsceneCameraTest() {
        GameObject* rig = GameObject::Create("Rig");
        // The rig stays inactive while it is put together, so the camera manager has its start
        // mode assigned before it becomes active.
        rig->SetActive(false);
        start = GameObject::Create("ThirdPersonMode", rig->transform())->AddComponent<StartMode>();
        GameObject* camera = GameObject::Create("Camera", rig->transform());
        camera->AddComponent<Camera>();
        cameras = camera->AddComponent<CameraManager>();
        cameras->ActivateModeOnStart = start;
        rig->SetActive(true);
        GameObject::Create("Pools")->AddComponent<PoolManager>();
        lookAt = GameObject::Create("LookAtMode");
        // Kept inactive, since it only supplies the mode and settings for the camera actions; the
        // tests recognise the mode in use by its Type, not by this pointer.
        lookAt->SetActive(false);
        lookAt->AddComponent<LookAtCameraMode>();
        lookAt->AddComponent<LookAtConfig>();
        manager = GameObject::Create("Race enter")->AddComponent<CutsceneManager>();
    }

    // A frame of a camera action at `viewpoint` that ends with its main action.
    CustscenCameraControl* AddCameraFrame(Vector3 viewpoint, MainAction*& main) {
        auto* action = GameObject::Create("Camera action")->AddComponent<CustscenCameraControl>();
        action->CameraMode = lookAt->GetComponent<LookAtCameraMode>();
        action->CameraPosition = GameObject::Create("Viewpoint")->transform();
        action->CameraPosition->SetPosition(viewpoint);
        main = GameObject::Create("Main")->AddComponent<MainAction>();
        main->IsMainAction = true;
        CutsceneManager::Frame frame;
        frame.Scenes = {Ref<Cutscene>(action), Ref<Cutscene>(main)};
        // The camera action has no end of its own here, so the frame relies on this flag to finish
        // as soon as the main action does.
        frame.EndMainAction = true;
        manager->Scenes.push_back(std::move(frame));
        return action;
    }
    // Reads the camera that renders the view, so a check covers what the mode really did to it.
    Vector3 cameraPosition() const { return cameras->ViewCamera->transform()->position(); }

    StartMode* start;
    CameraManager* cameras;
    GameObject* lookAt;
    CutsceneManager* manager;
};

// Two frames in a row with camera actions keep the cutscene's mode between them; the camera goes
// back to the game's mode after the last one, whose action has no next frame to look at.
TEST_F(CutsceneCameraTest, ConsecutiveCameraFramesKeepTheModeAndTheLastOneSwitchesBack) {
    MainAction* first = nullptr;
    MainAction* second = nullptr;
    AddCameraFrame({10, 5, 0}, first);
    AddCameraFrame({-10, 8, 3}, second);
    // One step lets the start mode activate, which sets the count of 1 that the later checks build
    // on.
    Step();
    ASSERT_EQ(start->activations, 1);
    int done = 0;
    manager->Init([&] { ++done; }, [] {});
    CameraMode* cutsceneMode = cameras->GetCurrentCameraMode();
    ASSERT_NE(cutsceneMode, start);
    EXPECT_EQ(cutsceneMode->Type(), ::Type::LookAt);
    Step(10);
    EXPECT_EQ(cameraPosition(), Vector3(10, 5, 0));  // pinned through the switch blend

    // Ending the main action moves the manager to frame 1 within the same call, so the checks
    // below need no step.
    first->EndScene(true);
    EXPECT_EQ(manager->CurrentIndex(), 1);
    // A count of 2 here would mean the game's mode had flashed up between the two frames.
    EXPECT_EQ(start->activations, 1);
    EXPECT_EQ(cameras->GetCurrentCameraMode()->Type(), ::Type::LookAt);
    Step(10);
    EXPECT_EQ(cameraPosition(), Vector3(-10, 8, 3));

    second->EndScene(true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cameras->GetCurrentCameraMode(), start);
    EXPECT_EQ(start->activations, 2);
    EXPECT_FALSE(cutsceneMode->gameObject()->activeSelf());  // back in its pool
}

TEST_F(CutsceneCameraTest, AnEarlyStopSwitchesTheCameraBack) {
    MainAction* main = nullptr;
    AddCameraFrame({0, 3, 0}, main);
    // The second frame is still waiting when the stop comes, so the stop must not move on to it.
    // Its main action overwrites the first pointer, which is harmless because neither is ended by
    // hand.
    AddCameraFrame({0, 4, 0}, main);
    manager->Init([] {}, [] {});
    manager->StopAllFrame();
    EXPECT_EQ(cameras->GetCurrentCameraMode(), start);
}

}  // namespace
