// The powers bot's route and the powers' content in the "Game" scene: the route's points stand on
// what they name, the hero template carries the rope, climbing sensors, guard and camera trigger,
// the camera volumes change the camera and put it back, and the bot runs its route at every
// frame rate with the same outcome.
#include "app/powers_bot.h"
#include "bot_run.h"
#include "camera/camera_event.h"
#include "camera/camera_manager.h"
#include "camera/camera_trigger.h"
#include "hero/animation_controller.h"
#include "hero/climbing_sensors.h"
#include "hero/dont_go_through_things.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "hero/rope.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace engine;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::PlayerManager;
using Game::Character::Events::CameraEvent;
using Game::Character::Events::EventType;

namespace {

constexpr float kSidewalk = 0.15f;

int Mask(const char* layer) { return 1 << LayerMask::NameToLayer(layer); }

class PowersScene : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.LoadScene("Game", LoadSceneMode::Single);
        runtime.Frame(0.02);
        runtime.Frame(0.02);
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "Game");
        ASSERT_NE(PlayerManager::Instance(), nullptr);
        // The hero the bot plays the route with.
        PlayerManager::Instance()->ChangeCharacter(app::PowersBot::RouteHero);
        hero = PlayerManager::Instance()->Player.Get();
        ASSERT_NE(hero, nullptr);
    }

    Vector3 PointOf(const char* name) const {
        const GameObject* point = GameObject::Find(std::string(app::PowersBot::RoutePath) + "/" + name);
        EXPECT_NE(point, nullptr) << name;
        return point ? point->transform()->position() : Vector3::zero;
    }

    // The first solid thing on the way from `from` to `to` and a little beyond.
    RaycastHit HitOnTheWay(Vector3 from, Vector3 to, int mask = Physics::AllLayers) const {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(from, to - from, hit, Vector3::Distance(from, to) + 0.5f, mask, QueryTriggerInteraction::Ignore));
        return hit;
    }

    static std::string NameOf(const RaycastHit& hit) { return hit.collider ? hit.collider->gameObject()->name() : "nothing"; }

    TestDataFolder data;
    Runtime runtime;
    Player* hero = nullptr;
};

// Each point is on the thing it names, measured with rays as the hero's powers measure them.
TEST_F(PowersScene, TheRoutesPointsStandOnWhatTheyName) {
    const Vector3 spawn = hero->transform()->position();
    // The drags: a prop of the street and the yard's ragdoll by its hips, both on "SmallDynamic".
    const RaycastHit prop = HitOnTheWay(spawn + Vector3(0, 2.5f, 0), PointOf("Prop"), Mask("SmallDynamic"));
    EXPECT_EQ(NameOf(prop), "Prop_LampPost");
    bool hips = false;
    for (const Collider* bone : Physics::OverlapSphere(PointOf("Ragdoll"), 0.2f, Mask("SmallDynamic"))) hips = hips || bone->gameObject()->name() == "hips";
    EXPECT_TRUE(hips) << "the ragdoll's hips lie at the point";

    // The low wall: a face on the run's line half a metre up, a top below 1, open sky above.
    const Vector3 run = PointOf("VaultRun"), wall = PointOf("VaultWall");
    const RaycastHit face = HitOnTheWay(run + Vector3(0, 0.5f, 0), wall + Vector3(0, 0.5f, 0));
    EXPECT_EQ(NameOf(face), "LowWall");
    EXPECT_NEAR(face.point.x, wall.x, 0.01f);
    const RaycastHit top = HitOnTheWay(wall + Vector3(0.2f, 3, 0), wall + Vector3(0.2f, 0, 0));
    EXPECT_GT(top.point.y - kSidewalk, 0.5f);
    EXPECT_LT(top.point.y - kSidewalk, 1.0f) << "a low obstacle";
    EXPECT_FALSE(Physics::Raycast(top.point, Vector3::up, 2.0f)) << "with headroom";

    // The rope's wall: its face seen from the stand on the walls layer, its top edge above.
    const Vector3 ropeWall = PointOf("RopeWall"), climbTop = PointOf("ClimbTop");
    const RaycastHit block = HitOnTheWay(PointOf("RopeStand") + Vector3(0, 1.5f, 0), ropeWall);
    EXPECT_EQ(NameOf(block), "ClimbWall");
    EXPECT_EQ(block.collider->gameObject()->layer(), LayerMask::NameToLayer("ComplexStaticObject"));
    EXPECT_NEAR(Vector3::Distance(block.point, ropeWall), 0, 0.05f);
    EXPECT_NEAR(HitOnTheWay(climbTop + Vector3(0, 1, 0), climbTop).point.y, climbTop.y, 0.01f);
    EXPECT_GT(climbTop.y - ropeWall.y, 1) << "a climb up to the edge";

    // Above the roof line's building and clear of it; the glide starts high enough to glide and
    // lands low enough not to kill.
    const Vector3 roofLine = PointOf("RoofLine");
    const RaycastHit roof = HitOnTheWay(roofLine, roofLine - Vector3(0, roofLine.y, 0));
    EXPECT_EQ(NameOf(roof), "Body");
    EXPECT_GT(roofLine.y - roof.point.y, 4);
    // The glide begins once the fall is fast enough with enough free height left below; a little
    // above that the landing still knocks the hero down without killing it.
    const auto* controller = hero->GetComponent<AnimationController>();
    const float g = -Physics::gravity().y * controller->gravityMultiplier;
    const float glideFrom = controller->fallToGlideSpeed * controller->fallToGlideSpeed / (2 * g) + controller->MinHeightForGlide;
    const Vector3 glide = PointOf("Glide");
    const float height = glide.y - HitOnTheWay(glide, glide - Vector3(0, glide.y, 0)).point.y;
    EXPECT_GT(height, glideFrom);
    EXPECT_LT(height, glideFrom + 1);

    // The hoarding: on "Default", which neither the rope nor the climbing takes, thinner than
    // the stand's distance to it, which the fling covers in a step.
    const Vector3 stand = PointOf("TunnelStand"), board = PointOf("TunnelWall");
    const RaycastHit hoarding = HitOnTheWay(stand + Vector3(0, 1.5f, 0), board);
    EXPECT_EQ(NameOf(hoarding), "Hoarding");
    EXPECT_EQ(hoarding.collider->gameObject()->layer(), 0);
    const float step = app::PowersBot::FlingSpeed * Time::fixedDeltaTime();
    EXPECT_GT(Vector3::Distance(Vector3(stand.x, 0, stand.z), Vector3(board.x, 0, board.z)) + app::PowersBot::ReachedDistance, 0.3f);
    EXPECT_LT(Vector3::Distance(Vector3(stand.x, 0, stand.z), Vector3(board.x, 0, board.z)) + app::PowersBot::ReachedDistance, step);
    EXPECT_LT(hoarding.collider->bounds().size().z, step);
}

TEST_F(PowersScene, TheHeroCarriesItsRopeClimbingSensorsGuardAndCameraTrigger) {
    const auto* controller = hero->GetComponent<AnimationController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->useRope);
    EXPECT_TRUE(controller->UseSuperFly);
    const auto* rope = hero->GetComponentInChildren<RopeNamespace::Rope>();
    ASSERT_NE(rope, nullptr);
    ASSERT_NE(rope->HookPlaceholder.Get(), nullptr);
    EXPECT_EQ(rope->HookPlaceholder->name(), "hand.R");
    EXPECT_NE(rope->GetComponent<LineRenderer>(), nullptr);
    const auto* sensors = hero->GetComponentInChildren<ClimbingSensors>();
    ASSERT_NE(sensors, nullptr);
    const Transform* topPoint = sensors->transform()->Find("TopPoint");
    const Transform* bottomPoint = sensors->transform()->Find("BottomPoint");
    ASSERT_NE(topPoint, nullptr);
    ASSERT_NE(bottomPoint, nullptr);
    EXPECT_EQ(sensors->TopPoint.Get(), topPoint);
    EXPECT_EQ(sensors->BottomPoint.Get(), bottomPoint);
    EXPECT_EQ(sensors->playerTransform.Get(), hero->transform());
    // The upper ray at the head, the lower at the waist: a top edge between them is pulled up over.
    EXPECT_GT(topPoint->localPosition().y, 1.5f);
    EXPECT_LT(bottomPoint->localPosition().y, 1.0f);
    // Both start inside the capsule, so that a wall the body is pressed against is seen.
    const float radius = hero->GetComponent<CapsuleCollider>()->radius();
    EXPECT_LT(topPoint->localPosition().z, radius);
    EXPECT_LT(bottomPoint->localPosition().z, radius);
    // The walls the rope pulls the hero to are the walls it climbs: the city's static objects.
    for (const char* walls : {"SimpleStaticObject", "ComplexStaticObject"}) {
        EXPECT_NE(sensors->HookLayerMask & Mask(walls), 0) << walls;
        EXPECT_NE(controller->WallsLayerMask & Mask(walls), 0) << walls;
        EXPECT_NE(controller->ObstaclesLayerMask & Mask(walls), 0) << walls;
    }
    EXPECT_NE(controller->DragLayerMask & Mask("SmallDynamic"), 0) << "props and the yard's ragdoll";
    EXPECT_EQ(controller->rope.Get(), rope);
    EXPECT_TRUE(controller->EnableClimbWalls);
    const auto* guard = hero->GetComponent<DontGoThroughThings>();
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->layerMask & Mask("SimpleStaticObject"), Mask("SimpleStaticObject"));
    EXPECT_EQ(guard->layerMask & Mask("Triggers"), 0) << "volumes are passed, not stopped at";
    EXPECT_NE(hero->GetComponent<Game::Character::Events::CameraTrigger>(), nullptr);
    // The relations and the ragdoll's contact rule tell the hero by its faction.
    EXPECT_EQ(hero->GetComponent<Player>()->Faction, Game::Character::CharacterController::Faction::Player);
}

// Walking down a station's stairs the camera comes in to 1.2 over half a second and goes back out
// on leaving; the tallest roof shakes the camera.
TEST_F(PowersScene, TheStationStairsBringTheCameraInAndPutItBack) {
    int stairs = 0;
    CameraEvent* roof = nullptr;
    for (CameraEvent* event : FindObjectsOfType<CameraEvent>()) {
        if (event->gameObject()->name() == "CameraEvent_Roof") {
            roof = event;
            continue;
        }
        ++stairs;
        EXPECT_EQ(event->Type, EventType::ConfigParam);
        EXPECT_EQ(event->StringParam0, "Distance");
        EXPECT_FLOAT_EQ(event->ConfigParamFloat, 1.2f);
        EXPECT_TRUE(event->SmoothFloatParams);
        EXPECT_FLOAT_EQ(event->SmoothTimeout, 0.5f);
        EXPECT_TRUE(event->RestoreOnExit);
    }
    EXPECT_EQ(stairs, 4);
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->Type, EventType::Effect);
    EXPECT_EQ(roof->CameraEffect, Game::Character::CameraEffects::Type::Earthquake);

    Config* config = CameraManager::Instance()->GetCurrentCameraMode()->Configuration();
    ASSERT_NE(config, nullptr);
    const float outside = config->GetFloat("Default", "Distance");
    const Vector3 pit = GameObject::Find("RootCity/Subway/Metro_Market")->transform()->position();
    auto moveTo = [&](Vector3 to) {
        hero->GetComponent<Rigidbody>()->SetPosition(to);
        hero->transform()->SetPosition(to);
    };
    // Halfway down the stairs.
    RaycastHit step;
    ASSERT_TRUE(Physics::Raycast(pit + Vector3(0, 1, 0), Vector3::down, step, 5, Mask("ComplexStaticObject")));
    moveTo(step.point + Vector3(0, 0.05f, 0));
    for (int i = 0; i < 40; ++i) runtime.Frame(0.02);
    EXPECT_NEAR(config->GetFloat("Default", "Distance"), 1.2f, 0.01f);
    moveTo(pit + Vector3(0, kSidewalk, -20));
    for (int i = 0; i < 40; ++i) runtime.Frame(0.02);
    EXPECT_NEAR(config->GetFloat("Default", "Distance"), outside, 0.01f);
}

TEST(PowersRoute, ASceneWithoutTheRouteGivesAnErrorAndTheBotStandsStill) {
    app_testing::SceneWithoutRoutes scene;
    app::PowersBot bot;
    InputSystem& input = scene.Drive(bot);
    EXPECT_TRUE(scene.log.Contains(LogType::Error, "powers bot: the scene has no route point BotRoutes/Powers/Prop"));
    EXPECT_EQ(bot.leg(), app::PowersBot::Leg::Start);
    EXPECT_FALSE(input.GetButton("ShootRope"));
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0);
}

// Every power of the route, each at least once and as often at every rate.
class PowersBotRun : public ::testing::TestWithParam<double> {};

TEST_P(PowersBotRun, EveryPowerOfTheRouteCountsTheSameAtEveryRate) {
    static const Json reference = app_testing::RunBot("powers", 90, 50);
    const Json report = app_testing::RunBot("powers", 90, GetParam());
    ASSERT_FALSE(reference.is_null());
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    ASSERT_TRUE(report.contains("powers"));
    const Json& powers = report["powers"];
    for (const char* count : {"ropeFlights", "drags", "wallsClimbed", "pullUps", "vaults", "tunnellingCorrections", "getUps"}) {
        EXPECT_GE(powers[count].get<int>(), 1) << count;
        EXPECT_EQ(powers[count], reference["powers"][count]) << count;
    }
    // The route's glide is half a second of a fall from 9; its flight some ten seconds.
    EXPECT_GT(powers["secondsGliding"].get<float>(), 0.3f);
    EXPECT_GT(powers["secondsFlying"].get<float>(), 5.0f);
    EXPECT_GT(powers["highestPoint"].get<float>(), 28.0f) << "over the roof line";
}

INSTANTIATE_TEST_SUITE_P(Rates, PowersBotRun, ::testing::Values(30.0, 60.0, 144.0),
                         [](const ::testing::TestParamInfo<double>& rate) {
                             return std::to_string(static_cast<int>(rate.param)) + "fps";
                         });

}  // namespace
