// The "Game" scene's camera rig: one mode at a time, switches that end, and the debug and
// first-person modes steered by keys and mouse.
#include "camera/camera_manager.h"
#include "input/cursor_locking.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render.h"

#include <gtest/gtest.h>

#include <array>

using namespace engine;

namespace {

constexpr std::array<::Type, 2> kModes = {::Type::Debug, ::Type::FPS};

class GameCamera : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.LoadScene("Game", LoadSceneMode::Single);
        runtime.Frame(0.02);  // loads the scene at its end
        runtime.Frame(0.02);
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "Game");
        manager = CameraManager::Instance();
        ASSERT_NE(manager, nullptr);
        camera = manager->ViewCamera->transform();
    }

    void TearDown() override { CursorLocking::IsLocked = false; }

    int ActiveModes() const {
        int active = 0;
        for (::Type kind : kModes) active += manager->GetCameraModeByType(kind)->gameObject()->activeSelf() ? 1 : 0;
        return active;
    }

    // Steps frames until the switch blend ends; the number of frames it took.
    int FramesToEndSwitch(int limit) {
        int frames = 0;
        while (manager->transitioning() && frames < limit) {
            runtime.Frame(0.02);
            ++frames;
        }
        return frames;
    }

    // Tab locks the cursor; the locker reads the lock in the frame after.
    void LockCursor() {
        keys.KeyEvent(KeyCode::Tab, true);
        runtime.Frame(0.02);
        keys.KeyEvent(KeyCode::Tab, false);
        runtime.Frame(0.02);
        ASSERT_TRUE(CursorLocking::IsLocked);
    }

    float Yaw() const { return camera->rotation().eulerAngles().y; }

    LogCapture log;
    Runtime runtime;
    InputSystem& keys = runtime.System<InputSystem>();
    CameraManager* manager = nullptr;
    Transform* camera = nullptr;
};

// A rig without a target or an input preset would warn or report an error on waking.
TEST_F(GameCamera, StartsInTheDebugModeLookingAtTheCameraTarget) {
    for (const LogEntry& entry : log.entries()) {
        EXPECT_TRUE(entry.type == LogType::Log) << entry.message;
    }
    ASSERT_NE(manager->GetCurrentCameraMode(), nullptr);
    EXPECT_EQ(manager->GetCurrentCameraMode()->Type(), ::Type::Debug);
    EXPECT_EQ(ActiveModes(), 1);
    EXPECT_EQ(Camera::main(), manager->ViewCamera.Get());
    const Vector3 toTarget = (GameObject::Find("CameraTarget")->transform()->position() - camera->position()).normalized();
    EXPECT_GT(Vector3::Dot(camera->forward(), toTarget), 0.9999f);
}

TEST_F(GameCamera, SwitchesToFirstPersonAndBackWithEachSwitchEnding) {
    int finishes = 0;
    manager->RegisterTransitionCallback([&] { ++finishes; });
    const Vector3 debugPosition = camera->position();
    const int limit = static_cast<int>(manager->NormalTransitionTimeMax / 0.02f) + 20;

    for (::Type kind : {::Type::FPS, ::Type::Debug}) {
        SCOPED_TRACE(ToString(kind));
        manager->SetMode(kind);
        EXPECT_EQ(manager->GetCurrentCameraMode()->Type(), kind);
        EXPECT_EQ(ActiveModes(), 1);
        EXPECT_TRUE(manager->transitioning());
        runtime.Frame(0.02);
        EXPECT_TRUE(manager->transitioning());  // glides, not a cut
        EXPECT_LT(FramesToEndSwitch(limit), limit);
        EXPECT_FALSE(manager->transitioning());
    }
    EXPECT_EQ(finishes, 2);
    EXPECT_GT(Vector3::Distance(camera->position(), debugPosition), 1.0f);  // the debug mode flies on from the eye
}

TEST_F(GameCamera, DebugModeFliesByKeysAndTurnsByTheLockedMouse) {
    const Vector3 start = camera->position();
    const Vector3 forward = camera->forward();
    keys.KeyEvent(KeyCode::W, true);
    for (int i = 0; i < 10; ++i) runtime.Frame(0.02);
    keys.KeyEvent(KeyCode::W, false);
    const Vector3 moved = camera->position() - start;
    EXPECT_GT(moved.magnitude(), 0.5f);
    EXPECT_GT(Vector3::Dot(moved.normalized(), forward), 0.9999f);

    // The mouse turns the view only while the cursor is locked.
    const float yaw = Yaw();
    keys.MouseMoveEvent({400, 300});
    runtime.Frame(0.02);
    keys.MouseMoveEvent({500, 300});
    runtime.Frame(0.02);
    EXPECT_FLOAT_EQ(Yaw(), yaw);
    LockCursor();
    const float lockedYaw = Yaw();
    keys.MouseMoveEvent({600, 300});
    runtime.Frame(0.02);
    EXPECT_GT(std::abs(Mathf::DeltaAngle(lockedYaw, Yaw())), 1.0f);
}

TEST_F(GameCamera, FirstPersonTurnsByTheLockedMouse) {
    manager->SetMode(::Type::FPS);
    FramesToEndSwitch(100);
    LockCursor();
    const float yaw = Yaw();
    keys.MouseMoveEvent({400, 300});
    runtime.Frame(0.02);
    keys.MouseMoveEvent({500, 300});
    runtime.Frame(0.02);
    EXPECT_GT(std::abs(Mathf::DeltaAngle(yaw, Yaw())), 1.0f);
}

}  // namespace
