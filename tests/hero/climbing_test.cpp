#include "camera/camera_manager.h"
#include "combat/melee_weapon.h"
#include "combat/weapon_controller.h"
#include "hero/armed_fixture.h"
#include "hero/climbing_sensors.h"
#include "hero/dont_go_through_things.h"
#include "hero/hero_body.h"
#include "hero/rope.h"
#include "platform/allocations.h"
#include "platform/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using Game::Character::CharacterController::ObstacleType;
using hero_testing::AnimState;
using hero_testing::HeroBodyTest;
using RopeShootState = Game::Character::CharacterController::AnimationController::RopeShootState;

namespace {

// A camera mode that only notes the configurations it is asked for.
class RecordingMode : public CameraMode {
public:
    static void Describe(TypeBuilder<RecordingMode>&) {}
    ::Type Type() const override { return ::Type::ThirdPerson; }
    void SetCameraConfigMode(const std::string& name) override { asked.push_back(name); }
    std::vector<std::string> asked;
};

// Counts the times its object is switched on.
class EnableCounter : public Behaviour {
public:
    static void Describe(TypeBuilder<EnableCounter>&) {}
    void OnEnable() override { ++enables; }
    int enables = 0;
};

}  // namespace

ENGINE_TYPE(RecordingMode, CameraMode)
ENGINE_TYPE(EnableCounter, Behaviour)

namespace {

// The hero's animator parameters over a base layer of this test's own: "Grounded", and the vault
// states named after their triggers, whose clips call ClimbStart at 0.2 s and (unless told not
// to) ClimbEnd 0.2 s before their end.
struct VaultClips {
    bool withVaultStates = true;
    bool withEndEvent = true;
    bool theHerosOwn = false;  // the game's controller instead
};

std::unique_ptr<RuntimeAnimatorController> MakeController(VaultClips clips) {
    const RuntimeAnimatorController* hero = Resources::Load<RuntimeAnimatorController>("Animators/Hero");
    Json parameters = Json::array();
    for (const AnimatorControllerParameter& p : hero->parameters()) {
        static constexpr const char* kTypes[] = {"Float", "Int", "Bool", "Trigger"};
        parameters.push_back({{"name", p.name}, {"type", kTypes[static_cast<int>(p.type)]}});
    }
    Json grounded = {{"name", "Grounded"}, {"clip", {{"name", "Stand"}, {"length", 1}, {"loop", true}}}};
    Json states = Json::array();
    if (clips.withVaultStates) {
        Json toVaults = Json::array();
        for (const auto& [name, length] : {std::pair{"ClimbLow", 1.0f}, std::pair{"ClimbMedium", 1.2f}}) {
            Json events = Json::array({{{"time", 0.2f}, {"function", "ClimbStart"}}});
            if (clips.withEndEvent) events.push_back({{"time", length - 0.2f}, {"function", "ClimbEnd"}});
            states.push_back({{"name", name},
                              {"clip", {{"name", name}, {"length", length}, {"events", events}}},
                              {"transitions", Json::array({{{"to", "Grounded"}, {"exitTime", 1}, {"duration", 0}}})}});
            toVaults.push_back({{"to", name}, {"conditions", Json::array({{{"parameter", name}}})}, {"duration", 0}});
        }
        grounded["transitions"] = toVaults;
    }
    states.insert(states.begin(), grounded);
    const Json description = {{"parameters", parameters},
                              {"layers", Json::array({{{"name", "Base Layer"}, {"states", states}}})}};
    return RuntimeAnimatorController::Parse(description, "Climbing", "climbing test");
}

// Climbing sensors under `player` as the hero has them: the upper point 1.7 and the lower 0.6
// above its feet, both rays 1 long, on `layer`.
ClimbingSensors* AddSensors(Transform* player, int layer) {
    GameObject* rig = GameObject::Create("ClimbingSensors", player);
    Transform* top = GameObject::Create("TopPoint", rig->transform())->transform();
    top->SetLocalPosition({0, 1.7f, 0});
    Transform* bottom = GameObject::Create("BottomPoint", rig->transform())->transform();
    bottom->SetLocalPosition({0, 0.6f, 0});
    auto* sensors = rig->AddComponent<ClimbingSensors>();
    sensors->TopPoint = top;
    sensors->BottomPoint = bottom;
    sensors->playerTransform = player;
    sensors->HookLayerMask = 1 << layer;
    return sensors;
}

// The hero's body (mass 70) with its climbing sensors on the walls' layer. Low blocks are on
// their own layer.
class ClimbingTest : public HeroBodyTest {
protected:
    static constexpr int kBlockLayer = 9;  // "SimpleStaticObject"
    static constexpr int kWallLayer = 10;  // "ComplexStaticObject"
    // A wall's face stands this far ahead of the body's axis: 0.2 in front of the capsule.
    static constexpr float kFaceZ = 0.5f;

    void BuildHero(VaultClips clips = {}) {
        Build(true, 70.0f, true);
        // As the hero's own: nothing holds the body on a wall it is pressed against.
        controller->advancedSettings.zeroFrictionMaterial = {0, 0, 0, PhysicMaterialCombine::Minimum};
        sensor->SurfaceLayerMask |= (1 << kWallLayer) | (1 << kBlockLayer);
        sensors = AddSensors(body->transform(), kWallLayer);
        controller->InicializeWithoutDestroyChildAnimator();  // finds the sensors
        controller->EnableClimbWalls = true;
        controller->ObstaclesLayerMask = 1 << kBlockLayer;
        if (!clips.theHerosOwn) {
            clipSet = MakeController(clips);
            animator->SetRuntimeAnimatorController(clipSet.get());
        }
        Settle();
    }

    // A block or wall 6 wide and `depth` deep whose face is at z = `faceZ`.
    GameObject* Box(float faceZ, float height, int layer, float depth = 4) {
        GameObject* box = GameObject::Create("Box");
        box->SetLayer(layer);
        box->transform()->SetPosition({0, height * 0.5f, faceZ + depth * 0.5f});
        box->AddComponent<BoxCollider>()->SetSize({6, height, depth});
        return box;
    }

    // The body in the air at `height`, at rest, facing the wall.
    void Lift(float height) {
        body->transform()->SetPositionAndRotation({0, height, 0}, Quaternion::identity);
        rbody->SetVelocity(Vector3::zero);
    }

    // Steps until `done` holds, at most `seconds` of game time; the time it took.
    template <class Done>
    float StepUntil(Done done, float seconds) {
        const float start = Time::time();
        while (!done() && Time::time() - start < seconds) Step(1);
        return Time::time() - start;
    }

    // A camera rig whose only mode is current, to see the configurations the body asks for.
    RecordingMode* WatchTheCamera() {
        GameObject* cameraRig = GameObject::Create("Rig");
        cameraRig->SetActive(false);
        GameObject* lens = GameObject::Create("Camera", cameraRig->transform());
        lens->AddComponent<Camera>();
        auto* manager = lens->AddComponent<CameraManager>();
        auto* mode = GameObject::Create("Mode", cameraRig->transform())->AddComponent<RecordingMode>();
        manager->ActivateModeOnStart = mode;
        manager->CameraTarget = body->transform();
        cameraRig->SetActive(true);
        return mode;
    }

    ClimbingSensors* sensors = nullptr;
    std::unique_ptr<RuntimeAnimatorController> clipSet;
};

// ---- Vaulting ----

TEST_F(ClimbingTest, AJumpAtALowOrMediumBlockVaultsOntoItsTop) {
    struct Case {
        float height;
        ObstacleType type;
        float clipEnd;        // when the clip calls ClimbEnd
    };
    for (const Case& c : {Case{0.9f, ObstacleType::ObstacleLow, 0.8f},
                          Case{1.2f, ObstacleType::ObstacleMedium, 1.0f}}) {
        SCOPED_TRACE(c.height);
        BuildHero();
        Box(1.0f, c.height, kBlockLayer);
        // Turned 20 degrees off the block: the vault turns the body to face it.
        body->transform()->SetRotation(Quaternion::Euler(0, 20, 0));
        Step(1);
        driver->record.jump = true;
        Step(1);
        ASSERT_EQ(controller->CurAnimState(), AnimState::Obstacle);
        EXPECT_EQ(controller->LastObstacle().Type, c.type);
        driver->record.jump = false;

        bool floated = false;  // gravity and capsule off between the two events
        const float took = StepUntil(
            [&] {
                floated = floated || (!rbody->useGravity() && !body->GetComponent<Collider>()->enabled());
                return controller->CurAnimState() != AnimState::Obstacle;
            },
            3);
        EXPECT_TRUE(floated);
        EXPECT_NEAR(took, c.clipEnd, 0.1f) << "the clip ended the vault, not the time-out";
        EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
        EXPECT_TRUE(rbody->useGravity());
        EXPECT_TRUE(body->GetComponent<Collider>()->enabled());
        const Vector3 top = controller->LastObstacle().WallPoint;
        EXPECT_NEAR(body->transform()->position().y, top.y + 0.1f, 0.05f);
        EXPECT_GT(body->transform()->position().z, 1.0f) << "past the face";
        EXPECT_LT(Vector3::Angle(body->transform()->forward(), Vector3::forward), 1) << "turned to the face";
        Step(25);
        EXPECT_TRUE(controller->AnimOnGround()) << "standing on the top";
        EXPECT_NEAR(body->transform()->position().y, top.y + 0.05f, 0.06f);
        ClearScene();
    }
}

TEST_F(ClimbingTest, AHighBlockOrOneWithoutHeadroomIsJumpedAt) {
    struct Case {
        const char* what;
        float height;
        bool ceiling;
    };
    for (const Case& c : {Case{"2.5 is too high", 2.5f, false}, Case{"no room above", 0.9f, true}}) {
        SCOPED_TRACE(c.what);
        BuildHero();
        Box(1.0f, c.height, kBlockLayer);
        // A floor over the block from 1.5 above its top up to 6, out of the jump's way.
        if (c.ceiling) Box(1.0f, 3.6f, 0)->transform()->SetPosition({0, 4.2f, 3});
        driver->record.jump = true;
        Step(1);
        EXPECT_EQ(controller->CurAnimState(), AnimState::Jump);
        ClearScene();
    }
}

TEST_F(ClimbingTest, OnlyABodyStandingOrAimingOnTheGroundVaults) {
    struct Case {
        const char* what;
        bool aim, crouch;
        float above;  // height of the feet over the ground; the block's top is 0.9 over them
        bool vaults;
    };
    for (const Case& c : {Case{"standing", false, false, 0, true}, Case{"aiming", true, false, 0, true},
                          Case{"crouching", false, true, 0, false}, Case{"in the air", false, false, 0.6f, false}}) {
        SCOPED_TRACE(c.what);
        BuildHero();
        Box(1.0f, c.above + 0.9f, kBlockLayer);
        driver->attack.Aim = c.aim;
        driver->record.crouch = c.crouch;
        Step(2);
        if (c.above > 0) {
            Lift(c.above);
            Step(1);
            ASSERT_FALSE(controller->AnimOnGround());
        }
        driver->record.jump = true;
        Step(1);
        EXPECT_EQ(controller->CurAnimState() == AnimState::Obstacle, c.vaults);
        ClearScene();
    }
}

// The game's own clips: the vaults end by their events, and the climb follows the stick.
TEST_F(ClimbingTest, TheHerosOwnClipsVaultAndClimb) {
    struct Case {
        float height;
        float clip;  // the vault clip's length
    };
    for (const Case& c : {Case{0.9f, 1.0f}, Case{1.2f, 1.4f}}) {
        SCOPED_TRACE(c.height);
        BuildHero({.theHerosOwn = true});
        Box(1.0f, c.height, kBlockLayer);
        driver->record.jump = true;
        Step(1);
        ASSERT_EQ(controller->CurAnimState(), AnimState::Obstacle);
        driver->record.jump = false;
        const float took = StepUntil([&] { return controller->CurAnimState() != AnimState::Obstacle; }, 3);
        EXPECT_LT(took, c.clip) << "ended by the clip's event";
        Step(25);
        EXPECT_TRUE(controller->AnimOnGround());
        EXPECT_NEAR(body->transform()->position().y, c.height, 0.12f) << "on the top";
        EXPECT_GT(body->transform()->position().z, 1.0f);
        ClearScene();
    }

    BuildHero({.theHerosOwn = true});
    Box(kFaceZ, 10, kWallLayer);
    Lift(2);
    StepUntil([&] { return controller->IsWallClimbing(); }, 1);
    ASSERT_TRUE(controller->IsWallClimbing());
    const float y = body->transform()->position().y;
    Step(25);
    EXPECT_NEAR(body->transform()->position().y, y, 0.05f) << "the stick at rest holds the body";
    driver->record.inputMove = {0, 1, 0};
    Step(50);
    EXPECT_TRUE(controller->IsWallClimbing());
    EXPECT_GT(body->transform()->position().y, y + 1) << "pushed up the wall";
}

// The ground check is off while vaulting: a vault whose end never comes must end by itself.
TEST_F(ClimbingTest, AVaultWithoutItsEndEventEndsAfterTheClipAndAMargin) {
    struct Case {
        const char* what;
        VaultClips clips;
        float endsAfter;
    };
    for (const Case& c : {Case{"the clip lacks the end event", {true, false}, 1.0f + 0.5f},
                          Case{"no vault state at all", {false, false}, 0.5f}}) {
        SCOPED_TRACE(c.what);
        BuildHero(c.clips);
        Box(1.0f, 0.9f, kBlockLayer);
        driver->record.jump = true;
        Step(1);
        ASSERT_EQ(controller->CurAnimState(), AnimState::Obstacle);
        driver->record.jump = false;
        const float took = StepUntil([&] { return controller->CurAnimState() != AnimState::Obstacle; }, 5);
        EXPECT_NEAR(took, c.endsAfter, 0.05f);
        EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
        EXPECT_TRUE(body->GetComponent<Collider>()->enabled());
        EXPECT_TRUE(controller->AnimOnGround()) << "the ground check runs again";
        Step(50);
        EXPECT_TRUE(controller->AnimOnGround());
        EXPECT_LT(body->transform()->position().y, 1.05f) << "on the block or beside it, not in the air";
        ClearScene();
    }
}

// ---- Wall climbing ----

TEST_F(ClimbingTest, AFallingBodyStartsClimbingAWallItSees) {
    BuildHero();
    RecordingMode* camera = WatchTheCamera();
    // A rope still shown from before.
    GameObject* line = GameObject::Create("Rope", body->transform());
    line->AddComponent<LineRenderer>()->SetSharedMaterial(Material::Create(nullptr));
    controller->rope = line->AddComponent<RopeNamespace::Rope>();
    controller->rope->HookPlaceholder = body->transform();
    controller->rope->ShootTarget({0, 3, 10}, 0.2f, 0.2f, false);
    ASSERT_TRUE(controller->rope->RopeEnabled());
    Box(kFaceZ, 10, kWallLayer);
    Lift(3);
    driver->record.inputMove = {0.5f, 1, 0};
    StepUntil([&] { return controller->IsWallClimbing(); }, 1);
    ASSERT_TRUE(controller->IsWallClimbing());
    EXPECT_TRUE(controller->hasWall());
    EXPECT_FALSE(controller->rope->RopeEnabled());
    EXPECT_FALSE(rbody->useGravity());
    EXPECT_EQ(controller->RopeState(), RopeShootState::Default);
    // The stick becomes the climbing amounts (scaled as every record is without sprint).
    EXPECT_NEAR(controller->GetForwardAmount(), 0.8f, 1e-4f);
    EXPECT_NEAR(controller->GetStrafeAmount(), 0.4f, 1e-4f);
    EXPECT_EQ(camera->asked, std::vector<std::string>{"WallClimb"});

    // The animator climbs up; the body is held against the wall without falling.
    animator->ScriptRootMotion({0, 1, 0}, 0);
    const float y = body->transform()->position().y;
    Step(25);
    EXPECT_TRUE(controller->IsWallClimbing());
    EXPECT_NEAR(body->transform()->position().y, y + 0.5f, 0.1f);
    EXPECT_NEAR(body->transform()->position().z, kFaceZ - 0.3f, 0.05f) << "touching the wall";
    EXPECT_NEAR(Vector3::Distance(controller->WallNormal, Vector3::back), 0, 1e-3f);
    EXPECT_EQ(camera->asked.size(), 1u) << "asked once while the wall stays";
}

TEST_F(ClimbingTest, TheClimbEndsOnTheGroundOrWhenTheWallIsGone) {
    struct Case {
        const char* what;
        float climb;  // the animator's vertical speed
        bool removeWall;
    };
    for (const Case& c : {Case{"climbing down to the ground", -2, false}, Case{"the wall taken away", 0, true}}) {
        SCOPED_TRACE(c.what);
        BuildHero();
        GameObject* wall = Box(kFaceZ, 10, kWallLayer);
        Lift(2);
        StepUntil([&] { return controller->IsWallClimbing(); }, 1);
        ASSERT_TRUE(controller->IsWallClimbing());
        animator->ScriptRootMotion({0, c.climb, 0}, 0);
        if (c.removeWall) wall->SetActive(false);
        Step(1);
        EXPECT_TRUE(controller->IsWallClimbing()) << "not at once";
        StepUntil([&] { return !controller->IsWallClimbing(); }, 2);
        EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
        EXPECT_FALSE(controller->hasWall());
        ClearScene();
    }
}

TEST_F(ClimbingTest, JumpHeldWhileRisingAlongAWallKeepsTheFistsAndDoesNotClimb) {
    BuildHero();
    auto* weapons = body->AddComponent<Game::Weapons::WeaponController>();
    weapons->Owner = hero;
    hero->weaponController = weapons;
    auto* fists = hero_test::AddWeaponSlot<Game::Weapons::MeleeWeapon>(weapons, body->transform(), "Fists");
    weapons->WeaponSet.Slots[0].WeaponSlotType = Game::Weapons::WeaponSlotTypes::None;
    auto* bat = hero_test::AddWeaponSlot<Game::Weapons::MeleeWeapon>(weapons, body->transform(), "Bat");
    weapons->ChooseSlot(1);
    ASSERT_EQ(weapons->CurrentWeapon(), bat);
    auto* taken = fists->gameObject()->AddComponent<EnableCounter>();
    Box(kFaceZ, 10, kWallLayer);

    driver->record.jump = true;
    bool climbed = false;
    StepUntil(
        [&] {
            climbed = climbed || controller->IsWallClimbing();
            return rbody->velocity().y < 0;
        },
        2);
    EXPECT_FALSE(climbed);
    EXPECT_TRUE(controller->hasWall());
    EXPECT_EQ(weapons->CurrentWeapon(), fists);
    EXPECT_EQ(taken->enables, 1) << "taken once, not again in every step of the rise";
    // Let go at the top: the same wall is climbed.
    driver->record.jump = false;
    Step(1);
    EXPECT_TRUE(controller->IsWallClimbing());
}

TEST_F(ClimbingTest, AJumpOffTheWallPushesAwayAndTheSensorsRestForASecond) {
    BuildHero();
    RecordingMode* camera = WatchTheCamera();
    Box(kFaceZ, 10, kWallLayer);
    Lift(3);
    StepUntil([&] { return controller->IsWallClimbing() && controller->WallNormal.magnitude() > 0; }, 1);
    ASSERT_TRUE(controller->IsWallClimbing());

    driver->record.jump = true;
    Step(1);
    EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
    EXPECT_TRUE(sensors->Disabled());
    // 500 along the wall's normal on 70 kg.
    EXPECT_NEAR(rbody->velocity().z, -500.0f / 70.0f, 0.3f);
    driver->record.jump = false;
    Step(1);
    EXPECT_FALSE(controller->hasWall());
    EXPECT_EQ(camera->asked, (std::vector<std::string>{"WallClimb", "Default"}));
    StepUntil([&] { return !sensors->Disabled(); }, 2);
    EXPECT_FALSE(sensors->Disabled());
}

// Seen from the body, a contact's normal points out of what it touches.
TEST_F(ClimbingTest, ContactsThatDisagreeBySomeThirtySevenDegreesStopThePushIntoTheWall) {
    BuildHero();
    Box(kFaceZ, 10, kWallLayer);
    Lift(3);
    StepUntil([&] { return controller->IsWallClimbing(); }, 1);
    ASSERT_TRUE(controller->IsWallClimbing());
    animator->ScriptRootMotion({0, 1, 0}, 0);
    Step(1);

    struct Case {
        const char* what;
        std::vector<Vector3> normals;
        float push;
    };
    const Vector3 wall = Vector3::back;
    const std::vector<Case> cases = {
        {"one wall", {wall}, 3},
        {"30 degrees apart", {wall, Quaternion::Euler(0, 30, 0) * wall}, 3},
        {"40 degrees apart: an edge", {wall, Quaternion::Euler(0, 40, 0) * wall}, 0},
        {"the floor does not count", {Vector3::up, wall}, 3},
        {"once disagreeing, always", {wall, Quaternion::Euler(0, 90, 0) * wall, wall}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ContactPoint> contacts;
        Vector3 sum;
        for (const Vector3& n : c.normals) {
            contacts.push_back({body->transform()->position() + Vector3::up, n});
            if (Mathf::Abs(n.y) < 0.5f) sum += n;
        }
        Collision touch;
        touch.contactCount = static_cast<int>(contacts.size());
        touch.contacts = contacts;
        physics_testing::SendCollision(*rbody, physics_testing::Phase::Stay, touch);
        const Vector3 into = -sum.normalized();
        EXPECT_NEAR(Vector3::Distance(controller->WallNormal, sum.normalized()), 0, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(body->transform()->forward(), into), 0, 1e-3f) << "faces the wall";
        controller->OnAnimatorMove();
        EXPECT_NEAR(Vector3::Dot(rbody->velocity(), into), c.push, 1e-3f);
        EXPECT_NEAR(rbody->velocity().y, 1, 1e-3f) << "the animator's climb is kept";
    }
}

// The pull-up moves the body without telling the anti-tunnelling guard. With a high upper point
// the guard's tracked point (1 above the feet) passes below the edge on its way over: the guard
// sees the wall on that path, yet the pull-up still ends on the top.
TEST_F(ClimbingTest, TheTopEdgePullsTheBodyUpOnceEvenWithTheGuardOn) {
    struct Case {
        float upperPoint;  // height of the upper sensor above the feet
    };
    constexpr float kTop = 5.0f;
    for (const Case& c : {Case{1.7f}, Case{2.6f}}) {
        SCOPED_TRACE(c.upperPoint);
        BuildHero();
        sensors->TopPoint->SetLocalPosition({0, c.upperPoint, 0});
        auto* guard = body->AddComponent<DontGoThroughThings>();
        guard->layerMask = (1 << kGroundLayer) | (1 << kWallLayer);
        Box(kFaceZ, kTop, kWallLayer);
        Lift(1);
        StepUntil([&] { return controller->IsWallClimbing(); }, 1);
        ASSERT_TRUE(controller->IsWallClimbing());
        animator->ScriptRootMotion({0, 2, 0}, 0);

        int pullUps = 0;
        bool pulling = false;
        float lowest = 1e9f;  // the body's height from the pull-up's start on
        StepUntil(
            [&] {
                if (controller->IsPullingUp() && !pulling) ++pullUps;
                pulling = controller->IsPullingUp();
                if (pullUps > 0) lowest = Mathf::Min(lowest, body->transform()->position().y);
                return pullUps > 0 && controller->CurAnimState() == AnimState::Move && controller->AnimOnGround();
            },
            4);
        Step(25);
        EXPECT_EQ(pullUps, 1);
        EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
        EXPECT_TRUE(controller->AnimOnGround());
        const Vector3 at = body->transform()->position();
        EXPECT_NEAR(at.y, kTop, 0.05f) << "standing on the top";
        EXPECT_GT(at.z, kFaceZ + 0.3f) << "beyond the edge, not put back in front of the wall";
        // The upper ray lost the wall with the feet that far below the top: never lower again.
        EXPECT_GT(lowest, kTop - c.upperPoint - 0.1f);
        ClearScene();
    }
}

TEST_F(ClimbingTest, SteadyVaultChecksAndClimbingStepsAllocateNothing) {
    BuildHero();
    // A block too high to vault is measured in every step the jump is held; no jump is allowed.
    controller->advancedSettings.jumpRepeatDelayTime = 1000;
    GameObject* block = Box(1.0f, 2.5f, kBlockLayer);
    driver->record.jump = true;
    Step(5);
    ASSERT_EQ(controller->LastObstacle().Type, ObstacleType::ObstacleHigh);
    std::uint64_t before = AllocationCount();
    Step(20);
    EXPECT_EQ(AllocationCount() - before, 0u) << "vault checks";
    driver->record.jump = false;

    Destroy(block);
    Box(kFaceZ, 20, kWallLayer);
    Lift(3);
    StepUntil([&] { return controller->IsWallClimbing(); }, 1);
    ASSERT_TRUE(controller->IsWallClimbing());
    animator->ScriptRootMotion({0, 1, 0}, 0);
    Step(10);
    before = AllocationCount();
    Step(20);
    EXPECT_EQ(AllocationCount() - before, 0u) << "climbing";
    EXPECT_TRUE(controller->IsWallClimbing());
}

// ---- The sensors on their own ----

// Two points 1.7 and 0.6 up, looking along +z at a wall whose face is 0.5 ahead.
class ClimbingSensorsTest : public engine::testing::EngineTest {
protected:
    static constexpr int kWallLayer = 10;

    ClimbingSensorsTest() {
        sensors = AddSensors(GameObject::Create("Player")->transform(), kWallLayer);
        wall = GameObject::Create("Wall");
        wall->SetLayer(kWallLayer);
        wall->transform()->SetPosition({0, 1, 1.5f});
        wall->AddComponent<BoxCollider>()->SetSize({4, 2, 2});
        Step(1);
    }

    // One check per step, as the body makes them.
    ClimbingSensors::Result Check() {
        Step(1);
        return sensors->CheckWall();
    }

    ClimbingSensors* sensors = nullptr;
    GameObject* wall = nullptr;
};

TEST_F(ClimbingSensorsTest, BothRaysOnTheWallSeeItAndOnlyTheLowerOneSeesTheEdge) {
    struct Case {
        float wallTop;
        bool hasWall, climbToTop;
    };
    for (const Case& c : {Case{2.0f, true, false}, Case{1.0f, false, true}, Case{0.4f, false, false}}) {
        wall->transform()->SetPosition({0, c.wallTop - 1, 1.5f});
        Step(30);  // no grace from the case before
        const ClimbingSensors::Result r = Check();
        EXPECT_EQ(r.hasWall, c.hasWall) << c.wallTop;
        EXPECT_EQ(r.climbToTop, c.climbToTop) << c.wallTop;
    }
}

TEST_F(ClimbingSensorsTest, ALostWallIsStillReportedForTenChecks) {
    ASSERT_TRUE(Check().hasWall);
    wall->SetActive(false);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Check().hasWall) << "grace check " << i;
    EXPECT_FALSE(Check().hasWall) << "the eleventh reports the loss";
    EXPECT_FALSE(Check().hasWall);

    // The grace steps come back only with a reported loss, not with the wall seen again.
    wall->SetActive(true);
    ASSERT_TRUE(Check().hasWall);
    wall->SetActive(false);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Check().hasWall);
    wall->SetActive(true);
    ASSERT_TRUE(Check().hasWall);
    wall->SetActive(false);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Check().hasWall) << "grace check " << i;
    EXPECT_FALSE(Check().hasWall) << "only the six steps left";
}

TEST_F(ClimbingSensorsTest, ACheckLongAfterTheLastGetsNoGrace) {
    struct Case {
        int idleSteps;  // of 0.02 s
        bool graced;
    };
    for (const Case& c : {Case{20, true}, Case{30, false}}) {
        wall->SetActive(true);
        ASSERT_TRUE(Check().hasWall);
        wall->SetActive(false);
        Step(c.idleSteps);
        EXPECT_EQ(sensors->CheckWall().hasWall, c.graced) << c.idleSteps;
        while (Check().hasWall) {
        }
    }
}

TEST_F(ClimbingSensorsTest, AfterAJumpOffTheSensorsSeeNothingForASecond) {
    ASSERT_TRUE(Check().hasWall);
    sensors->DisableSensorsForJumpOffTheWall();
    // No grace either: the wall is there, and still nothing for a second.
    Step(49);
    EXPECT_FALSE(sensors->CheckWall().hasWall);
    Step(2);
    EXPECT_TRUE(sensors->CheckWall().hasWall);

    // A second jump half a second after the first gets its whole second too.
    sensors->DisableSensorsForJumpOffTheWall();
    Step(25);
    sensors->DisableSensorsForJumpOffTheWall();
    Step(45);
    EXPECT_FALSE(sensors->CheckWall().hasWall) << "1.4 s after the first jump";
    Step(6);
    EXPECT_TRUE(sensors->CheckWall().hasWall);
}

TEST(ClimbingSensorsSetUpTest, ASensorWithoutItsPointsSaysSoAndSeesNoWall) {
    engine::Runtime runtime;
    LogCapture log;
    auto* sensors = GameObject::Create("ClimbingSensors")->AddComponent<ClimbingSensors>();
    runtime.Frame(0.02);
    EXPECT_TRUE(log.Contains(LogType::Error, "ClimbingSensors needs TopPoint, BottomPoint and playerTransform"));
    const ClimbingSensors::Result r = sensors->CheckWall();
    EXPECT_FALSE(r.hasWall);
    EXPECT_FALSE(r.climbToTop);
}

}  // namespace
