// The level interface's settings panel as the template builds it: F1 shows and hides it, and the
// mouse works its preset buttons and its two sliders.
#include "input/desktop_controls.h"
#include "tests/core/quality_fixture.h"
#include "ui/quality_button.h"

#include "platform/input.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// On the 1920 x 1080 reference screen, one canvas unit a pixel; the panel stands in the middle.
constexpr Vector2 kMidPreset{860, 650};
// Heights of the two slider rows, in pixels from the bottom of the screen.
constexpr float kFarClipRow = 510, kTrafficRow = 380;
// The track spans x from 610 to 1310, with its middle at 960, the middle of the screen.
constexpr float kSliderLeft = 610, kSliderWidth = 700;

// Input enters as device events, so a test passes through the desktop controls, the canvas and the
// template's own wiring instead of calling the controls directly.
class SettingsPanelTest : public core_testing::QualityTest {
protected:
    void SetUp() override {
        QualityTest::SetUp();
        // The click coordinates hold for this size only, so it is set before the interface is
        // built.
        Screen::SetSize(1920, 1080, 100);
        Application::SetMobilePlatform(false);
        GameObject::Create("CameraInput")->AddComponent<DesktopControls>();
        MakeCamera();
        traffic = MakeTraffic();
        MakeManager();
        ui = Instantiate(runtime.LoadTemplate("UI/GameUI"));
        ui->SetName("UI");
        settings = Part("SettingsPanel");
        waiting = Part("WaitingPanel");
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(waiting, nullptr);
        // The scene start applies the stored settings behind the waiting panel.
        Step(1);
        EXPECT_TRUE(waiting->activeSelf());
        // The waiting panel is left to run out, so each test starts with it closed and can
        // recognise a new opening.
        Step(WaitingPanelController::ShownFrames);
        EXPECT_FALSE(waiting->activeSelf());
    }
    // Down and up each last two frames. Without the release, a second call would look like one
    // long press and not toggle the panel.
    void PressF1() {
        devices.KeyEvent(KeyCode::F1, true);
        Step(2);
        devices.KeyEvent(KeyCode::F1, false);
        Step(2);
    }
    // Move, press and release each get a frame of their own, so the interface sees the pointer
    // arrive before the button goes down and sees it go down before it comes up.
    void Click(Vector2 at) {
        devices.MouseMoveEvent(at);
        Step();
        devices.MouseButtonEvent(0, true);
        Step();
        devices.MouseButtonEvent(0, false);
        Step();
    }
    // Hidden objects too.
    GameObject* Part(const char* path) const {
        // The path is relative to "Canvas/Game/". A missing part gives null, which SetUp checks
        // for both panels.
        const Transform* found = ui->transform()->Find(std::string("Canvas/Game/") + path);
        return found ? found->gameObject() : nullptr;
    }
    // A share of 0.5 gives 610 + 700 * 0.5 = 960.
    static float SliderAt(float share) { return kSliderLeft + kSliderWidth * share; }

    InputSystem& devices = runtime.System<InputSystem>();
    Game::Traffic::TrafficManager* traffic = nullptr;
    GameObject* ui = nullptr;
    GameObject* settings = nullptr;
    GameObject* waiting = nullptr;
};

TEST_F(SettingsPanelTest, F1ShowsThePanelAndHidesItAgain) {
    EXPECT_FALSE(settings->activeSelf());
    PressF1();
    EXPECT_TRUE(settings->activeSelf());
    PressF1();
    EXPECT_FALSE(settings->activeSelf());
}

TEST_F(SettingsPanelTest, APresetClickStoresLevelSixBehindTheWaitingPanel) {
    // Level 8 and distance 500 differ from the 6 and 300 expected later, so the checks cannot pass
    // without the click.
    QualityManager::SetQuality(8, 500, false, false);
    PressF1();
    Click(kMidPreset);
    EXPECT_TRUE(waiting->activeSelf());
    EXPECT_EQ(QualityManager::QualityLevel(), 6);
    EXPECT_EQ(QualityManager::FarClipPlane(), 300);
    EXPECT_EQ(traffic->MaxCountVehicles, 3);
    const auto* low = Part("SettingsPanel/PresetLow")->GetComponent<QualityButton>();
    const auto* mid = Part("SettingsPanel/PresetMid")->GetComponent<QualityButton>();
    EXPECT_TRUE(low->OnStateObject->activeSelf()) << "every preset reads Low";
    EXPECT_FALSE(mid->OnStateObject->activeSelf());
    // The camera is checked after the panel has closed, because the stored distance is applied
    // behind it. Twelve frames must stay enough to outlast the panel.
    Step(12);
    EXPECT_FALSE(waiting->activeSelf());
    EXPECT_FLOAT_EQ(camera->farClipPlane, 300.0f);
}

TEST_F(SettingsPanelTest, TheSlidersSetTheViewDistanceNowAndBothTrafficCaps) {
    PressF1();
    // Half of the range from 150 to 650 is 400, and the camera must have it without any waiting
    // panel.
    Click({SliderAt(0.5f), kFarClipRow});
    EXPECT_EQ(QualityManager::FarClipPlane(), 400);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 400.0f);

    // The clicks land at x 1303 and 617, just inside both ends, and must still reach the full caps
    // of 10 and 3.
    Click({SliderAt(0.99f), kTrafficRow});
    EXPECT_EQ(traffic->MaxCountVehicles, 10);
    EXPECT_EQ(traffic->MaxCountPedestrians, 10);
    Click({SliderAt(0.01f), kTrafficRow});
    EXPECT_EQ(traffic->MaxCountVehicles, 3);
    EXPECT_EQ(QualityManager::CountPedestrians(), 3);
}

}  // namespace
