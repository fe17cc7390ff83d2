// The driver bot's route in the "Game" scene: the street centre line west of the run-up, where
// the car comes from the parked cars, is clear of everything solid a car could hit, the run-up looks straight at the climbing block's
// face, and the hero waits for the wreck on the sidewalk, well away from it; a scene without the
// route gives an error and a bot that stands still.
#include "app/driver_bot.h"
#include "bot_run.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

Vector3 PointOf(const char* name) {
    const GameObject* point = GameObject::Find(std::string(app::DriverBot::RoutePath) + "/" + name);
    EXPECT_NE(point, nullptr) << name;
    return point ? point->transform()->position() : Vector3::zero;
}

TEST(DriverRoute, RunsAlongAClearStreetToTheClimbingBlocksFace) {
    const TestDataFolder data;
    Runtime runtime;
    runtime.LoadScene("Game", LoadSceneMode::Single);
    runtime.Frame(0.02);
    const int solid = LayerMask::GetMask({"SimpleStaticObject", "ComplexStaticObject", "Default"});
    // At a car's height, and a car's half width either side of the centre line, from the parked
    // cars west of the spawn.
    const Vector3 up(0, 0.8f, 0);
    const Vector3 to = PointOf("RunUp") + up, from = to - Vector3(110, 0, 0);
    const Vector3 side(0, 0, 1.2f);
    for (const Vector3 offset : {Vector3::zero, side, -side}) {
        EXPECT_FALSE(Physics::Linecast(from + offset, to + offset, solid, QueryTriggerInteraction::Ignore));
    }
    // From the run-up the first solid thing ahead is the block, at the wall point.
    RaycastHit hit;
    const Vector3 runUp = PointOf("RunUp") + up;
    const Vector3 wall = PointOf("Wall");
    ASSERT_TRUE(Physics::Raycast(runUp, (Vector3(wall.x, runUp.y, wall.z) - runUp).normalized(), hit, 100, solid,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name(), "ClimbWall");
    EXPECT_LT(Vector3::Distance(Vector3(hit.point.x, 0, hit.point.z), Vector3(wall.x, 0, wall.z)), 0.5f);
    EXPECT_GT(Vector3::Distance(runUp, hit.point), app::DriverBot::BackDistance) << "room to gather speed";
    EXPECT_GT(Vector3::Distance(PointOf("Safe"), wall), 20) << "the hero watches from out of the blast";
}

TEST(DriverRoute, ASceneWithoutTheRouteGivesAnErrorAndTheBotStandsStill) {
    app_testing::SceneWithoutRoutes scene;
    app::DriverBot bot;
    InputSystem& input = scene.Drive(bot);
    EXPECT_TRUE(scene.log.Contains(LogType::Error, "driver bot: the scene has no route point BotRoutes/Driver/RunUp"));
    EXPECT_EQ(bot.leg(), app::DriverBot::Leg::Start);
    EXPECT_EQ(input.GetAxis("Vertical"), 0);
    EXPECT_FALSE(input.GetButton("Sprint"));
}

}  // namespace
