/*
 * Sends a hero with real physics through rope shots and checks what the shot takes hold of, how
 * the rope flight begins and ends, how hard dragged things are pulled, and when the buttons show.
 * The fixture builds the whole scene before each test, lets the hero settle and waits out the shot
 * cooldown. A test then places boxes or walls ahead of the remembered `eyeAt`, holds the rope
 * input for one step and steps the simulation until the controller leaves its starting state. What
 * a case makes is listed in `made`; a loop over cases has to discard it and wait out the cooldown
 * before the next shot, or the next ray meets leftovers or is refused.
 */
#include "camera/camera_manager.h"
#include "combat/humanoid_status_npc.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/smart_humanoid_controller.h"
#include "core/point_sound_manager.h"
#include "core/pool_manager.h"
#include "core/pseudo_dynamic_object.h"
#include "hero/hero_body.h"
#include "hero/human.h"
#include "hero/rope.h"
#include "hero/target_manager.h"
#include "platform/allocations.h"
#include "platform/json.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "vehicles/drivable_car.h"
#include "vehicles/drivable_motorcycle.h"
#include "vehicles/dummy_driver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace rope_testing {

// A camera mode that stays where it is and remembers the configurations asked of it.
class StillMode : public CameraMode {
public:
    static void Describe(engine::TypeBuilder<StillMode>&) {}
    ::Type Type() const override { return kind; }
    void SetCameraConfigMode(const std::string& name) override { configs.push_back(name); }

    ::Type kind = ::Type::ThirdPerson;
    // In call order, so `back()` is the configuration asked for last.
    std::vector<std::string> configs;
};

}  // namespace rope_testing

ENGINE_TYPE(rope_testing::StillMode, CameraMode)

namespace {

using namespace engine;
using Game::Character::CharacterController::Human;
using Game::Character::CharacterController::TargetManager;
using Game::Enemy::HumanoidStatusNPC;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::PseudoDynamicObject;
using hero_testing::AnimationController;
using hero_testing::AnimState;
using rope_testing::StillMode;
using RopeState = AnimationController::RopeShootState;

// Layer numbers, not masks: SetUp shifts 1 by them, so layer 9 becomes the mask 512.
constexpr int kWallLayer = 9;    // "SimpleStaticObject"
constexpr int kBlockLayer = 10;  // "ComplexStaticObject"
constexpr int kSmallDynamicLayer = 11;
constexpr int kDragLayer = 14;   // "BigDynamic"
// Taken once per accepted shot. The button test goes one below it, to 9, to make the hero too
// tired to shoot.
constexpr float kStaminaCost = 10.0f;

// The hero on a small patch of ground (what lies ahead floats), a camera rig that aims the rope
// through the middle of the screen, and the rope drawn from the hero.
class RopeSwingTest : public hero_testing::HeroBodyTest {
protected:
    // Reads `withFlyMode` while building the rig, so a derived fixture has to set the flag before
    // calling this.
    void SetUp() override {
        // The crosshair rests at (400, 300), the middle of this screen, so the aim ray runs along
        // the camera's forward direction.
        Screen::SetSize(800, 600, 96);
        Build(true, 70.0f, true);
        // The top ends 3 units from its centre. A flight toward a wall at 20 or 60 therefore
        // leaves the ground behind, which would otherwise cancel it.
        ground->GetComponent<BoxCollider>()->SetSize({6.0f, 1.0f, 6.0f});
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        auto* sounds = GameObject::Create("Sounds")->AddComponent<Game::GlobalComponent::PointSoundManager>();
        sounds->AudioClips.emplace_back();
        sounds->AudioClips.back().type = Game::GlobalComponent::TypeOfSound::RopeShoot;

        GameObject* rig = GameObject::Create("Rig");
        // Kept inactive until the modes, the start mode and the target are set, so the camera
        // manager does not start with them empty.
        rig->SetActive(false);
        GameObject* eye = GameObject::Create("Camera", rig->transform());
        lens = eye->AddComponent<Camera>();
        // Well past the longest ray in these tests, the 1000 units of a shot straight up.
        lens->farClipPlane = 5000.0f;
        cameras = eye->AddComponent<CameraManager>();
        startMode = GameObject::Create("ThirdPerson", rig->transform())->AddComponent<StillMode>();
        if (withFlyMode) {
            flyMode = GameObject::Create("Fly", rig->transform())->AddComponent<StillMode>();
            // Set while the rig is still inactive, so the mode already counts as the fly mode when
            // the rig wakes.
            flyMode->kind = ::Type::Fly;
        }
        cameras->ActivateModeOnStart = startMode;
        cameras->CameraTarget = body->transform();
        rig->SetActive(true);

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        Image* crosshair = GameObject::Create("Crosshair", canvas->transform())->AddComponent<RectTransform>()
                               ->gameObject()->AddComponent<Image>();
        RectTransform* rest = GameObject::Create("CrosshairStart", canvas->transform())->AddComponent<RectTransform>();
        rest->SetPosition({400.0f, 300.0f});
        aim = GameObject::Create("TargetManager")->AddComponent<TargetManager>();
        aim->Camera = lens;
        aim->CrosshairImage = crosshair;
        aim->CrosshairStart = rest;

        GameObject* line = GameObject::Create("Rope");
        line->AddComponent<LineRenderer>()->SetSharedMaterial(Material::Create(nullptr));
        rope = line->AddComponent<RopeNamespace::Rope>();
        rope->HookPlaceholder = body->transform();

        controller->useRope = true;
        controller->EnableClimbWalls = true;
        // The three masks decide what a hit does: a wall starts a flight, a drag layer starts a
        // pull, and the blocking layer makes the shot fail.
        controller->WallsLayerMask = 1 << kWallLayer;
        controller->DragLayerMask = (1 << kDragLayer) | (1 << kSmallDynamicLayer);
        controller->DoNotShootThroughThisLayerMask = 1 << kBlockLayer;
        controller->StaminaCost = kStaminaCost;
        controller->rope = rope;
        // Counts the hop that a wall shot from the ground begins with.
        controller->JumpEvent.Subscribe([this] { ++jumps; });
        Settle();
        Step(50);  // past the first shot's cooldown
        // Taken only after settling, so it is the body's resting place. Boxes, walls and the
        // hero's return are all measured from it.
        eyeAt = rbody->position();
        AimAlong(Vector3::forward);
    }

    // The camera at the hero's body, looking along `direction`.
    void AimAlong(Vector3 direction) {
        // A look rotation needs an up vector that is not parallel to the view. Within about 8
        // degrees of vertical (cosine 0.99) world up is too close to it, so forward stands in.
        const Vector3 up = std::abs(direction.normalized().y) > 0.99f ? Vector3::forward : Vector3::up;
        lens->transform()->SetPositionAndRotation(eyeAt, Quaternion::LookRotation(direction, up));
    }

    // The rope button held for one step.
    void Shoot() {
        // Cleared again after the step, so later steps do not ask for another shot by themselves.
        driver->record.shootRope = true;
        Step();
        driver->record.shootRope = false;
    }

    // Steps until the rope leaves `state`, for at most `seconds`.
    void StepWhile(RopeState state, float seconds) {
        // The state is checked before each step, so nothing runs if the rope has already left
        // `state`. One second allows 50 steps. Running out of time is not reported, so callers
        // check the state afterwards.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f) && controller->RopeState() == state; ++i) Step();
    }

    // 55 steps of 0.02 s make 1.1 s, just over the second during which another shot is refused.
    void WaitCooldown() { Step(55); }

    // A box on `layer` whose near face is `distance` ahead of the eye along `direction`.
    GameObject* Box(const char* name, int layer, float distance, Vector3 direction = Vector3::forward, float size = 1.0f) {
        GameObject* box = GameObject::Create(name);
        box->SetLayer(layer);
        // The centre lies half a size beyond the near face: a box of size 1 at distance 10 is
        // centred at 10.5.
        box->transform()->SetPosition(eyeAt + direction.normalized() * (distance + size * 0.5f));
        // Turned to face the ray, so the distance along the ray is exact at any pitch. Up is
        // swapped near vertical for the same reason as in AimAlong.
        box->transform()->SetRotation(Quaternion::LookRotation(direction.normalized(),
                                                               std::abs(direction.y) > 0.99f ? Vector3::forward : Vector3::up));
        box->AddComponent<BoxCollider>()->SetSize({size, size, size});
        made.emplace_back(box);
        return box;
    }

    // Takes away what a case made, pooled copies back to their pools.
    void Discard(GameObject* object) {
        // ReturnToPool gives false for an object that is not a pooled copy. Such an object is
        // destroyed at once, not at the end of the frame, so the next ray cannot hit it.
        if (object && !pools->ReturnToPool(object)) DestroyImmediate(object);
    }
    void DiscardMade() {
        // Latest first: what a case made last may hang below what it made first.
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            // An entry can be dead by now, destroyed by the test itself or along with its parent.
            if (*it) Discard(it->Get());
        }
        made.clear();
    }

    // The hero back at its start, at rest in its default state.
    void StandAgain() {
        // The reset ends whatever the rope was doing before the body is moved. The velocity has to
        // go as well, or the speed of a flight would carry the hero off the small ground while it
        // settles.
        controller->Reset();
        body->transform()->SetPosition(eyeAt);
        rbody->SetVelocity(Vector3::zero);
        Settle();
        WaitCooldown();
    }

    // A wall across the way at `distance` ahead, 40 wide and high.
    GameObject* Wall(float distance) {
        GameObject* wall = GameObject::Create("Wall");
        wall->SetLayer(kWallLayer);
        // Half the wall's thickness of 1 is added, so the near face is at `distance`. It reaches
        // 20 units above and below the eye, enough to meet a hero that drifts up or down on the
        // way.
        wall->transform()->SetPosition(eyeAt + Vector3(0.0f, 0.0f, distance + 0.5f));
        wall->AddComponent<BoxCollider>()->SetSize({40.0f, 40.0f, 1.0f});
        made.emplace_back(wall);
        return wall;
    }

    // A rope shot at the wall `distance` ahead, stepped until the hero swings.
    void SwingTo(float distance) {
        Wall(distance);
        Shoot();
        // A failed ASSERT leaves only this helper and not the calling test, which then goes on
        // without a swing.
        ASSERT_EQ(controller->RopeState(), RopeState::FlyStarting);
        StepWhile(RopeState::FlyStarting, 1.0f);
        ASSERT_EQ(controller->RopeState(), RopeState::Flying);
    }

    // Gives an object to copy from, such as a ragdoll or a controller, rather than a thing
    // standing in the scene.
    GameObject* Template(const char* json) { return runtime.CreateTemplate(Json::parse(json), "test"); }

    bool withFlyMode = true;
    // References rather than plain pointers, so an object destroyed early reads as null in
    // DiscardMade.
    std::vector<Ref<GameObject>> made;
    PoolManager* pools = nullptr;
    Camera* lens = nullptr;
    CameraManager* cameras = nullptr;
    StillMode* startMode = nullptr;
    StillMode* flyMode = nullptr;
    TargetManager* aim = nullptr;
    RopeNamespace::Rope* rope = nullptr;
    Vector3 eyeAt;
    int jumps = 0;
};

// --- the aim and the reach ---

// The horizontal reach is 100 whatever the pitch; straight up the ray stops at ten reaches.
TEST_F(RopeSwingTest, TheRayReachesOneHundredAcrossAtAnyPitchAndStaysFiniteStraightUp) {
    struct Case {
        const char* what;
        float pitch;     // degrees above the horizon
        float distance;  // of the thing along the ray
        bool taken;
        float rayLength;
    };
    // The ray length is 100 / cos(pitch): at 30 degrees 100 / 0.866 = 115.47. A thing at 114.5 is
    // then 99.2 across and taken, one at 116.5 is 100.9 across and missed. At 90 degrees the
    // quotient would grow without bound, so it stops at 10 * 100 = 1000.
    const Case cases[] = {
        {"ahead, within reach", 0.0f, 99.0f, true, 100.0f},
        {"ahead, out of reach", 0.0f, 101.0f, false, 100.0f},
        {"30 degrees up, within reach", 30.0f, 114.5f, true, 115.47f},
        {"30 degrees up, out of reach", 30.0f, 116.5f, false, 115.47f},
        {"straight up, far", 90.0f, 900.0f, true, 1000.0f},
        {"straight up, beyond ten reaches", 90.0f, 1100.0f, false, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float pitch = c.pitch * Mathf::Deg2Rad;
        // A unit vector, so Box distances are true lengths along the ray. At 90 degrees the float
        // cosine is tiny but not exactly zero, which is how an unlimited ray length would get out
        // of hand.
        const Vector3 direction(0.0f, std::sin(pitch), std::cos(pitch));
        AimAlong(direction);
        GameObject* thing = Box("Thing", kDragLayer, c.distance, direction);
        Shoot();
        if (c.taken) {
            EXPECT_EQ(controller->RopeState(), RopeState::DragStarting);
            // The target is the very box that was placed, not merely something on the drag layer.
            EXPECT_EQ(rope->movingTarget.Get(), thing->transform());
        } else {
            EXPECT_EQ(controller->RopeState(), RopeState::Default);
            EXPECT_FALSE(controller->IsRopeFlying());
            EXPECT_TRUE(rope->failShoot);
            EXPECT_TRUE(std::isfinite(rope->offset.magnitude()));
            EXPECT_NEAR(rope->offset.magnitude(), c.rayLength, 0.05f) << "the failed rope shows the whole ray";
        }
        // Lets an accepted pull run out before its box is removed. After a miss the state is
        // already Default and no step is taken.
        StepWhile(RopeState::DragStarting, 1.0f);
        DiscardMade();
        WaitCooldown();
    }
}

TEST_F(RopeSwingTest, ForceScaleIsTheDistanceLessAHundredthOfItsSquareLessOne) {
    struct Case {
        float d, scale;
    };
    // d - d * d / 100 - 1, so 10 gives 10 - 1 - 1 = 8 and 70 gives 70 - 49 - 1 = 20. The pull is
    // strongest at 50 with 24 and turns negative at both ends, where it pushes away.
    for (const Case& c : {Case{10, 8}, Case{50, 24}, Case{70, 20}, Case{100, -1}, Case{0, -1}}) {
        EXPECT_FLOAT_EQ(AnimationController::ForceScale(c.d), c.scale) << c.d;
    }
    EXPECT_TRUE(AnimationController::LayerInLayerMask(kWallLayer, 1 << kWallLayer));
    EXPECT_FALSE(AnimationController::LayerInLayerMask(kDragLayer, 1 << kWallLayer));
}

// --- which hit the rope takes ---

TEST_F(RopeSwingTest, TheWalkPassesOverHitsItMayNotTake) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool superFlying;
        RopeState expected;
        // True when the nearer thing was passed over and the box at 10 was taken instead.
        bool farThingHeld;
    };
    // Each arrangement puts something between the eye and the far box. The near box spans only 0.8
    // to 0.9, so all of it lies within one unit.
    const Case cases[] = {
        {"a thing nearer than one unit", [&] { Box("Near", kDragLayer, 0.8f, Vector3::forward, 0.1f); }, false,
         RopeState::DragStarting, true},
        {"a thing tagged Player", [&] { Box("Mate", kDragLayer, 5.0f)->SetTag("Player"); }, false, RopeState::DragStarting,
         true},
        {"a wall on foot", [&] { Box("Wall", kWallLayer, 5.0f); }, false, RopeState::FlyStarting, false},
        {"a wall in super flight", [&] { Box("Wall", kWallLayer, 5.0f); }, true, RopeState::DragStarting, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* far = Box("Far", kDragLayer, 10.0f);
        c.arrange();
        // Set just for the shot, so the steps that follow run as on foot.
        controller->IsSuperFlying = c.superFlying;
        Shoot();
        controller->IsSuperFlying = false;
        EXPECT_EQ(controller->RopeState(), c.expected);
        // Compared as a yes or no, since a wall shot holds no moving target and must give false
        // here.
        EXPECT_EQ(rope->movingTarget.Get() == far->transform(), c.farThingHeld);
        DiscardMade();
        // Whatever the shot began ends before the next.
        for (int i = 0; i < 200 && controller->IsRopeFlying(); ++i) Step();
        StandAgain();
    }
}

TEST_F(RopeSwingTest, ABlockingLayerFirstFailsTheShotAndTakesNoStamina) {
    Box("Glass", kBlockLayer, 5.0f);
    GameObject* prop = Box("Prop", kDragLayer, 10.0f);
    auto* pseudo = prop->AddComponent<PseudoDynamicObject>();
    Shoot();
    EXPECT_EQ(controller->RopeState(), RopeState::Default);
    EXPECT_FALSE(controller->IsRopeFlying());
    EXPECT_TRUE(rope->failShoot);
    EXPECT_FLOAT_EQ(hero->stats.stamina.Current, hero->stats.stamina.Max);
    // A full second, longer than the roughly half second between a shot and its pull, so a pull
    // still pending would show by now.
    Step(50);
    EXPECT_FALSE(pseudo->alreadyDynamic()) << "nothing behind the block is pulled";
}

TEST_F(RopeSwingTest, NoDragTargetIsTakenWhileGlidingOrOnTheWall) {
    GameObject* prop = Box("Prop", kDragLayer, 10.0f);
    controller->SetIsGliding(true);
    // Called directly instead of through the input, so no step runs while the gliding flag is set.
    controller->ShootRope();
    controller->SetIsGliding(false);
    EXPECT_EQ(controller->RopeState(), RopeState::Default);
    EXPECT_TRUE(rope->failShoot);

    WaitCooldown();
    // Its near face is at 10, the same as the wall's below, so it would compete with the wall for
    // the next shot.
    DestroyImmediate(prop);
    Wall(10.0f);
    Shoot();
    // Set while the rope is still starting, so the take-off turns into a climb.
    controller->SethasWall(true);
    StepWhile(RopeState::FlyStarting, 1.0f);
    ASSERT_EQ(controller->CurAnimState(), AnimState::WallClimb);
    // Without this wait the next shot could fail for the cooldown and prove nothing about the
    // wall.
    WaitCooldown();
    DiscardMade();
    Box("Prop", kDragLayer, 2.0f);
    controller->ShootRope();
    EXPECT_EQ(controller->RopeState(), RopeState::Default);
    EXPECT_TRUE(rope->failShoot);
}

// --- cooldown ---

TEST_F(RopeSwingTest, ASecondShotWithinASecondDoesNothing) {
    Box("Prop", kDragLayer, 10.0f);
    Shoot();
    ASSERT_EQ(controller->RopeState(), RopeState::DragStarting);
    // The stamina goes at the shot itself, before anything has been pulled.
    EXPECT_FLOAT_EQ(hero->stats.stamina.Current, hero->stats.stamina.Max - kStaminaCost);
    StepWhile(RopeState::DragStarting, 1.0f);
    ASSERT_FALSE(controller->IsRopeFlying());

    Step(5);  // 0.7 s after the first
    Shoot();
    EXPECT_EQ(controller->RopeState(), RopeState::Default);
    EXPECT_FALSE(controller->IsRopeFlying());
    EXPECT_FLOAT_EQ(hero->stats.stamina.Current, hero->stats.stamina.Max - kStaminaCost) << "no stamina for it";

    // The shot refused at 0.7 s must not restart the cooldown: this one comes about 0.4 s after
    // it, but more than a second after the accepted one.
    Step(20);
    Shoot();
    EXPECT_EQ(controller->RopeState(), RopeState::DragStarting);
}

// --- rope flight ---

TEST_F(RopeSwingTest, AWallShotOnTheGroundHopsThenTakesOffUnderTheFlyCamera) {
    // Nothing but the wall lies ahead, so the shot passes through its stages in order: the hop
    // with gravity off, the wait, then the take-off, when the camera changes.
    Wall(20.0f);
    Shoot();
    EXPECT_EQ(controller->RopeState(), RopeState::FlyStarting);
    EXPECT_TRUE(controller->IsRopeFlying());
    EXPECT_EQ(jumps, 1);
    EXPECT_FALSE(rbody->useGravity());
    EXPECT_FALSE(controller->CanShootInCurrentState()) << "no gun on the rope";
    EXPECT_NEAR(rbody->velocity().y, 10.0f, 0.5f) << "the hop";
    EXPECT_NEAR(Vector3::Distance(rope->staticTarget, eyeAt + Vector3(0.0f, 0.0f, 20.0f)), 0.0f, 1e-3f)
        << "the rope ends at the hit point";

    Step(15);  // 0.32 s: still waiting
    EXPECT_EQ(controller->RopeState(), RopeState::FlyStarting);
    EXPECT_EQ(cameras->GetCurrentCameraMode(), startMode);
    StepWhile(RopeState::FlyStarting, 1.0f);
    EXPECT_EQ(controller->RopeState(), RopeState::Flying);
    EXPECT_EQ(cameras->GetCurrentCameraMode(), flyMode);
    // The impulse needs one physics step before it shows in the velocity.
    Step();
    EXPECT_GT(rbody->velocity().z, 10.0f) << "the take-off impulse";
}

// Near enough for ten steps at its speed the hero is put on the wall, facing it.
TEST_F(RopeSwingTest, TheFlightFinishesOnTheWallAndTheCameraComesBack) {
    SwingTo(20.0f);
    // At most 3 s of flight, so a hero that never arrives fails the next check instead of hanging
    // the test.
    for (int i = 0; i < 150 && controller->IsRopeFlying(); ++i) Step();
    ASSERT_FALSE(controller->IsRopeFlying());
    EXPECT_EQ(controller->CurAnimState(), AnimState::WallClimb);
    EXPECT_EQ(controller->RopeState(), RopeState::Default);
    // The target lies one unit below the hit point; the body is put half a unit off the wall,
    // and the climb presses it on toward the wall from there.
    const Vector3 at = body->transform()->position();
    // The wall's face is at 20, so half a unit off it is 19.5. The upper bound leaves room for the
    // climb's push toward the wall.
    EXPECT_GT(at.z, 19.5f - 0.05f);
    EXPECT_LT(at.z, 19.7f);
    EXPECT_NEAR(at.y, eyeAt.y - 1.0f, 0.05f);
    EXPECT_NEAR(Vector3::Dot(body->transform()->forward(), Vector3::forward), 1.0f, 1e-3f);
    EXPECT_EQ(rope->state, RopeNamespace::State::disabled);

    // Reports the wall as still held, so the hero goes on climbing through the next step, when the
    // camera is checked.
    controller->SethasWall(true);
    Step();
    EXPECT_EQ(cameras->GetCurrentCameraMode(), startMode);
    ASSERT_FALSE(startMode->configs.empty());
    EXPECT_EQ(startMode->configs.back(), "WallClimb");
}

TEST_F(RopeSwingTest, AWallHeldAtTakeOffClimbsWithoutFlying) {
    Wall(20.0f);
    Shoot();
    // Given during the wait after the hop, so the wall is already held when the take-off is due.
    controller->SethasWall(true);
    StepWhile(RopeState::FlyStarting, 1.0f);
    EXPECT_EQ(controller->CurAnimState(), AnimState::WallClimb);
    EXPECT_FALSE(controller->IsRopeFlying());
    EXPECT_EQ(rope->state, RopeNamespace::State::disabled);
    EXPECT_EQ(cameras->GetCurrentCameraMode(), startMode);
    // A real take-off passes 10 within one step, so 3 tells the two apart while allowing for the
    // press toward the wall.
    EXPECT_LT(std::abs(rbody->velocity().z), 3.0f) << "no take-off impulse";
}

TEST_F(RopeSwingTest, ATouchedWallFinishesOrCancelsTheFlightByItsSlope) {
    struct Case {
        const char* what;
        int layer;
        Vector3 normal;
        bool stillFlying;
        bool onTheWall;
    };
    // The normal's direction decides. A level normal means an upright face to climb, one pointing
    // up means a surface to stand on, which ends the flight without a climb. Off the walls mask
    // the normal does not matter and the flight goes on.
    const Case cases[] = {
        {"an upright wall", kWallLayer, {0.0f, 0.0f, -1.0f}, false, true},
        {"a ledge's top", kWallLayer, {0.0f, 1.0f, 0.0f}, false, false},
        {"something off the walls mask", kDragLayer, {0.0f, 0.0f, -1.0f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A far wall keeps the hero in the air, so the only contact that matters is the one handed
        // in below.
        SwingTo(60.0f);
        GameObject* touched = Box("Touched", c.layer, 30.0f);
        const Vector3 point = rbody->position() + Vector3(0.0f, 0.5f, 0.4f);
        // The collision below only views this local through a span, so it has to outlive the
        // OnCollisionEnter call.
        const ContactPoint contact{point, c.normal, nullptr, touched->GetComponent<Collider>(), 0.0f};
        Collision collision;
        collision.collider = touched->GetComponent<Collider>();
        collision.gameObject = touched;
        collision.transform = touched->transform();
        collision.contactCount = 1;
        collision.contacts = std::span<const ContactPoint>(&contact, 1);
        // Handed over by hand, since the point and the normal of a contact found by physics could
        // not be fixed exactly.
        controller->OnCollisionEnter(collision);
        EXPECT_EQ(controller->IsRopeFlying(), c.stillFlying);
        EXPECT_EQ(controller->CurAnimState() == AnimState::WallClimb, c.onTheWall);
        if (c.onTheWall) {
            // The body is put half a unit out from the contact point along the normal, which here
            // is toward the hero.
            EXPECT_NEAR(Vector3::Distance(body->transform()->position(), point + c.normal * 0.5f), 0.0f, 1e-3f);
        }
        DiscardMade();
        StandAgain();
    }
}

TEST_F(RopeSwingTest, GroundAHeldWallOrJumpCancelTheFlight) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool climbs;  // the hero holds on to the wall instead
    };
    // Each action is something the controller notices during its next steps. The ground case
    // simply puts the hero back at its resting place in mid-flight.
    const Case cases[] = {
        {"jump held", [&] { driver->record.jump = true; }, false},
        {"a wall held", [&] { controller->SethasWall(true); }, true},
        {"the ground", [&] {
             body->transform()->SetPosition(eyeAt);
             rbody->SetVelocity(Vector3::zero);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwingTo(60.0f);
        Step(3);
        c.act();
        Step(2);
        // Both inputs are cleared whichever case ran, so neither leaks into the next swing.
        driver->record.jump = false;
        controller->SethasWall(false);
        EXPECT_FALSE(controller->IsRopeFlying());
        EXPECT_EQ(controller->RopeState(), RopeState::Default);
        EXPECT_EQ(controller->CurAnimState() == AnimState::WallClimb, c.climbs);
        EXPECT_EQ(rope->state, RopeNamespace::State::disabled);
        EXPECT_NEAR(Vector3::Dot(body->transform()->up(), Vector3::up), 1.0f, 1e-3f) << "upright";
        // The jump and climb cases end in the air or on the wall, and the camera is expected back
        // only once the hero stands on the ground.
        body->transform()->SetPosition(eyeAt);
        rbody->SetVelocity(Vector3::zero);
        Settle();
        EXPECT_EQ(cameras->GetCurrentCameraMode(), startMode) << "back on the ground, the camera comes back";
        DiscardMade();
        StandAgain();
    }
}

// Changes the flag before the base SetUp runs, since that is where the rig gets its fly mode or
// goes without.
class RopeSwingWithoutFlyModeTest : public RopeSwingTest {
protected:
    void SetUp() override {
        withFlyMode = false;
        RopeSwingTest::SetUp();
    }
};

TEST_F(RopeSwingWithoutFlyModeTest, ARigWithoutAFlyModeKeepsItsCameraAndTheHeroStillFlies) {
    // SwingTo itself asserts that the hero reaches Flying, so only the camera is left to check.
    SwingTo(20.0f);
    EXPECT_EQ(cameras->GetCurrentCameraMode(), startMode);
}

TEST_F(RopeSwingTest, ASteadySwingAllocatesNothing) {
    // Far enough that the 15 steps below end well before the wall.
    SwingTo(80.0f);
    // Lets whatever the take-off allocates happen before the count is taken.
    Step(5);
    ASSERT_EQ(controller->RopeState(), RopeState::Flying);
    const std::uint64_t before = AllocationCount();
    Step(10);
    EXPECT_EQ(AllocationCount() - before, 0u);
    // Confirms that the counted steps were all flight and not a finish or a cancel.
    EXPECT_EQ(controller->RopeState(), RopeState::Flying);
}

// --- drag ---

// Each kind of thing dragged from `distance`: the velocity change of the body that is pushed.
TEST_F(RopeSwingTest, EachKindOfThingTakesItsShareOfThePull) {
    struct Case {
        const char* what;
        float distance;
        // Makes the thing with its near face at the distance; gives the body that is pushed.
        std::function<Rigidbody*(float)> make;
        float pull;  // toward the hero
        float lift;
        std::function<void()> after;
    };
    // The make functions return null where the pushed body does not exist yet. They leave the
    // object in one of these variables, and the loop looks the body up after the pull.
    PseudoDynamicObject* lastProp = nullptr;
    auto makeProp = [&](float d) -> Rigidbody* {
        lastProp = Box("Prop", kDragLayer, d)->AddComponent<PseudoDynamicObject>();
        return nullptr;  // made when it turns dynamic
    };
    Human* person = nullptr;
    auto makePerson = [&](float d) -> Rigidbody* {
        GameObject* object = Box("Person", kDragLayer, d);
        // Inactive while the ragdoll is assigned, so the component does not wake without it.
        object->SetActive(false);
        person = object->AddComponent<Human>();
        person->Ragdoll = Template(R"({"name": "PersonRagdoll", "components": [{"type": "Rigidbody", "useGravity": false}]})");
        object->SetActive(true);
        person->Initialization(true);
        return nullptr;  // the ragdoll's, once it lies
    };
    HumanoidStatusNPC* npc = nullptr;
    // The hips weigh 100, yet the expected change equals that of the other ragdolls: the pull sets
    // a change of velocity, whatever the mass.
    GameObject* npcRagdoll = Template(R"({"name": "NpcRagdoll", "children": [{"name": "metarig", "children": [
        {"name": "hips", "components": [{"type": "Rigidbody", "useGravity": false, "mass": 100}]}]}]})");
    GameObject* smartTemplate = Template(R"({"name": "Smart", "components": [{"type": "SmartHumanoidController"}]})");
    Game::Enemy::BaseNPC* npcRoot = nullptr;
    auto makeNpc = [&](float d) -> Rigidbody* {
        GameObject* object = Box("Npc", kDragLayer, d);
        npcRoot = object->AddComponent<Game::Enemy::BaseNPC>();
        npcRoot->Controllers.push_back({Game::Enemy::BaseNPC::NPCControllerType::Smart,
                                        smartTemplate->GetComponent<Game::Enemy::BaseControllerNPC>()});
        npc = object->AddComponent<HumanoidStatusNPC>();
        npc->BaseNPC = npcRoot;
        npc->Ragdoll = npcRagdoll;
        return nullptr;
    };
    Game::Enemy::RagdollWakeUper* wakeUper = nullptr;
    Rigidbody* thigh = nullptr;
    auto makeBone = [&](float d) -> Rigidbody* {
        GameObject* lying = GameObject::Create("Lying");
        made.emplace_back(lying);
        GameObject* metarig = GameObject::Create("metarig", lying->transform());
        GameObject* hips = GameObject::Create("hips", metarig->transform());
        // The hips sit behind the bone, whose centre is at d + 0.5, so the ray meets the bone
        // first.
        hips->transform()->SetPosition(eyeAt + Vector3(0.0f, 0.0f, d + 1.5f));
        auto* hipsBody = hips->AddComponent<Rigidbody>();
        hipsBody->SetUseGravity(false);
        wakeUper = hips->AddComponent<Game::Enemy::RagdollWakeUper>();
        wakeUper->CurrentState = Game::Enemy::RagdollState::Animated;  // getting up
        // Box lists the bone after its root, so DiscardMade takes the child away before the
        // parent.
        GameObject* bone = Box("thigh", kSmallDynamicLayer, d);
        bone->transform()->SetParent(hips->transform());
        thigh = bone->AddComponent<Rigidbody>();
        thigh->SetUseGravity(false);
        return hipsBody;
    };
    std::vector<WheelCollider*> wheels;
    auto makeCar = [&](float d) -> Rigidbody* {
        GameObject* car = GameObject::Create("Car");
        made.emplace_back(car);
        // Woken only when the shell, the wheels and the vehicle component are all in place.
        car->SetActive(false);
        car->transform()->SetPosition(eyeAt + Vector3(0.0f, 0.0f, d + 1.0f));
        auto* carBody = car->AddComponent<Rigidbody>();
        carBody->SetUseGravity(false);
        carBody->SetMass(1000.0f);
        GameObject* shell = GameObject::Create("Shell", car->transform());
        shell->SetLayer(kDragLayer);
        shell->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 2.0f});
        wheels.clear();
        for (const char* name : {"WheelL", "WheelR"}) {
            GameObject* wheel = GameObject::Create(name, car->transform());
            wheel->transform()->SetLocalPosition({0.0f, -0.6f, 0.0f});
            wheels.push_back(wheel->AddComponent<WheelCollider>());
            // Braked beforehand, so the zero checked later can only come from the pull.
            wheels.back()->SetBrakeTorque(100.0f);
        }
        car->AddComponent<Game::Vehicle::DrivableCar>();
        car->SetActive(true);
        return carBody;
    };
    Game::Vehicle::DrivableMotorcycle* motorcycle = nullptr;
    auto makeMotorcycle = [&](float d) -> Rigidbody* {
        GameObject* bike = GameObject::Create("Motorcycle");
        made.emplace_back(bike);
        bike->transform()->SetPosition(eyeAt + Vector3(0.0f, 0.0f, d + 0.5f));
        auto* bikeBody = bike->AddComponent<Rigidbody>();
        bikeBody->SetUseGravity(false);
        // Frozen beforehand, so finding no constraints afterwards shows that the pull released
        // them.
        bikeBody->SetConstraints(RigidbodyConstraints::FreezeRotation);
        GameObject* frame = GameObject::Create("Frame", bike->transform());
        frame->SetLayer(kDragLayer);
        frame->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
        motorcycle = bike->AddComponent<Game::Vehicle::DrivableMotorcycle>();
        auto* driver = GameObject::Create("Dummy")->AddComponent<Game::Vehicle::DummyDriver>();
        made.emplace_back(driver->gameObject());
        driver->DriverModel = Template(R"({"name": "Rider"})");
        GameObject* npcTemplate = Template(R"({"name": "RiderNpc", "components": [{"type": "HumanoidStatusNPC"}]})");
        npcTemplate->GetComponent<HumanoidStatusNPC>()->Ragdoll = npcRagdoll;
        driver->DriverNPC = npcTemplate;
        // Puts the rider on the motorcycle. The pull is then expected to throw it off as a pooled
        // NPC with its own ragdoll.
        driver->InitDriver(motorcycle);
        return bikeBody;
    };
    // At 10 units ForceScale gives 8. A prop changes by exactly that, with a lift of 5. People,
    // NPCs and ragdolls take six times both, 48 and 30, and vehicles one and a half times the
    // pull, 12, with the plain lift. The four props follow the curve: 8, 24, 20, then -1.
    const Case cases[] = {
        {"a prop at 10", 10.0f, makeProp, 8.0f, 5.0f, nullptr},
        {"a prop at 50", 50.0f, makeProp, 24.0f, 5.0f, nullptr},
        {"a prop at 70", 70.0f, makeProp, 20.0f, 5.0f, nullptr},
        {"a prop at 100, pushed away", 100.0f, makeProp, -1.0f, 5.0f, nullptr},
        {"a person", 10.0f, makePerson, 48.0f, 30.0f, nullptr},
        {"an NPC", 10.0f, makeNpc, 48.0f, 30.0f,
         [&] {
             auto* smart = dynamic_cast<Game::Enemy::SmartHumanoidController*>(npcRoot->CurrentController());
             ASSERT_NE(smart, nullptr) << "it turns to fight";
             EXPECT_TRUE(smart->IsInited());
             ASSERT_EQ(smart->TargetInSightSensor().size(), 1u);
             EXPECT_EQ(smart->TargetInSightSensor()[0].Get(), hero);
             EXPECT_TRUE(smart->BackToDummyLogic());
             // The controller is a separate object that Box did not list, so it is added here to
             // be cleared with the rest.
             made.emplace_back(smart->gameObject());
         }},
        {"a lying ragdoll's bone: its hips", 10.0f, makeBone, 48.0f, 30.0f,
         [&] {
             EXPECT_EQ(wakeUper->CurrentState, Game::Enemy::RagdollState::Ragdolled) << "it is knocked down again";
             EXPECT_EQ(thigh->velocity(), Vector3::zero) << "the bone hit is not the one pushed";
         }},
        {"a car", 10.0f, makeCar, 12.0f, 5.0f,
         [&] {
             for (WheelCollider* wheel : wheels) EXPECT_FLOAT_EQ(wheel->brakeTorque(), 0.0f);
         }},
        {"a motorcycle", 10.0f, makeMotorcycle, 12.0f, 5.0f,
         [&] {
             EXPECT_EQ(motorcycle->MainRigidbody()->constraints(), RigidbodyConstraints::None);
             EXPECT_FALSE(motorcycle->DummyDriver) << "its rider is thrown off";
             // Room for four although one is expected, so a second rider would show in the count.
             std::array<HumanoidStatusNPC*, 4> riders{};
             ASSERT_EQ(pools->GetItemInUse<HumanoidStatusNPC>(riders), 1);
             Transform* hips = riders[0]->GetRagdollHips();
             ASSERT_NE(hips, nullptr);
             EXPECT_GT(hips->GetComponent<Rigidbody>()->velocity().y, 100.0f) << "along the motorcycle's up";
             made.emplace_back(riders[0]->CurrentRagdoll());
             made.emplace_back(riders[0]->gameObject());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody* pushed = c.make(c.distance);
        Shoot();
        ASSERT_EQ(controller->RopeState(), RopeState::DragStarting);
        Step(24);  // 0.48 s after the shot: not yet
        // Null for bodies that only come into being with the pull. Those are found further down.
        if (pushed) {
            EXPECT_EQ(pushed->velocity(), Vector3::zero);
        }
        StepWhile(RopeState::DragStarting, 1.0f);
        EXPECT_FALSE(controller->IsRopeFlying());
        EXPECT_EQ(rope->state, RopeNamespace::State::dragDecreasing);
        // At most one of the three pointers is set in a case. For the bone, the car and the
        // motorcycle none is, and `pushed` keeps what the make function returned.
        if (lastProp) pushed = lastProp->ownRigidbody();
        if (person) pushed = person->CurrentRagdoll() ? person->CurrentRagdoll()->GetComponent<Rigidbody>() : nullptr;
        if (npc) pushed = npc->GetRagdollHips() ? npc->GetRagdollHips()->GetComponent<Rigidbody>() : nullptr;
        ASSERT_NE(pushed, nullptr);
        const Vector3 change = pushed->velocity();
        // Things lie ahead on positive z, so a pull toward the hero is negative. For the prop at
        // 100 the expected change is +1, away from the hero.
        EXPECT_NEAR(change.z, -c.pull, 1e-2f);
        EXPECT_NEAR(change.x, 0.0f, 1e-2f);
        EXPECT_NEAR(change.y, c.lift, 0.25f) << "a body with gravity has lost one step of it";
        if (c.after) c.after();
        // The ragdolls appear during the pull and have to be listed before the pointers are
        // cleared.
        if (person) made.emplace_back(person->CurrentRagdoll());
        if (npc) made.emplace_back(npc->CurrentRagdoll());
        // Cleared so that the next case does not read its pushed body from this one.
        lastProp = nullptr;
        person = nullptr;
        npc = nullptr;
        DiscardMade();
        StandAgain();
    }
}

TEST_F(RopeSwingTest, AThingGoneBeforeThePullIsLetGo) {
    // Destroyed at once but still listed in `made`, so the DiscardMade below also has to step over
    // a dead entry.
    DestroyImmediate(Box("Prop", kDragLayer, 10.0f));
    Box("Prop", kDragLayer, 10.0f)->AddComponent<PseudoDynamicObject>();
    Shoot();
    ASSERT_EQ(controller->RopeState(), RopeState::DragStarting);
    // Destroys the target between the shot and the pull. The rope still has to end in Default by
    // itself.
    DiscardMade();
    StepWhile(RopeState::DragStarting, 1.0f);
    EXPECT_FALSE(controller->IsRopeFlying());
    EXPECT_EQ(controller->RopeState(), RopeState::Default);
}

TEST_F(RopeSwingTest, AnNpcThatCannotFallIsLeftAlone) {
    auto* npc = Box("Npc", kDragLayer, 10.0f)->AddComponent<HumanoidStatusNPC>();
    npc->Ragdoll = Template(R"({"name": "NpcRagdoll"})");
    // The shot is still accepted and runs its course. Only the fall is refused, so there is no
    // ragdoll and the NPC stays active.
    npc->Ragdollable = false;
    Shoot();
    StepWhile(RopeState::DragStarting, 1.0f);
    EXPECT_EQ(npc->CurrentRagdoll(), nullptr);
    EXPECT_TRUE(npc->gameObject()->activeSelf());
}

// --- buttons ---

TEST_F(RopeSwingTest, RopeButtonsComeBackHalfASecondAfterTheyCanBeUsed) {
    GameObject* button = GameObject::Create("RopeButton");
    button->SetActive(false);
    GameObject* sprint = GameObject::Create("SprintButton");
    controller->ShootRopeButtons = {button};
    controller->SprintButton = sprint;

    // The button starts hidden and the half second counts from here: nothing at 0.4 s, shown by
    // 0.6 s.
    Step(20);  // 0.4 s
    EXPECT_FALSE(button->activeSelf());
    Step(10);
    EXPECT_TRUE(button->activeSelf());

    hero->stats.stamina.Current = kStaminaCost - 1.0f;
    Step();
    EXPECT_FALSE(button->activeSelf()) << "too tired: hidden at once";
    // 0.8 s is longer than the return delay, so it is the low stamina that keeps the button
    // hidden.
    Step(40);
    EXPECT_FALSE(button->activeSelf());
    hero->stats.stamina.Current = hero->stats.stamina.Max;

    // Set before any step runs with the stamina refilled, so the aiming alone accounts for the
    // next 0.8 s.
    driver->attack.Aim = true;
    Step(40);
    EXPECT_FALSE(button->activeSelf()) << "hidden while aiming";
    driver->attack.Aim = false;
    // The half second starts afresh once aiming ends; 30 steps are 0.6 s.
    Step(30);
    EXPECT_TRUE(button->activeSelf());

    EXPECT_TRUE(sprint->activeSelf());
    Box("Prop", kDragLayer, 10.0f);
    Shoot();
    Step();
    EXPECT_FALSE(sprint->activeSelf()) << "no sprint while the rope works";
    StepWhile(RopeState::DragStarting, 1.0f);
    // One step more, so the buttons are updated with the rope already idle.
    Step();
    EXPECT_TRUE(sprint->activeSelf());
}

}  // namespace
