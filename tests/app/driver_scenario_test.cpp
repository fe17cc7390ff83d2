// The driver bot's route in the "Game" scene: from crossing to crossing the street centre lines
// are clear of everything solid a car could hit, the run-up looks straight at the climbing block's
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
#include <vector>

using namespace engine;

namespace {

Vector3 PointOf(const char* name) {
    const GameObject* point = GameObject::Find(std::string(app::DriverBot::RoutePath) + "/" + name);
    EXPECT_NE(point, nullptr) << name;
    return point ? point->transform()->position() : Vector3::zero;
}

TEST(DriverRoute, RunsRoundABlockOnClearStreetsToTheClimbingBlocksFace) {
    const TestDataFolder data;
    Runtime runtime;
    runtime.LoadScene("Game", LoadSceneMode::Single);
    runtime.Frame(0.02);
    const int solid = LayerMask::GetMask({"SimpleStaticObject", "ComplexStaticObject", "Default"});
    const std::vector<const char*> legs = {"Crossing_0", "Crossing_1", "Crossing_2", "Crossing_3", "RunUp"};
    // At a car's height, and a car's half width either side of the centre line.
    const Vector3 up(0, 0.8f, 0);
    for (std::size_t i = 0; i + 1 < legs.size(); ++i) {
        const Vector3 from = PointOf(legs[i]) + up, to = PointOf(legs[i + 1]) + up;
        const Vector3 side = Vector3::Cross((to - from).normalized(), Vector3::up) * 1.2f;
        for (const Vector3 offset : {Vector3::zero, side, -side}) {
            EXPECT_FALSE(Physics::Linecast(from + offset, to + offset, solid, QueryTriggerInteraction::Ignore))
                << legs[i] << " to " << legs[i + 1];
        }
        EXPECT_GE(Vector3::Distance(from, to), 30) << "a leg long enough to count";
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
    EXPECT_TRUE(scene.log.Contains(LogType::Error, "driver bot: the scene has no route point BotRoutes/Driver/Crossing_0"));
    EXPECT_EQ(bot.leg(), app::DriverBot::Leg::Start);
    EXPECT_EQ(input.GetAxis("Vertical"), 0);
    EXPECT_FALSE(input.GetButton("Sprint"));
}

}  // namespace
