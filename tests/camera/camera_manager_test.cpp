#include "camera/camera_manager.h"

#include "input/third_person_input.h"
#include "platform/input.h"
#include "tests/camera/camera_rig.h"
#include "tests/platform/math_near.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;
using camera_testing::PoseMode;

namespace {

class CameraManagerTest : public camera_testing::CameraRigTest {
protected:
    // Waking registers the modes by kind, and a kind can be registered only once, so the second
    // mode needs its own kind before Wake is called.
    void SetUp() override {
        first = AddMode("ThirdPersonMode");
        second = AddMode("VehicleMode");
        second->kind = ::Type::ThirdPersonVehicle;
        second->position = {10, 0, 0};
        Wake(first);
    }

    // Frames after a switch until the blend ends; -1 when it does not within `limit`.
    int FramesToFinish(double dt, int limit = 200) {
        int finishes = 0;
        const EventToken token = manager->RegisterTransitionCallback([&] { ++finishes; });
        int finishedAt = -1;
        for (int frame = 1; frame <= limit && finishedAt < 0; ++frame) {
            Step(1, dt);
            if (finishes > 0) finishedAt = frame;
        }
        // Five more frames after the end would reveal a callback that fires again. The count must
        // be exactly one.
        Step(5, dt);
        EXPECT_EQ(finishes, 1);
        // The callback refers to a local variable, so it has to be removed before this function
        // returns.
        manager->UnregisterTransitionCallback(token);
        return finishedAt;
    }

    PoseMode* first = nullptr;
    PoseMode* second = nullptr;
    LogCapture log;
};

TEST_F(CameraManagerTest, WakeRegistersTheModesAndStartsTheStartModeWithoutABlend) {
    EXPECT_EQ(manager->GetCurrentCameraMode(), first);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(manager->GetCameraModeByType(::Type::ThirdPersonVehicle), second);
    EXPECT_EQ(manager->ViewCamera.Get(), lens);
    EXPECT_EQ(first->Target.Get(), target->transform());
    Step();
    EXPECT_FALSE(manager->transitioning());
    EXPECT_TRUE(Near(cameraObject->transform()->position(), Vector3::zero));
}

// The counts of 1 come from the start in SetUp. The fast flag passed along must be ignored as
// well, because there is no blend for it to speed up.
TEST_F(CameraManagerTest, SettingTheCurrentModeAgainDoesNothing) {
    EXPECT_EQ(manager->SetMode(first, true), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->activations, 1);
    EXPECT_EQ(first->resets, 1);
    EXPECT_FALSE(manager->transitioning());
    EXPECT_FALSE(manager->FastTranslation);
}

TEST_F(CameraManagerTest, ASwitchCallsTheModesInOrderAndStartsABlend) {
    Step();
    manager->SetMode(::Type::ThirdPersonVehicle, false);
    EXPECT_EQ(first->deactivations, 1);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(second->inits, 1);
    EXPECT_EQ(second->activations, 1);
    EXPECT_EQ(second->resets, 1);
    EXPECT_TRUE(manager->transitioning());
    Step();
    const float x = cameraObject->transform()->position().x;
    // After a single frame the camera has left 0 but not reached 10, so it neither waits nor
    // jumps.
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 10.0f);
}

TEST_F(CameraManagerTest, ATenUnitSwitchEndsWhenTheSmoothingHasRunOut) {
    struct Case {
        double dt;
        bool fast;
        int frames;
    };
    // The smoothing time falls to 0 over 1 s (fast 0.5 s); the pose lands a frame or two before.
    const Case cases[] = {{0.02, false, 47}, {1.0 / 60.0, false, 56}};
    for (const auto& c : cases) {
        manager->SetMode(first);
        // Sixty frames are more than either blend takes, so the camera is at rest on the first
        // mode before the measured switch begins.
        Step(60, c.dt);
        manager->SetMode(second, c.fast);
        EXPECT_EQ(FramesToFinish(c.dt), c.frames) << c.dt;
        EXPECT_EQ(cameraObject->transform()->position(), second->position);
    }
}

// The new blend must begin where the camera is, not at the pose of the mode being left, or the
// camera would jump. It also gets a full run of its own, which is why more than 40 frames are
// still needed.
TEST_F(CameraManagerTest, ASwitchDuringABlendStartsFromTheBlendedPose) {
    Step();
    manager->SetMode(second);
    Step(10);
    const Vector3 blended = cameraObject->transform()->position();
    manager->SetMode(first);
    Step();
    EXPECT_LT(Vector3::Distance(cameraObject->transform()->position(), blended), 1.0f);
    EXPECT_GT(FramesToFinish(0.02), 40);
}

TEST_F(CameraManagerTest, WhilePausedTheModeIsNotPlacedAndTheBlendHolds) {
    Step();
    manager->SetMode(second);
    Step(5);
    const Vector3 held = cameraObject->transform()->position();
    // The count is compared with its value at the pause, because the mode was already placed
    // during the five frames before it.
    const int placed = second->postUpdates;
    Time::SetTimeScale(0);
    Step(5);
    EXPECT_EQ(second->postUpdates, placed);
    EXPECT_EQ(cameraObject->transform()->position(), held);
    Time::SetTimeScale(1);
}

// Comparisons with NaN are false, so a test for being close enough to the target would never
// succeed and the blend would go on forever. It has to end in the first frame instead. Once the
// mode gives 60 again, the lens must show 60, so no NaN may stay in the blend's state.
TEST_F(CameraManagerTest, ABlendThatTurnsNaNEndsAtTheModesPose) {
    Step();
    second->fov = std::numeric_limits<float>::quiet_NaN();
    manager->SetMode(second);
    int finishes = 0;
    manager->RegisterTransitionCallback([&] { ++finishes; });
    Step();
    EXPECT_EQ(finishes, 1);
    second->fov = 60;
    Step();
    EXPECT_FALSE(manager->transitioning());
    EXPECT_EQ(cameraObject->transform()->position(), second->position);
    EXPECT_EQ(lens->fieldOfView, 60.0f);
}

TEST_F(CameraManagerTest, NoModeFreezesTheCamera) {
    Step();
    // The cast selects the overload that takes a mode. With no mode set, nothing moves the camera,
    // so the position written by hand below survives the frames.
    manager->SetMode(static_cast<CameraMode*>(nullptr));
    cameraObject->transform()->SetPosition({3, 3, 3});
    Step(3);
    EXPECT_EQ(cameraObject->transform()->position(), Vector3(3, 3, 3));
    EXPECT_EQ(first->postUpdates, 1);
    // Leaves the state without a mode by going back to the one the rig started with.
    manager->ResetCameraMode();
    EXPECT_EQ(manager->GetCurrentCameraMode(), first);
}

TEST_F(CameraManagerTest, AMissingKindFailsWithItsName) {
    try {
        manager->SetMode(::Type::Shop);
        FAIL();
    } catch (const std::out_of_range& error) {
        // The message is compared letter for letter, so a change to the manager's text must be
        // made here too.
        EXPECT_STREQ(error.what(), "Camera Manager not contains moode for 'Shop' mode type.");
    }
    EXPECT_EQ(manager->GetCurrentCameraMode(), first);
    // The new mode keeps its default kind, which the first mode already holds, so registering it
    // is refused.
    EXPECT_THROW(manager->RegisterMode(AddMode("Another")), std::logic_error);
}

// A new target must reach the running mode at once, without a switch or a frame in between.
TEST_F(CameraManagerTest, TargetAndStatusReachTheModeAndTheCamera) {
    GameObject* car = GameObject::Create("Car");
    manager->SetCameraTarget(car->transform());
    EXPECT_EQ(first->Target.Get(), car->transform());
    manager->SetCameraStatus(false);
    EXPECT_FALSE(cameraObject->activeSelf());
}

// The camera stands at the origin and looks along z. A point exactly on the near plane counts as
// inside, while one behind the camera or at 1001, past the far plane, does not.
TEST_F(CameraManagerTest, FrustumPointTest) {
    Step();
    EXPECT_TRUE(manager->IsInCameraFrustrum({0, 0, 10}));
    EXPECT_TRUE(manager->IsInCameraFrustrum({0, 0, lens->nearClipPlane}));
    EXPECT_FALSE(manager->IsInCameraFrustrum({0, 0, -1}));
    EXPECT_FALSE(manager->IsInCameraFrustrum({0, 0, 1001}));
}

// Has no SetUp of its own, so the test decides what is in place before the rig wakes.
class CameraManagerWakeTest : public camera_testing::CameraRigTest {};

TEST_F(CameraManagerWakeTest, AMissingTargetGetsADummy) {
    LogCapture log;
    manager->ActivateModeOnStart = AddMode("Mode");
    // The rig is activated directly instead of through Wake, which leaves the manager without a
    // target. The log capture has to exist by now, since the warning comes during this call.
    rig->SetActive(true);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Empty CameraTarget! Creating dummy one..."));
    EXPECT_EQ(manager->CameraTarget->gameObject()->name(), "DummyTarget");
}

}  // namespace

namespace {

// Records what the logical inputs hold when the mode's frame step runs.
class FireReader : public camera_testing::PoseMode {
public:
    static void Describe(engine::TypeBuilder<FireReader>&) {}
    void GameUpdate() override {
        PoseMode::GameUpdate();
        // Overwritten every frame, so it tells what the latest frame saw and not whether the
        // button was ever down.
        sawFire = InputManager->GetInput<bool>(InputType::Fire, false);
    }
    bool sawFire = false;
};
ENGINE_TYPE(FireReader, camera_testing::PoseMode)

class CameraManagerInputTest : public camera_testing::CameraRigTest {};

TEST_F(CameraManagerInputTest, TheInputRefreshRunsBeforeTheModesFrameStep) {
    GameObject* inputObject = GameObject::Create("CameraInput");
    // Kept inactive while the components are added, so that both are present when the object
    // wakes.
    inputObject->SetActive(false);
    inputObject->AddComponent<ThirdPersonInput>();
    inputObject->AddComponent<InputManager>();
    inputObject->SetActive(true);
    auto* mode = AddMode<FireReader>("Mode");
    Wake(mode);
    VirtualInput::RegisterButton("Fire");
    VirtualInput::PressButton("Fire");
    // One frame has to be enough. If the inputs were refreshed after the mode's step, the mode
    // would see the press a frame late, and the release below would lag in the same way.
    Step();
    EXPECT_TRUE(mode->sawFire);
    VirtualInput::ReleaseButton("Fire");
    Step();
    EXPECT_FALSE(mode->sawFire);
}

}  // namespace
