#include "camera/camera_collision.h"

#include "camera/collision_markers.h"
#include "camera/simple_camera_modes.h"
#include "camera/simple_mode_configs.h"
#include "camera/transparency_manager.h"
#include "tests/camera/collision_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

using camera_testing::Box;

// The look point at the origin, the head 2 above it; the camera looks along +z, so its view
// line runs back along -z.
const Vector3 kLookPoint(0, 0, 0);
const Vector3 kHead(0, 2, 0);
const Vector3 kForward(0, 0, 1);

// A wall across the view line whose near face is `at` behind the look point.
GameObject* WallBehind(float at, const std::string& tag = "Untagged") {
    return Box({0, 0, -at - 0.05f}, {4, 4, 0.1f}, tag);
}

// A slab across the way from the head down to the look point, its top `below` under the head.
GameObject* SlabUnderHead(float below, const std::string& tag = "Untagged") {
    return Box({0, kHead.y - below - 0.05f, 0}, {0.6f, 0.1f, 0.6f}, tag);
}

class CameraCollisionTest : public camera_testing::CollisionRigTest {
protected:
    void SetUp() override { WakeWithCollision(AddMode("ThirdPersonMode")); }

    struct Answer {
        float target = -1;
        float distance = -1;
    };
    Answer Process(float distance, Vector3 lookPoint = kLookPoint, Vector3 head = kHead) {
        Answer a;
        collision->ProcessCollision(lookPoint, head, kForward, distance, a.target, a.distance);
        return a;
    }

    Config& config() { return *collision->config; }
    bool Faded(GameObject* object) { return TransparencyManager::Instance()->Find(object) != nullptr; }
};

TEST_F(CameraCollisionTest, TheWayFromTheHeadIsFreeUpToTheFirstSolidHitLessTheRadius) {
    const struct {
        const char* name;
        float below;  // where the slab's top lies under the head; 0 = no slab
        std::string tag;
        bool trigger;
        float expected;
    } cases[] = {
        {"free way", 0, "Untagged", false, 1},
        {"wall halfway", 1.0f, "Untagged", false, (1.0f - 0.5f) / 2.0f},
        {"wall within the radius of the head", 0.3f, "Untagged", false, 0},
        {"wall just under the look point", 2.2f, "Untagged", false, (2.2f - 0.5f) / 2.0f},
        {"wall out of reach", 2.6f, "Untagged", false, 1},
        {"the hero", 1.0f, "Player", false, 1},
        {"a transparent occluder", 1.0f, "CameraTransparent", false, 1},
        {"a trigger", 1.0f, "Untagged", true, 1},
    };
    for (const auto& c : cases) {
        GameObject* slab = c.below > 0 ? SlabUnderHead(c.below, c.tag) : nullptr;
        if (slab && c.trigger) slab->GetComponent<BoxCollider>()->SetIsTrigger(true);
        const Answer a = Process(5);
        EXPECT_NEAR(a.target, c.expected, 1e-5f) << c.name;
        // The head test never fades what it passes.
        if (slab) {
            EXPECT_FALSE(Faded(slab)) << c.name;
            slab->SetActive(false);
        }
    }
}

TEST_F(CameraCollisionTest, TheViewLineStopsAtTheFirstSolidHitLessTheTolerance) {
    const struct {
        const char* name;
        float wall;  // 0 = no wall
        std::string tag;
        float distance;
        float expected;
    } cases[] = {
        {"no wall", 0, "Untagged", 5, 5},
        {"wall at 3", 3, "Untagged", 5, 2.5f},
        {"wall at 0.2 keeps the minimum distance", 0.2f, "Untagged", 5, 0.5f},
        {"wall within the tolerance past the camera", 5.3f, "Untagged", 5, 4.8f},
        {"wall beyond the tolerance", 5.6f, "Untagged", 5, 5},
        {"the minimum beats a shorter wanted distance", 0, "Untagged", 0.3f, 0.5f},
        {"the hero", 3, "Player", 5, 5},
    };
    for (const auto& c : cases) {
        GameObject* wall = c.wall > 0 ? WallBehind(c.wall, c.tag) : nullptr;
        const Answer a = Process(c.distance);
        EXPECT_FLOAT_EQ(a.target, 1) << c.name;
        EXPECT_NEAR(a.distance, c.expected, 1e-5f) << c.name;
        if (wall) wall->SetActive(false);
    }
}

TEST_F(CameraCollisionTest, TransparentOccludersFadeInFrontOfAndBehindTheWallWithoutStoppingTheCamera) {
    GameObject* front = Box({0, 0, -1.5f}, {1, 1, 0.2f}, "CameraTransparent");
    GameObject* marked = Box({0, 0, -2.2f}, {1, 1, 0.2f});
    marked->AddComponent<TransparentCollision>();
    WallBehind(3);
    GameObject* behind = Box({0, 0, -4.0f}, {1, 1, 0.2f}, "CameraTransparent");
    EXPECT_NEAR(Process(5).distance, 2.5f, 1e-5f);
    EXPECT_TRUE(Faded(front));
    EXPECT_TRUE(Faded(marked));
    EXPECT_TRUE(Faded(behind));
}

TEST_F(CameraCollisionTest, TheViewLineSeesThroughAHitObjectByItsFirstCollider) {
    // The body's object reports the hit: its own tag decides, even for a child's collider.
    GameObject* hero = GameObject::Create("Hero");
    hero->SetTag("Player");
    hero->AddComponent<Rigidbody>()->SetIsKinematic(true);
    hero->AddComponent<CapsuleCollider>();
    GameObject* arm = GameObject::Create("Arm", hero->transform());
    arm->transform()->SetPosition({0, 0, -3.05f});
    arm->AddComponent<BoxCollider>()->SetSize({4, 4, 0.1f});
    EXPECT_FLOAT_EQ(Process(5).distance, 5);
}

TEST_F(CameraCollisionTest, IgnoreMarkersWorkInTheCameraModesTheyList) {
    auto* fly = AddMode("FlyMode");
    fly->kind = ::Type::Fly;
    manager->RegisterMode(fly);
    GameObject* wall = WallBehind(3);
    auto* marker = wall->AddComponent<IgnoreCollision>();
    const struct {
        const char* name;
        std::vector<::Type> mods;
        ::Type current;
        float expected;
    } cases[] = {
        {"fly only, third-person camera", {::Type::Fly}, ::Type::ThirdPerson, 2.5f},
        {"fly only, fly camera", {::Type::Fly}, ::Type::Fly, 5},
        {"no list, third-person camera", {}, ::Type::ThirdPerson, 5},
    };
    for (const auto& c : cases) {
        marker->NeededCameraMods = c.mods;
        manager->SetMode(c.current);
        EXPECT_NEAR(Process(5).distance, c.expected, 1e-5f) << c.name;
    }
}

TEST_F(CameraCollisionTest, CloseToAWallTheNearClipPlaneIsPulledIn) {
    EXPECT_FLOAT_EQ(lens->nearClipPlane, 0.01f);  // the configured value, applied at start
    const struct {
        float distance;
        float clip;
    } cases[] = {{1.9f, 0.07f}, {2.0f, 0.01f}, {0.5f, 0.07f}, {5.0f, 0.01f}};
    for (const auto& c : cases) {
        Process(c.distance);
        EXPECT_FLOAT_EQ(lens->nearClipPlane, c.clip) << c.distance;
    }
    // A value already applied is not applied again.
    lens->nearClipPlane = 0.3f;
    Process(5);
    EXPECT_FLOAT_EQ(lens->nearClipPlane, 0.3f);
}

TEST_F(CameraCollisionTest, DisabledCollisionGivesTheWantedDistanceAndStillControlsTheNearClipPlane) {
    SlabUnderHead(1.0f);
    WallBehind(1);
    manager->GetCurrentCameraMode()->EnableCollision(false);  // the mode passes its switch on
    ASSERT_FALSE(collision->Enabled);
    const Answer a = Process(1.9f);
    EXPECT_FLOAT_EQ(a.target, 1);
    EXPECT_FLOAT_EQ(a.distance, 1.9f);
    EXPECT_FLOAT_EQ(lens->nearClipPlane, 0.07f);
    collision->Enable(true);
    EXPECT_FLOAT_EQ(Process(1.9f).distance, 0.5f);
}

TEST_F(CameraCollisionTest, TheViewLineStartsFromThePointTheHeadTestLeaves) {
    // With the way from the head blocked halfway the view line starts 1.5 above the look point:
    // a low wall there does not stop it, a high one does.
    SlabUnderHead(1.0f);
    GameObject* low = Box({0, 0.5f, -3.05f}, {4, 1, 0.1f});
    EXPECT_FLOAT_EQ(Process(5).distance, 5);
    low->SetActive(false);
    Box({0, 1.5f, -3.05f}, {4, 1, 0.1f});
    EXPECT_NEAR(Process(5).distance, 2.5f, 1e-5f);
}

TEST_F(CameraCollisionTest, AlgorithmsByName) {
    EXPECT_EQ(*config().GetSelection("CollisionAlgorithm"), "Simple");
    EXPECT_NE(dynamic_cast<SimpleCollision*>(collision->GetCollisionAlgorithm("Simple")), nullptr);
    EXPECT_NE(dynamic_cast<SphericalCollision*>(collision->GetCollisionAlgorithm("Spherical")), nullptr);
    EXPECT_NE(dynamic_cast<VolumetricCollision*>(collision->GetCollisionAlgorithm("Volumetric")), nullptr);
    EXPECT_EQ(collision->GetCollisionAlgorithm("Cone"), nullptr);
}

TEST_F(CameraCollisionTest, TheSphericalAlgorithmSweepsBackOrCastsFromAheadWhenStuck) {
    config().SetSelection("Default", "CollisionAlgorithm", "Spherical");
    Step();
    // The sphere (radius 0.1) touches the wall at 3 after moving 3; tolerance 0.5.
    GameObject* wall = WallBehind(3);
    EXPECT_NEAR(Process(5).distance, 2.5f, 1e-4f);
    wall->SetActive(false);
    // Buried in a block up to 0.15 ahead of the look point, the sphere cannot sweep out of it;
    // the ray from 0.2 ahead meets the block's face at once, so the camera keeps the minimum.
    // The block holds the head too, so the head test starts inside it and passes.
    Box({0, 1, -0.5f + 0.15f}, {1, 3, 1});
    EXPECT_FLOAT_EQ(Process(5).distance, 0.5f);
}

TEST_F(CameraCollisionTest, TheVolumetricAlgorithmKeepsItsConeClearOfTheWall) {
    config().SetSelection("Default", "CollisionAlgorithm", "Volumetric");
    Step();
    EXPECT_FLOAT_EQ(Process(5).distance, 5);
    WallBehind(3);
    // Of the three cone rays the second, (0.25, +-0.433, -5) bent by (0, 0, 1), meets the wall
    // first, after 3 x |(0.25, 0.433, -4)| / 4; less the tolerance and the offset of 0.5 each.
    const float slant = std::sqrt(0.25f * 0.25f + 0.433013f * 0.433013f + 16.0f) / 4.0f;
    EXPECT_NEAR(Process(5).distance, 3 * slant - 1.0f, 1e-3f);
    // More segments than rays: the first ten are built.
    config().SetFloat("Default", "ConeSegments", 12);
    Step();
    const float tenRays = Process(5).distance;
    EXPECT_GE(tenRays, 0.5f);
    EXPECT_LT(tenRays, 2.5f);
}

TEST_F(CameraCollisionTest, AnAlgorithmOptionNamingNoAlgorithmFallsBackToSimple) {
    auto& options = static_cast<Config::SelectionParam&>(*config().Params.Find("Default")->Find("CollisionAlgorithm")->get());
    options.value.push_back("Cone");
    config().SetSelection("Default", "CollisionAlgorithm", "Cone");
    WallBehind(3);
    EXPECT_NEAR(Process(5).distance, 2.5f, 1e-5f);
}

TEST_F(CameraCollisionTest, SpeedsAndModesComeFromTheCollisionConfiguration) {
    EXPECT_FLOAT_EQ(collision->GetClipSpeed(), 0.05f);
    EXPECT_FLOAT_EQ(collision->GetReturnSpeed(), 0.4f);
    EXPECT_FLOAT_EQ(collision->GetTargetClipSpeed(), 0.1f);
    EXPECT_FLOAT_EQ(collision->GetReturnTargetSpeed(), 0.1f);
    EXPECT_FLOAT_EQ(collision->GetHeadOffset(), 1.6f);
    EXPECT_FLOAT_EQ(collision->GetRaycastTolerance(), 0.5f);
    // The collision runs its configuration's blend: a switch of mode eases over 0.25 s.
    config().SetFloat("Transformer", "HeadOffset", 3);
    collision->SetCollisionConfig("Transformer");
    EXPECT_EQ(config().GetCurrentMode(), "Transformer");
    Step(6);
    EXPECT_GT(collision->GetHeadOffset(), 1.6f);
    EXPECT_LT(collision->GetHeadOffset(), 3);
    Step(10);
    EXPECT_FLOAT_EQ(collision->GetHeadOffset(), 3);
    EXPECT_EQ(CameraCollision::Instance(), collision);
}

TEST_F(CameraCollisionTest, ColliderClasses) {
    GameObject* solid = Box({0, 10, 0}, {1, 1, 1});
    GameObject* trigger = Box({0, 20, 0}, {1, 1, 1}, "Player");
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* hero = Box({0, 30, 0}, {1, 1, 1}, "Player");
    GameObject* tree = Box({0, 40, 0}, {1, 1, 1}, "CameraTransparent");
    using C = ViewCollision::CollisionClass;
    EXPECT_EQ(collision->GetCollisionClass(nullptr), C::Collision);
    EXPECT_EQ(collision->GetCollisionClass(solid->GetComponent<Collider>()), C::Collision);
    EXPECT_EQ(collision->GetCollisionClass(trigger->GetComponent<Collider>()), C::Trigger);
    EXPECT_EQ(collision->GetCollisionClass(hero->GetComponent<Collider>()), C::Ignore);
    EXPECT_EQ(collision->GetCollisionClass(tree->GetComponent<Collider>()), C::IgnoreTransparent);
    // The tags are the current mode's.
    config().SetString("Default", "IgnoreCollisionTag", "CameraTransparent");
    EXPECT_EQ(collision->GetCollisionClass(tree->GetComponent<Collider>()), C::Ignore);
    EXPECT_EQ(collision->GetCollisionClass(hero->GetComponent<Collider>()), C::Collision);
}

// ---- The dead camera's circle ----

class DeadModeCollisionTest : public camera_testing::CollisionRigTest {};

TEST_F(DeadModeCollisionTest, TheCirclePullsInFrontOfAWallOnlyWithCollisionOn) {
    auto* mode = AddMode<DeadCameraMode>("DeadMode");
    auto* deadConfig = mode->gameObject()->AddComponent<DeadConfig>();
    target->transform()->SetPosition({0, 0, 0});
    cameraObject->transform()->SetPosition({0, 0, -2});
    WakeWithCollision(mode);
    deadConfig->SetFloat("Default", "RotationSpeed", 0);
    deadConfig->SetFloat("Default", "Angle", 0);
    // The camera circles at 2 looking about along +z; a wall 1.2 behind the look point leaves
    // the way to it along the view less the tolerance.
    Box({0, 0, -1.25f}, {4, 4, 0.1f});
    Step(300);
    Transform* camera = cameraObject->transform();
    const float free = 1.2f / camera->forward().z - 0.5f;
    EXPECT_NEAR(Vector3::Distance(camera->position(), target->transform()->position()), free, 1e-4f);
    deadConfig->SetBool("Default", "Collision", false);
    Box({0, 0, -0.65f}, {4, 4, 0.1f});
    Step(50);
    EXPECT_NEAR(Vector3::Distance(camera->position(), target->transform()->position()), free, 1e-4f);
}

}  // namespace
