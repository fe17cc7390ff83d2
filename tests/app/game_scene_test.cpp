// The "Game" scene's hero and camera rig: the hero is set up on waking with the third-person
// camera behind it, the keyboard and mouse play it, and the other modes switch in and out.
#include "camera/camera_collision.h"
#include "camera/camera_manager.h"
#include "camera/third_person_camera_mode.h"
#include "camera/transparency_manager.h"
#include "hero/animation_controller.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "input/cursor_locking.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

using namespace engine;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::PlayerManager;
using MoveState = Player::MoveState;

namespace {

// GoogleTest builds a new fixture for each test, so the runtime, the scene and the captured log
// start afresh each time. SetUp leaves the scene three frames in; from there a test sends input
// through keys and steps the frames itself. Time is counted in frames of 0.02 s: Frames(50) is one
// second.
class GameScene : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.LoadScene("Game", LoadSceneMode::Single);
        runtime.Frame(0.02);  // loads the scene at its end
        // The scene appears at the end of the frame before, so this is the first whole frame its
        // objects live through.
        runtime.Frame(0.02);
        // A fatal failure in SetUp keeps the test body from running, so the tests use manager and
        // hero without null checks of their own.
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "Game");
        manager = CameraManager::Instance();
        ASSERT_NE(manager, nullptr);
        camera = manager->ViewCamera->transform();
        ASSERT_NE(PlayerManager::Instance(), nullptr);
        // Taken after the scene has run, because the stored hero replaces the one placed in the
        // scene; a pointer fetched before the swap would be to the replaced object.
        hero = PlayerManager::Instance()->Player.Get();
        ASSERT_NE(hero, nullptr);
        controller = hero->GetComponent<AnimationController>();
        // Gives the pointer a known place, so the first MoveMouse(100) is a step from x 400 to 500
        // and not a jump from wherever the input started.
        keys.MouseMoveEvent({mouseX, 300});
        runtime.Frame(0.02);
    }

    // The lock is a static and outlives the fixture; without this a test that pressed Tab would
    // hand a locked cursor to the next.
    void TearDown() override { CursorLocking::IsLocked = false; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(0.02);
    }

    // Steps frames until the switch blend ends; the number of frames it took.
    int FramesToEndSwitch(int limit) {
        // Returns 0 when no blend is running. The limit stops a blend that never ends from hanging
        // the test; a result equal to the limit counts as not ended in time, so callers compare
        // with less-than.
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

    // One frame of mouse motion of `pixels` to the right.
    void MoveMouse(float pixels) {
        // The event carries an absolute position, so the sum is kept here: the view sees the
        // difference between two frames' positions.
        mouseX += pixels;
        keys.MouseMoveEvent({mouseX, 300});
        runtime.Frame(0.02);
    }

    // In degrees, wrapping at the full turn. Compare two readings through Mathf::DeltaAngle: from
    // 350 to 10 is a turn of 20, where plain subtraction gives -340.
    float Yaw() const { return camera->rotation().eulerAngles().y; }

    // The order of these members matters. They are built from the top and destroyed from the
    // bottom, so the log capture and the data folder are in place before the runtime starts and
    // outlast it, and keys can be bound from a finished runtime.
    LogCapture log;
    TestDataFolder data;
    Runtime runtime;
    InputSystem& keys = runtime.System<InputSystem>();
    CameraManager* manager = nullptr;
    Transform* camera = nullptr;
    Player* hero = nullptr;
    AnimationController* controller = nullptr;
    float mouseX = 400;
};

TEST_F(GameScene, WakesWithTheHeroSetUpAndTheThirdPersonCameraBehindIt) {
    Frames(30);
    // Warnings fail here as well as errors: anything but a plain log entry does.
    for (const LogEntry& entry : log.entries()) {
        EXPECT_TRUE(entry.type == LogType::Log) << entry.message;
    }
    // The stored hero (none stored: the first) has taken the scene's hero's place.
    EXPECT_FALSE(PlayerManager::Instance()->IsOriginalPlayer());
    EXPECT_EQ(hero->gameObject()->name(), "PlayerSpider(Clone)");
    EXPECT_FLOAT_EQ(hero->Health.Current, 100);
    EXPECT_FLOAT_EQ(hero->stats.stamina.Current, 100);
    EXPECT_TRUE(controller->AnimOnGround());

    ASSERT_NE(manager->GetCurrentCameraMode(), nullptr);
    EXPECT_EQ(manager->GetCurrentCameraMode()->Type(), ::Type::ThirdPerson);
    EXPECT_EQ(Camera::main(), manager->ViewCamera.Get());
    // Points from the camera to the hero. The height is dropped before normalizing, so the
    // camera's raised place does not count against it; a dot above 0.95 then keeps the camera
    // within about 18 degrees of straight behind.
    const Vector3 behind = hero->transform()->position() - camera->position();
    EXPECT_GT(Vector3::Dot(Vector3(behind.x, 0, behind.z).normalized(), hero->transform()->forward()), 0.95f);
    EXPECT_GT(camera->position().y - hero->transform()->position().y, 1.5f) << "above the hero's head";
    EXPECT_GT(Vector3::Dot(camera->forward(), hero->transform()->forward()), 0.9f);
}

TEST_F(GameScene, TheCameraCollisionPassesTheHeroAndItsRagdollAndFadesTreesThroughTheRigsFader) {
    CameraCollision* collision = CameraCollision::Instance();
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision->gameObject(), manager->gameObject());
    using C = ViewCollision::CollisionClass;
    // The hero's own collider must not count as an obstacle, or the body the camera looks at would
    // push it in.
    EXPECT_EQ(collision->GetCollisionClass(hero->GetComponent<Collider>()), C::Ignore);
    GameObject* ragdoll = Instantiate(runtime.LoadTemplate("Ragdolls/HeroRagdoll"));
    int bones = 0;
    for (const Rigidbody* bone : ragdoll->GetComponentsInChildren<Rigidbody>()) {
        EXPECT_EQ(collision->GetCollisionClass(bone->GetComponent<Collider>()), C::Ignore) << bone->gameObject()->name();
        ++bones;
    }
    // Without this count the loop would pass unnoticed on a ragdoll with no rigidbodies at all.
    EXPECT_EQ(bones, 7);
    EXPECT_EQ(TransparencyManager::Instance()->transform()->parent(), manager->transform()->parent());
    // In the open street the camera stands at the wanted distance.
    Frames(30);
    // The cast checks nothing by itself; it holds because the scene starts in the third-person
    // mode and this test never switches it.
    auto* mode = static_cast<ThirdPersonCameraMode*>(manager->GetCurrentCameraMode());
    EXPECT_FLOAT_EQ(mode->collisionDistance, mode->Configuration()->GetFloat("Distance"));
    EXPECT_FLOAT_EQ(mode->collisionTargetDist, 1);
}

TEST_F(GameScene, TheHeroLiesDownAsTheRagdollCopyMadeReadyOnWaking) {
    // Fetched before the fall, so the comparison below shows that this very copy is switched on
    // and no other is made in its place.
    GameObject* ready = PlayerManager::Instance()->PlayerRagdoll();
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE(ready->activeSelf());
    Frames(30);
    hero->ReplaceOnRagdoll(true, false);
    EXPECT_EQ(hero->CurrentRagdoll(), ready);
    EXPECT_TRUE(ready->activeSelf());
    EXPECT_FALSE(hero->gameObject()->activeSelf());
}

TEST_F(GameScene, TheKeyboardWalksSprintsCrouchesAndJumpsTheHero) {
    const Vector3 start = hero->transform()->position();
    // Kept from before the first step, so the dot below measures progress along the starting
    // direction; sideways drift adds nothing. More than 3 units in 50 frames is an average above 3
    // per second.
    const Vector3 heading = hero->transform()->forward();
    keys.KeyEvent(KeyCode::W, true);
    Frames(50);
    const Vector3 walked = hero->transform()->position() - start;
    EXPECT_GT(Vector3::Dot(walked, heading), 3.0f) << "along the camera's forward";
    EXPECT_EQ(hero->moveState(), MoveState::Default);

    // W stays down from the walk through the jump, so the extra key alone accounts for each change
    // of state.
    keys.KeyEvent(KeyCode::LeftShift, true);
    Frames(25);
    EXPECT_EQ(hero->moveState(), MoveState::Sprint);
    EXPECT_LT(hero->stats.stamina.Current, hero->stats.stamina.Max) << "sprinting costs stamina";
    keys.KeyEvent(KeyCode::LeftShift, false);
    // Shift goes up and C goes down with no frame between them, so the hero passes from sprint to
    // crouch directly. Crouching lasts while C is held: the release below brings Default back.
    keys.KeyEvent(KeyCode::C, true);
    Frames(5);
    EXPECT_EQ(hero->moveState(), MoveState::Crouch);
    keys.KeyEvent(KeyCode::C, false);
    Frames(5);
    EXPECT_EQ(hero->moveState(), MoveState::Default);

    keys.KeyEvent(KeyCode::Space, true);
    bool leftTheGround = false;
    // Looks after each frame instead of at a fixed time, since the frame of the take-off is not
    // known beforehand; it gives up after 25 frames, half a second.
    for (int i = 0; i < 25 && !leftTheGround; ++i) {
        runtime.Frame(0.02);
        leftTheGround = !controller->AnimOnGround();
    }
    keys.KeyEvent(KeyCode::Space, false);
    keys.KeyEvent(KeyCode::W, false);
    EXPECT_TRUE(leftTheGround);
    Frames(100);
    EXPECT_TRUE(controller->AnimOnGround());
    EXPECT_FLOAT_EQ(hero->Health.Current, 100) << "a jump lands unhurt";
    EXPECT_EQ(hero->CurrentRagdoll(), nullptr);
}

TEST_F(GameScene, TheArrowKeysAndTheLockedMouseTurnTheThirdPersonCamera) {
    Frames(60);  // past the hold behind the hero after the mode's activation
    // One baseline serves both checks: the free mouse must leave the yaw as it was, so the arrow
    // key's turn can be measured from the same reading.
    float yaw = Yaw();
    MoveMouse(100);
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, Yaw()), 0, 0.01f) << "a free cursor does not turn the view";

    keys.KeyEvent(KeyCode::RightArrow, true);
    Frames(25);
    keys.KeyEvent(KeyCode::RightArrow, false);
    EXPECT_GT(Mathf::DeltaAngle(yaw, Yaw()), 20.0f);
    Frames(25);  // the key's axis falls back to 0

    LockCursor();
    // Read anew after locking, so neither the arrow key's turn nor anything during the lock frames
    // counts towards the mouse's.
    yaw = Yaw();
    MoveMouse(100);
    EXPECT_GT(Mathf::DeltaAngle(yaw, Yaw()), 10.0f);
}

TEST_F(GameScene, SwitchesToTheDebugModeAndBackWithEachSwitchEnding) {
    int finishes = 0;
    manager->RegisterTransitionCallback([&] { ++finishes; });
    // The longest blend in frames, plus 20 to spare: a time of 1 s would give 50 + 20 = 70.
    const int limit = static_cast<int>(manager->NormalTransitionTimeMax / 0.02f) + 20;
    for (::Type kind : {::Type::Debug, ::Type::ThirdPerson}) {
        SCOPED_TRACE(ToString(kind));
        manager->SetMode(kind);
        // The new mode is the current one at once, while the view is still blending towards it.
        EXPECT_EQ(manager->GetCurrentCameraMode()->Type(), kind);
        EXPECT_TRUE(manager->transitioning());
        runtime.Frame(0.02);
        EXPECT_TRUE(manager->transitioning());  // glides, not a cut
        EXPECT_LT(FramesToEndSwitch(limit), limit);
    }
    EXPECT_EQ(finishes, 2);
}

TEST_F(GameScene, TheDebugModeFliesByKeys) {
    manager->SetMode(::Type::Debug);
    // The glide moves the camera by itself, so it has to end before the start position is read, or
    // its motion would be taken for flight.
    FramesToEndSwitch(100);
    const Vector3 start = camera->position();
    const Vector3 forward = camera->forward();
    keys.KeyEvent(KeyCode::W, true);
    Frames(10);
    keys.KeyEvent(KeyCode::W, false);
    const Vector3 moved = camera->position() - start;
    EXPECT_GT(moved.magnitude(), 0.5f);
    // Allows less than one degree off the starting forward, so the flight is straight along the
    // view, height included.
    EXPECT_GT(Vector3::Dot(moved.normalized(), forward), 0.9999f);
}

}  // namespace
