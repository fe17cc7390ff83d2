// The ground point under the pointer, and the presets and events that turn it into a way point.
#include "camera/camera_collision.h"
#include "camera/camera_manager.h"
#include "camera/collision_config.h"
#include "camera/simple_camera_modes.h"
#include "camera/simple_mode_configs.h"
#include "input/custom_input.h"
#include "input/game_input.h"
#include "input/input_manager.h"
#include "input/rpg_input.h"
#include "input/rts_input.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/temp_folder.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A camera 20 above the origin looking straight down on a ground slab whose top is at y 0.
class WaypointTest : public engine::testing::EngineTest {
protected:
    // As a member it is constructed before the constructor body runs, so the folder is in place
    // when the rig below is switched on.
    engine::TestDataFolder data;  // the camera looks for its override there
    WaypointTest() {
        GameObject* ground = GameObject::Create("Ground");
        // The slab is 1 thick, so a centre at -0.5 puts its top face at y 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});

        GameObject* rig = GameObject::Create("Rig");
        // The rig is built inactive and switched on last, so that its components start with the
        // mode and the target already assigned.
        rig->SetActive(false);
        GameObject* camera = GameObject::Create("Camera", rig->transform());
        camera->transform()->SetPosition({0, 20, 0});
        // 90 degrees about x turns the forward axis from +z to straight down, so the ray through
        // the screen's centre runs along x 0, z 0.
        camera->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
        camera->AddComponent<Camera>();
        camera->AddComponent<CollisionConfig>();
        camera->AddComponent<CameraCollision>();
        auto* cameras = camera->AddComponent<CameraManager>();
        GameObject* mode = GameObject::Create("EmptyMode", rig->transform());
        mode->AddComponent<EmptyConfig>();
        cameras->ActivateModeOnStart = mode->AddComponent<EmptyCameraMode>();
        cameras->CameraTarget = ground->transform();
        rig->SetActive(true);
        Step();
    }

    static Vector2 Centre() { return {Screen::width() / 2.0f, Screen::height() / 2.0f}; }

    // A box over the screen's centre, 10 up, tagged or a trigger.
    GameObject* Blocker(const char* tag, bool trigger) {
        GameObject* box = GameObject::Create("Blocker");
        box->SetTag(tag);
        box->transform()->SetPosition({0, 10, 0});
        auto* collider = box->AddComponent<BoxCollider>();
        // One unit high round y 10: a ray from above meets the top face at 10.5, the height the
        // solid case expects.
        collider->SetSize({2, 1, 2});
        collider->SetIsTrigger(trigger);
        return box;
    }
};

TEST_F(WaypointTest, FindsTheNearestSolidPointLookingThroughWhatTheCameraIgnores) {
    const struct {
        const char* name;
        const char* tag;
        bool trigger;
        float height;  // of the point found
    } cases[] = {
        {"nothing in between", nullptr, false, 0},
        {"a solid box", "Untagged", false, 10.5f},
        {"a trigger", "Untagged", true, 0},
        {"the player", "Player", false, 0},
        {"a transparent occluder", "CameraTransparent", false, 0},
    };
    for (const auto& c : cases) {
        // The query below follows with no step in between, so a new collider has to be visible to
        // it at once. A null tag means no box at all.
        GameObject* blocker = c.tag ? Blocker(c.tag, c.trigger) : nullptr;
        // A start value that matches no expected height or x, so a point left unwritten fails the
        // checks.
        Vector3 point(9, 9, 9);
        ASSERT_TRUE(GameInput::FindWaypointPosition(Centre(), point)) << c.name;
        EXPECT_NEAR(point.y, c.height, 1e-3f) << c.name;
        EXPECT_NEAR(point.x, 0, 1e-3f) << c.name;
        if (blocker) Destroy(blocker);
        // Lets the destruction take effect, so that this box does not stand in the ray of the next
        // case.
        Step();
    }
}

// Nothing solid under the pointer is no way point, not one at the world's origin.
TEST_F(WaypointTest, NothingSolidUnderThePointerFindsNothing) {
    Destroy(GameObject::Find("Ground"));
    Step();
    Vector3 point(9, 9, 9);
    EXPECT_FALSE(GameInput::FindWaypointPosition(Centre(), point)) << "sky";
    Blocker("Untagged", true);
    Step();
    EXPECT_FALSE(GameInput::FindWaypointPosition(Centre(), point)) << "only a trigger";
    // A failed search overwrites the point with zero rather than leaving 9, 9, 9. Zero is also a
    // point on the ground slab, so only the return value tells a miss from a hit.
    EXPECT_EQ(point, Vector3::zero);
}

class WaypointPresetTest : public WaypointTest {
protected:
    // Puts a preset and an input manager on one object and leaves the pointer at the screen's
    // centre, over the ground. The object stays inactive until the manager's InputPreset is set,
    // so the manager does not wake with another kind. The test must call this before
    // WaypointAfterFrame, which uses the manager stored here.
    template <class Preset>
    Preset* Make(::InputPreset kind) {
        GameObject* object = GameObject::Create("Input");
        object->SetActive(false);
        auto* preset = object->AddComponent<Preset>();
        manager = object->AddComponent<InputManager>();
        manager->InputPreset = kind;
        object->SetActive(true);
        devices.MouseMoveEvent(Centre());
        return preset;
    }

    // Steps first so that posted device events reach the input state, then updates the manager by
    // hand and reports whether it holds a way point. Calling it twice therefore tells a held
    // button from a single edge.
    bool WaypointAfterFrame() {
        Step();
        manager->GameUpdate();
        return manager->GetInput(InputType::WaypointPos).Valid;
    }

    InputSystem& devices = runtime.System<InputSystem>();
    InputManager* manager = nullptr;
};

TEST_F(WaypointPresetTest, TheRpgPresetSetsTheWayPointEveryFrameTheButtonIsHeld) {
    Make<RPGInput>(::InputPreset::RPG);
    EXPECT_FALSE(WaypointAfterFrame());
    devices.KeyEvent(KeyCode::T, true);
    EXPECT_TRUE(WaypointAfterFrame());
    EXPECT_TRUE(WaypointAfterFrame());
    // The pointer is over the bare slab, so the way point lies on its top at y 0.
    EXPECT_NEAR(manager->GetInput<Vector3>(InputType::WaypointPos, {}).y, 0, 1e-3f);
    devices.KeyEvent(KeyCode::T, false);
    EXPECT_FALSE(WaypointAfterFrame());
}

// Holding T gives nothing for two frames; the release gives a way point for one frame, and the
// next frame has none again.
TEST_F(WaypointPresetTest, TheRtsPresetSetsTheWayPointWhenTheButtonIsReleased) {
    Make<RTSInput>(::InputPreset::RTS);
    devices.KeyEvent(KeyCode::T, true);
    EXPECT_FALSE(WaypointAfterFrame());
    EXPECT_FALSE(WaypointAfterFrame());
    devices.KeyEvent(KeyCode::T, false);
    EXPECT_TRUE(WaypointAfterFrame());
    EXPECT_FALSE(WaypointAfterFrame());
}

TEST_F(WaypointPresetTest, TheCustomPresetPostsTheWayPointOnItsEvent) {
    Make<CustomInput>(::InputPreset::Custom);
    // Runs a frame after the mouse move posted by Make, before the event asks for the point under
    // the pointer.
    Step();
    CustomInput::OnWaypoint();
    // Read without calling GameUpdate: the event itself posts the way point to the manager.
    EXPECT_TRUE(manager->GetInput(InputType::WaypointPos).Valid);

    // Over the sky the event posts nothing.
    manager->ResetInputArray();
    devices.MouseMoveEvent({1, 1});
    Step();
    Destroy(GameObject::Find("Ground"));
    Step();
    CustomInput::OnWaypoint();
    EXPECT_FALSE(manager->GetInput(InputType::WaypointPos).Valid);
}

}  // namespace
