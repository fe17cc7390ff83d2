/*
 * Checks the debugging aids a camera mode offers on a rig built in code: a dummy at the target,
 * the profiler lines on screen and the live window of a configuration. Each test adds its mode
 * while the rig is inactive, wakes the rig, then steps frames. Results are read from the scene
 * objects or from the GUI calls recorded by the runtime.
 */
#include "camera/profiler.h"
#include "camera/simple_camera_modes.h"
#include "camera/simple_mode_configs.h"
#include "platform/gui.h"
#include "platform/input.h"
#include "tests/camera/camera_rig.h"
#include "tests/platform/math_near.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class CameraModeDebugTest : public camera_testing::CameraRigTest {
protected:
    void SetUp() override { Screen::SetSize(800, 600, 96); }

    camera_testing::PoseMode* Start() {
        camera_testing::PoseMode* mode = AddMode("PoseMode");
        mode->position = {0, 0, -7};
        Wake(mode);
        Step(1, 0.02);  // the first frame places the camera
        return mode;
    }
};

TEST_F(CameraModeDebugTest, TheTargetDummyFollowsTheSwitchAndShrinksNearTheCamera) {
    target->transform()->SetPosition({0, 0, 0});
    camera_testing::PoseMode* mode = Start();
    mode->CreateTargetDummy();
    GameObject* dummy = mode->TargetDummy();
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->name(), "TargetDummy");
    EXPECT_EQ(dummy->transform()->parent(), mode->transform());
    // The dummy starts hidden; the switch set below shows it in the next frame.
    EXPECT_FALSE(dummy->activeSelf());

    mode->ShowTargetDummy = true;
    Step(1, 0.02);
    EXPECT_TRUE(dummy->activeSelf());
    EXPECT_TRUE(Near(dummy->transform()->localScale(), Vector3::one * 0.1f));  // 7 of 70 units away
    EXPECT_TRUE(Near(dummy->transform()->position(), Vector3::zero));

    mode->position = {0, 0, -200};
    Step(2, 0.02);
    EXPECT_TRUE(Near(dummy->transform()->localScale(), Vector3::one));  // full size from 70 units on
    mode->ShowTargetDummy = false;
    Step(1, 0.02);
    EXPECT_FALSE(dummy->activeSelf());
}

TEST_F(CameraModeDebugTest, TheOverlayListsTheProfilerLinesAtTheTopRight) {
    Start();
    Profiler::Start("overlay");
    Profiler::Stop("overlay");
    const std::vector<std::string> lines = Profiler::GetResults();
    Step(1, 0.02);
    const auto& calls = runtime.System<GuiSystem>().recording();
    ASSERT_EQ(calls.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(calls[i].kind, GuiDrawCall::Label);
        // Only the text before the first space is compared, so the rest of a line may differ
        // between this snapshot and the one drawn a frame later.
        EXPECT_EQ(calls[i].text.substr(0, calls[i].text.find(' ')), lines[i].substr(0, lines[i].find(' ')));
        EXPECT_EQ(calls[i].rect.x, 500);
        // Rows start at 10, 30, 50 and so on; each is 30 high, so neighbouring rows overlap by 10.
        EXPECT_EQ(calls[i].rect.y, 10 + 20 * static_cast<float>(i));
        EXPECT_EQ(calls[i].rect.width, 500);
        EXPECT_EQ(calls[i].rect.height, 30);
    }
}

TEST_F(CameraModeDebugTest, F2OpensAndClosesTheConfigurationsLiveWindow) {
    // The live window looks for the data folder's configuration files.
    const TestDataFolder data;
    auto* mode = AddMode<EmptyCameraMode>("EmptyMode");
    mode->gameObject()->AddComponent<EmptyConfig>();
    Wake(mode);
    InputSystem& input = runtime.System<InputSystem>();
    const auto windows = [&] {
        int count = 0;
        for (const GuiDrawCall& call : runtime.System<GuiSystem>().recording()) {
            count += call.kind == GuiDrawCall::WindowFrame && call.text == "Live GUI";
        }
        return count;
    };
    for (const int expected : {0, 1, 0}) {
        // The first round presses nothing and finds no window. The second presses F2 to open it;
        // the third expects 0 but still presses, because EnableLiveGUI is true by then.
        if (expected != 0 || mode->EnableLiveGUI) {
            input.KeyEvent(KeyCode::F2, true);
            Step(1, 0.02);
            // The key goes up before the next frame, so the window has to keep its state without
            // it and the next round begins with a fresh press.
            input.KeyEvent(KeyCode::F2, false);
        }
        Step(1, 0.02);
        EXPECT_EQ(windows(), expected);
        EXPECT_EQ(mode->EnableLiveGUI, expected == 1);
    }
}

}  // namespace
