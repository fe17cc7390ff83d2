#include "hero/hero_body.h"
#include "hero/hero_fixture.h"

#include "camera/camera_manager.h"
#include "core/sound_manager.h"
#include "hero/player_manager.h"
#include "input/input_manager.h"
#include "platform/allocations.h"
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::AnimState;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::PlayerManager;
using Game::Character::Stats::StatsList;
using Game::Character::Stats::StatsMas;

namespace flight_testing {

// A camera mode that only reports its kind.
class KindMode : public CameraMode {
public:
    static void Describe(TypeBuilder<KindMode>&) {}
    ::Type Type() const override { return kind; }
    ::Type kind = ::Type::ThirdPerson;
};

}  // namespace flight_testing

ENGINE_TYPE(flight_testing::KindMode, CameraMode)

namespace {

using flight_testing::KindMode;

StatsMas Stat(StatsList stat, float value) {
    StatsMas entry;
    entry.stat = stat;
    entry.values.assign(6, value);
    return entry;
}

using hero_test::HoldInput;
void Release(InputType type) { InputManager::Instance()->GetInput(type).Valid = false; }

class FlightTest : public hero_testing::HeroBodyTest {
protected:
    // The game camera, looking along +z unless turned; `modes` are the kinds registered beside it,
    // the first one being the start mode.
    void MakeCamera(const std::vector<::Type>& modes = {}) {
        GameObject* rig = GameObject::Create("Rig");
        rig->SetActive(false);
        camera = GameObject::Create("Camera", rig->transform());
        camera->AddComponent<Camera>();
        cameras = camera->AddComponent<CameraManager>();
        cameras->CameraTarget = GameObject::Create("Target")->transform();
        for (const ::Type kind : modes) {
            KindMode* mode = GameObject::Create(ToString(kind), rig->transform())->AddComponent<KindMode>();
            mode->kind = kind;
            if (!cameras->ActivateModeOnStart) cameras->ActivateModeOnStart = mode;
        }
        rig->SetActive(true);
    }

    // The hero running its own input loop with the flight ability, its stats from `statsData`.
    void BuildFlyer(std::vector<StatsMas> statsData = {Stat(StatsList::Stamina, 100)}) {
        if (!camera) MakeCamera();
        Build(true, 1.0f, true);
        driver->SetEnabled(false);
        hero->SetRemote(false);
        hero->stats.upgradeValues.m_Details = std::move(statsData);
        hero->Initialization(true);
        controller->UseSuperFly = true;
    }

    // A press of the fly button: the hero's resting state switches between foot and flight.
    void PressFly() {
        HoldInput(InputType::Fly, true);
        Step(1);
        Release(InputType::Fly);
        Step(1);
    }

    // Flight toggles at most every 0.3 s.
    void TakeOff() {
        Step(16);
        PressFly();
        ASSERT_TRUE(controller->IsSuperFlying);
    }
    void Land() {
        Step(16);
        PressFly();
        ASSERT_FALSE(controller->IsSuperFlying);
    }

    // The hero's step comes before its surface sensor's, so the step after a lift still stands on
    // the ground (and stops the fall); the fall starts on the next.
    void FallFast(float height) {
        body->transform()->SetPosition({0, height, 0});
        Step(1);
        rbody->SetVelocity({0, -12, 0});
        Step(1);
    }

    void TurnCamera(float pitch, float yaw) { camera->transform()->SetRotation(Quaternion::Euler(pitch, yaw, 0)); }

    GameObject* MakeBox(const std::string& name, Vector3 position, Vector3 size, int layer, bool trigger = false) {
        GameObject* box = GameObject::Create(name);
        box->SetLayer(layer);
        box->transform()->SetPosition(position);
        auto* collider = box->AddComponent<BoxCollider>();
        collider->SetSize(size);
        collider->SetIsTrigger(trigger);
        return box;
    }

    GameObject* camera = nullptr;
    CameraManager* cameras = nullptr;
};

// --- speeds ---

TEST_F(FlightTest, FlightSpeedsFollowTheSpeedStat) {
    struct Case {
        const char* what;
        std::vector<StatsMas> stats;
        float forward, backward, sideways, sprint;
    };
    const std::vector<Case> cases = {
        {"multiplier 1.5", {Stat(StatsList::SuperFlySpeedMult, 1.5f)}, 15, 7.5f, 7.5f, 45},
        {"no multiplier in the data", {}, 10, 5, 5, 30},
    };
    Build(true, 1.0f, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero->stats.upgradeValues.m_Details = c.stats;
        hero->UpdateStats();
        EXPECT_FLOAT_EQ(controller->SuperFlySpeed, c.forward);
        EXPECT_FLOAT_EQ(controller->SuperFlyBackwardsSpeed, c.backward);
        EXPECT_FLOAT_EQ(controller->SuperFlyStrafeSpeed, c.sideways);
        EXPECT_FLOAT_EQ(controller->SuperFlySprintSpeed, c.sprint);
    }
}

// The stick without sprint runs at 0.8 of its reach; a step of drag 1 keeps 0.98 of the speed.
TEST_F(FlightTest, EachStickDirectionFliesAtItsSpeed) {
    BuildFlyer({Stat(StatsList::Stamina, 100), Stat(StatsList::SuperFlySpeedMult, 1.5f)});
    Settle();
    TakeOff();
    struct Case {
        const char* what;
        Vector2 stick;
        bool sprint;
        Vector3 velocity;
    };
    const std::vector<Case> cases = {
        {"forward", {0, 1}, false, {0, 0, 0.8f * 15}},
        {"backward", {0, -1}, false, {0, 0, -0.8f * 7.5f}},
        {"sideways", {1, 0}, false, {0.8f * 7.5f, 0, 0}},
        {"sprint", {0, 1}, true, {0, 0, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HoldInput(InputType::Move, c.stick);
        HoldInput(InputType::Sprint, c.sprint);
        Step(5);
        const Vector3 v = rbody->velocity();
        EXPECT_NEAR(v.x, c.velocity.x * 0.98f, 0.05f);
        EXPECT_NEAR(v.y, 0, 0.05f);
        EXPECT_NEAR(v.z, c.velocity.z * 0.98f, 0.05f);
        EXPECT_FALSE(rbody->useGravity());
        EXPECT_EQ(body->GetComponent<CapsuleCollider>()->direction(), c.sprint ? 2 : 1) << "lies down in sprint";
        rbody->SetVelocity(Vector3::zero);
        body->transform()->SetPosition({0, 0, 0});
    }
}

TEST_F(FlightTest, AReleasedStickLeavesTheBodyToItsDrag) {
    BuildFlyer();
    Settle();
    const float footDrag = rbody->drag();
    TakeOff();
    EXPECT_FLOAT_EQ(rbody->drag(), 1);
    HoldInput(InputType::Move, Vector2(0, 1));
    Step(10);
    Release(InputType::Move);
    Step(1);
    const float coasting = rbody->velocity().z;
    ASSERT_GT(coasting, 7);
    Step(10);
    EXPECT_NEAR(rbody->velocity().z, coasting * std::pow(0.98f, 10), 0.05f);
    Land();
    EXPECT_FLOAT_EQ(rbody->drag(), footDrag);
}

// --- turning near the ground ---

// In sprint the body lies along the look; near the ground the nose stays within 5° and a downward
// look flies level, and a raised nose (near 360° as an euler angle) is put at 5° too.
TEST_F(FlightTest, NearTheGroundTheSprintPitchIsCappedAtFive) {
    struct Case {
        const char* what;
        float cameraPitch;
        float sensorReach;
        float pitch;
        float verticalSpeed;
    };
    // Lying along the look the body flies at the full 30 (less a step's drag); with its nose at 5°
    // down and the look 30° up, 35° apart, the forward amount is cos 35°.
    const float along = 0.5f * 30 * 0.98f;
    const float raised = along * std::cos(35 * Mathf::Deg2Rad);
    const std::vector<Case> cases = {
        {"looking down near the ground", 30, 5, 5, 0},
        {"looking up near the ground", -30, 5, 5, raised},
        {"looking down high up", 30, 0.45f, 30, -along},
    };
    BuildFlyer();
    Settle();
    TakeOff();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sensor->CheckingRayLenght = c.sensorReach;
        body->transform()->SetPosition({0, 2, 0});
        rbody->SetVelocity(Vector3::zero);
        TurnCamera(c.cameraPitch, 0);
        HoldInput(InputType::Sprint, true);
        Step(3);
        EXPECT_NEAR(body->transform()->eulerAngles().x, c.pitch, 0.5f);
        EXPECT_NEAR(rbody->velocity().y, c.verticalSpeed, 0.3f);
        Release(InputType::Sprint);
    }
}

// The flight does not swim: in water it rises to the surface, 2 × step of the way each step.
TEST_F(FlightTest, FlyingInWaterRisesToTheSurface) {
    BuildFlyer();
    Settle();
    TakeOff();
    ground->SetActive(false);
    GameObject* water = MakeBox("Water", {0, 3, 0}, {10, 10, 10}, LayerMask::NameToLayer("Water"), true);
    sensor->OnTriggerEnter(water->GetComponent<BoxCollider>());
    Step(25);
    ASSERT_TRUE(sensor->InWater());
    EXPECT_FALSE(hero->IsSwiming);
    EXPECT_NEAR(body->transform()->position().y, 3 * (1 - std::pow(0.96f, 25)), 0.05f);
}

// --- walls ---

TEST_F(FlightTest, FlyingIntoAStaticWallSlidesAlongItWithTheTurnMirrored) {
    struct Case {
        const char* layer;
        bool slides;
    };
    BuildFlyer();
    Settle();
    TakeOff();
    for (const Case& c : {Case{"SimpleStaticObject", true}, Case{"ComplexStaticObject", true}, Case{"Default", false}}) {
        SCOPED_TRACE(c.layer);
        body->transform()->SetPosition(Vector3::zero);
        rbody->SetVelocity(Vector3::zero);
        GameObject* wall = MakeBox("Wall", {1.5f, 2, 0}, {1, 6, 40}, LayerMask::NameToLayer(c.layer));
        // Half-way between the wall and straight ahead.
        TurnCamera(0, 45);
        HoldInput(InputType::Move, Vector2(0, 1));
        Step(30);
        ASSERT_GT(body->transform()->position().x, 0.5f) << "at the wall";
        EXPECT_EQ(controller->FlyNearWalls(), c.slides);
        EXPECT_EQ(controller->turnAnimMult, c.slides ? -1 : 1);
        // Along the wall at the full forward speed, or pressed into it and held back.
        if (c.slides) {
            EXPECT_NEAR(rbody->velocity().z, 8 * 0.98f, 0.3f);
        } else {
            EXPECT_LT(rbody->velocity().z, 8 * 0.98f * 0.75f);
        }
        EXPECT_NEAR(rbody->velocity().x, 0, 0.3f);
        // Turned away, the flight leaves the wall and turns with the camera again.
        TurnCamera(0, -45);
        Step(10);
        EXPECT_LT(body->transform()->position().x, 0.5f);
        EXPECT_FALSE(controller->FlyNearWalls());
        EXPECT_EQ(controller->turnAnimMult, 1);
        wall->SetActive(false);
        TurnCamera(0, 0);
    }
}

// --- landing ---

// A flight that comes within the surface sensor's reach of the ground is no fall; switched off,
// the body stands up with only its yaw.
TEST_F(FlightTest, TouchingDownInFlightIsNoFallAndLandingStandsTheBodyUp) {
    BuildFlyer();
    sensor->CheckingRayLenght = 3;
    Settle();
    TakeOff();
    int falls = 0, stops = 0;
    controller->OnFallImpactCallback = [&](Vector3) { ++falls; };
    controller->StopSuperFlyEvent.Subscribe([&] { ++stops; });
    body->transform()->SetPosition({0, 20, 0});
    Step(2);
    ASSERT_FALSE(controller->AnimOnGround());
    TurnCamera(60, 90);
    HoldInput(InputType::Sprint, true);
    for (int i = 0; i < 200 && !controller->AnimOnGround(); ++i) Step(1);
    ASSERT_TRUE(controller->AnimOnGround());
    Step(5);
    EXPECT_EQ(falls, 0);

    // Diving high up, the flight is switched off in the air.
    body->transform()->SetPosition({0, 50, 0});
    Step(5);
    ASSERT_GT(body->transform()->eulerAngles().x, 50);
    const float yaw = body->transform()->eulerAngles().y;
    Release(InputType::Sprint);
    PressFly();
    ASSERT_FALSE(controller->IsSuperFlying);
    EXPECT_EQ(stops, 1);
    const Vector3 euler = body->transform()->eulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3f);
    EXPECT_NEAR(euler.z, 0, 1e-3f);
    EXPECT_NEAR(euler.y, yaw, 1) << "the yaw is kept";
    EXPECT_EQ(body->GetComponent<CapsuleCollider>()->direction(), 1);
}

// --- gliding ---

class GlideTest : public FlightTest {
protected:
    // A remote hero driven by the test's records, first landed (no glide left over), then falling
    // at `fallSpeed` from `height`.
    void Drop(float fallSpeed, float height = 50) {
        if (!body) Build(true, 1.0f, true);
        body->transform()->SetPosition(Vector3::zero);
        rbody->SetVelocity(Vector3::zero);
        Settle();
        ASSERT_FALSE(controller->IsGliding());
        body->transform()->SetPosition({0, height, 0});
        rbody->SetVelocity({0, -fallSpeed, 0});
    }
};

TEST_F(GlideTest, AGlideStartsWhenFallingFastWithNoSolidGroundWithinFive) {
    struct Case {
        const char* what;
        float fallSpeed;
        // A floor this far below the feet, none when 0.
        float floorBelow;
        bool trigger;
        bool glides;
    };
    const std::vector<Case> cases = {
        {"fast, open below", 12, 0, false, true},
        {"at the threshold", 10, 0, false, false},
        {"slow", 8, 0, false, false},
        {"fast, a roof 4 below", 12, 4, false, false},
        {"fast, a roof 5.5 below", 12, 5.5f, false, true},
        {"fast, a trigger 4 below", 12, 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drop(c.fallSpeed);
        GameObject* roof = c.floorBelow > 0 ? MakeBox("Roof", {0, 50 - c.floorBelow - 0.5f, 0}, {4, 1, 4}, kGroundLayer, c.trigger)
                                            : nullptr;
        Step(1);
        EXPECT_EQ(controller->IsGliding(), c.glides);
        if (roof) roof->SetActive(false);
    }
}

TEST_F(GlideTest, AGlideDriftsForwardAndSteersWithTheStick) {
    Drop(12);
    // The body keeps facing +z instead of turning toward the stick.
    controller->advancedSettings.stationaryTurnSpeed = 0;
    controller->advancedSettings.movingTurnSpeed = 0;
    driver->record.camMove = Vector3::right;
    Step(1);
    ASSERT_TRUE(controller->IsGliding());
    // The body faces +z: forward at 5, and the stick (0.8 of it without sprint) times 10.
    EXPECT_NEAR(rbody->velocity().z, 5, 1e-3f);
    EXPECT_NEAR(rbody->velocity().x, 8, 1e-3f);
    EXPECT_LT(rbody->velocity().y, -12) << "the fall is left to gravity";
}

TEST_F(GlideTest, AGlideGoesOnWhileFastAndEndsWhenSlowOrLanded) {
    Drop(12);
    Step(1);
    ASSERT_TRUE(controller->IsGliding());
    GameObject* roof = MakeBox("Roof", {0, 45, 0}, {4, 1, 4}, kGroundLayer);
    Step(1);
    EXPECT_TRUE(controller->IsGliding()) << "ground within 5 no longer matters";
    rbody->SetVelocity({0, -5, 0});
    Step(1);
    EXPECT_FALSE(controller->IsGliding()) << "slowed down";
    roof->SetActive(false);

    Drop(12, 20);
    Step(1);
    ASSERT_TRUE(controller->IsGliding());
    for (int i = 0; i < 200 && !controller->AnimOnGround(); ++i) Step(1);
    ASSERT_TRUE(controller->AnimOnGround());
    EXPECT_FALSE(controller->IsGliding()) << "landed";
}

TEST_F(GlideTest, AGlideFliesWithTheFlyCameraWhereTheSceneHasOne) {
    MakeCamera({::Type::ThirdPerson, ::Type::Fly});
    CameraMode* start = cameras->GetCurrentCameraMode();
    Drop(12);
    Step(1);
    ASSERT_TRUE(controller->IsGliding());
    EXPECT_EQ(cameras->GetCurrentCameraMode()->Type(), ::Type::Fly);
    rbody->SetVelocity({0, -5, 0});
    Step(1);
    EXPECT_EQ(cameras->GetCurrentCameraMode(), start);

    MakeCamera({::Type::ThirdPerson});
    start = cameras->GetCurrentCameraMode();
    Drop(12);
    Step(1);
    EXPECT_TRUE(controller->IsGliding()) << "without a fly camera";
    EXPECT_EQ(cameras->GetCurrentCameraMode(), start);
}

TEST_F(FlightTest, FlightStartEndsAGlide) {
    BuildFlyer();
    Settle();
    FallFast(50);
    ASSERT_TRUE(controller->IsGliding());
    PressFly();
    EXPECT_TRUE(controller->IsSuperFlying);
    EXPECT_FALSE(controller->IsGliding());
}

// --- fly buttons and events ---

TEST_F(FlightTest, TheFlyButtonsToggleOncePerCooldownAndComeBack) {
    Build();
    controller->UseSuperFly = true;
    GameObject* up = GameObject::Create("FlyUp");
    GameObject* down = GameObject::Create("FlyDown");
    controller->FlyInputs = {up, down};
    int starts = 0, stops = 0;
    controller->StartSuperFlyEvent.Subscribe([&] { ++starts; });
    controller->StopSuperFlyEvent.Subscribe([&] { ++stops; });
    Step(60);  // past the first cooldown, counted from the game's start

    controller->StartSuperFlying();
    EXPECT_FALSE(up->activeSelf());
    EXPECT_FALSE(down->activeSelf());
    Step(10);
    controller->StopSuperFlying();
    controller->StartSuperFlying();
    EXPECT_FALSE(up->activeSelf()) << "within 1 s of the last toggle";
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(stops, 1);
    Step(35);
    EXPECT_FALSE(up->activeSelf());
    Step(10);
    EXPECT_TRUE(up->activeSelf()) << "shown again 1 s after the toggle";
    EXPECT_TRUE(down->activeSelf());

    // Only a hidden first button brings the others back.
    down->SetActive(false);
    Step(60);
    EXPECT_FALSE(down->activeSelf());
}

// --- ragdoll immunity ---

// The levels of one of the hero's two immunities and the flight option that takes them.
struct Immunity {
    const char* name;
    std::function<void(AnimationController&, bool)> option;
    std::function<void(Player&, bool)> hold;
    std::function<bool(const Player&)> on;
};

const std::vector<Immunity> kImmunities = {
    {"collisions", [](AnimationController& c, bool on) { c.SetCollisionInvulStatus(on); },
     [](Player& p, bool on) { p.SetRDCollInvul(on); }, [](const Player& p) { return p.RDCollInvul(); }},
    {"explosions", [](AnimationController& c, bool on) { c.SetExplosionInvulStatus(on); },
     [](Player& p, bool on) { p.SetRDExpInvul(on); }, [](const Player& p) { return p.RDExpInvul(); }},
};

// Another source (a combo buff) holds one level throughout; whatever the flight does, once it
// ends the other source's level is all that is left.
TEST_F(FlightTest, AFlightGivesBackExactlyTheImmunityItTook) {
    for (const Immunity& kind : kImmunities) {
        SCOPED_TRACE(kind.name);
        struct Case {
            const char* what;
            bool optionAtStart;
            std::function<void(AnimationController&)> during;
        };
        const std::vector<Case> cases = {
            {"option on from the start", true, [](AnimationController&) {}},
            {"option switched off mid-flight", true, [&](AnimationController& c) { kind.option(c, false); }},
            {"option switched off and on again", true,
             [&](AnimationController& c) {
                 kind.option(c, false);
                 kind.option(c, true);
             }},
            {"option switched on mid-flight", false, [&](AnimationController& c) { kind.option(c, true); }},
            {"flight started again", true, [](AnimationController& c) { c.StartSuperFlying(); }},
            {"knocked down and flying on", true, [](AnimationController& c) { c.Reset(); }},
        };
        if (!body) {
            BuildFlyer();
            Settle();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            kind.option(*controller, c.optionAtStart);
            kind.hold(*hero, true);
            TakeOff();
            c.during(*controller);
            Land();
            EXPECT_TRUE(kind.on(*hero)) << "the other source's level";
            kind.hold(*hero, false);
            EXPECT_FALSE(kind.on(*hero)) << "no level left over";
        }
    }
}

TEST_F(FlightTest, TheFlightTakesOneLevelAndOnlyWhenTheOptionIsOnAtTheStart) {
    for (const Immunity& kind : kImmunities) {
        SCOPED_TRACE(kind.name);
        if (!body) {
            BuildFlyer();
            Settle();
        }
        kind.option(*controller, true);
        TakeOff();
        EXPECT_TRUE(kind.on(*hero));
        kind.option(*controller, false);
        EXPECT_FALSE(kind.on(*hero)) << "switched off mid-flight, one level released";
        kind.option(*controller, true);
        EXPECT_FALSE(kind.on(*hero)) << "switched on mid-flight, none taken";
        Land();
        EXPECT_FALSE(kind.on(*hero));
        TakeOff();
        EXPECT_TRUE(kind.on(*hero)) << "the next flight takes one";
        // Knocked down without flying on: the level goes with the flight.
        hero->ResetMoveState();
        controller->Reset();
        EXPECT_FALSE(controller->IsSuperFlying);
        EXPECT_FALSE(kind.on(*hero));
    }
}

// --- the flight loop sound ---

TEST_F(FlightTest, TheFlightLoopRisesWithSpeedAndHeight) {
    BuildFlyer();
    hero->AudioSource = body->AddComponent<AudioSource>();
    AudioClip* sceneClip = AudioClip::Load("launch");
    AudioClip* ownClip = AudioClip::Load("footstep");
    ASSERT_TRUE(sceneClip && ownClip);
    hero->FlySounds = {ownClip};
    GameObject* sceneHeroObject = GameObject::Create("SceneHero");
    sceneHeroObject->SetActive(false);
    Player* sceneHero = sceneHeroObject->AddComponent<Player>();
    sceneHero->FlySounds = {sceneClip};
    auto* manager = GameObject::Create("Managers")->AddComponent<PlayerManager>();
    manager->DefaulPlayer = sceneHero;
    SoundManager::instance().SetSoundValue(0.5f);
    controller->MaxHigh = 100;
    Settle();
    TakeOff();

    struct Case {
        float height, forward, strafe;
        float pitch, volume;
    };
    // a = the larger amount, k = (height / 100)²: pitch a + 0.75 k, volume (a + k) × 0.5.
    const std::vector<Case> cases = {
        {0, 0.5f, 0.2f, 0.5f, 0.25f},
        {50, 0.8f, -1, 1.1875f, 0.625f},
        {100, 0, 0, 0.75f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        body->transform()->SetPosition({0, c.height, 0});
        hero->Footsteps(c.forward, c.strafe, true);
        EXPECT_TRUE(hero->AudioSource->isPlaying());
        EXPECT_EQ(hero->AudioSource->clip(), sceneClip) << "the scene's hero's sounds";
        EXPECT_TRUE(hero->FlyingSound);
        EXPECT_NEAR(hero->AudioSource->pitch(), c.pitch, 1e-4f);
        EXPECT_NEAR(hero->AudioSource->volume(), c.volume, 1e-4f);
    }

    body->transform()->SetPosition(Vector3::zero);
    Land();
    EXPECT_FALSE(hero->FlyingSound);
    EXPECT_FLOAT_EQ(hero->AudioSource->pitch(), 1);
    EXPECT_FLOAT_EQ(hero->AudioSource->volume(), 0.5f);
}

// --- steady steps ---

TEST_F(FlightTest, NoStepOfAFlightOrAGlideAllocates) {
    BuildFlyer();
    hero->AudioSource = body->AddComponent<AudioSource>();
    hero->FlySounds = {AudioClip::Load("launch")};
    GameObject::Create("Managers")->AddComponent<PlayerManager>();
    Settle();
    TakeOff();
    for (const bool sprint : {false, true}) {
        SCOPED_TRACE(sprint);
        HoldInput(InputType::Move, Vector2(0.5f, 1));
        HoldInput(InputType::Sprint, sprint);
        Step(5);
        const std::uint64_t before = AllocationCount();
        Step(20);
        EXPECT_EQ(AllocationCount() - before, 0u);
    }
    Release(InputType::Sprint);
    Release(InputType::Move);
    Land();

    // Falling fast toward a roof within reach: the glide's ray every step, and no glide.
    MakeBox("Roof", {0, 499.5f, 0}, {4, 1, 4}, kGroundLayer);
    FallFast(504);
    ASSERT_FALSE(controller->IsGliding());
    std::uint64_t start = AllocationCount();
    Step(5);
    EXPECT_EQ(AllocationCount() - start, 0u) << "falling onto the roof";
    ASSERT_FALSE(controller->AnimOnGround());

    FallFast(1000);
    ASSERT_TRUE(controller->IsGliding());
    start = AllocationCount();
    Step(20);
    EXPECT_EQ(AllocationCount() - start, 0u) << "gliding";
}

}  // namespace
