// The fighter bot's route in the "Game" scene: its flight runs clear of every building from the
// hero's street to beside the gang's block, where it comes down by civilians and walks into the
// block among the gang's guard places; a scene without the route gives an error and a bot that
// stands still.
#include "app/fighter_bot.h"
#include "bot_run.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

Vector3 PointOf(const char* name) {
    const GameObject* point = GameObject::Find(std::string(app::FighterBot::RoutePath) + "/" + name);
    EXPECT_NE(point, nullptr) << name;
    return point ? point->transform()->position() : Vector3::zero;
}

// The nearest of the respawner places named `name` to `from`, flat.
float NearestPlace(const char* name, Vector3 from) {
    const GameObject* container = GameObject::Find("RootCity/Respawners");
    EXPECT_NE(container, nullptr);
    float nearest = std::numeric_limits<float>::infinity();
    if (!container) return nearest;
    for (int i = 0; i < container->transform()->childCount(); ++i) {
        const Transform* place = container->transform()->GetChild(i);
        if (place->gameObject()->name() != name) continue;
        const Vector3 d = place->position() - from;
        nearest = std::min(nearest, Vector3(d.x, 0, d.z).magnitude());
    }
    return nearest;
}

TEST(FighterRoute, FliesClearOfTheBuildingsToCiviliansBesideTheGangsBlock) {
    const TestDataFolder data;
    Runtime runtime;
    runtime.LoadScene("Game", LoadSceneMode::Single);
    runtime.Frame(0.02);
    const GameObject* hero = app_testing::CurrentHero();
    ASSERT_NE(hero, nullptr);
    const int solid = LayerMask::GetMask({"Terrain", "SimpleStaticObject", "ComplexStaticObject"});
    const std::vector<Vector3> flight = {hero->transform()->position() + Vector3(0, 2, 0), PointOf("FlyUp"), PointOf("Corner"),
                                         PointOf("Over"), PointOf("Drop")};
    for (std::size_t i = 0; i + 1 < flight.size(); ++i) {
        // The hero's width either side of the line.
        for (const Vector3 side : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)}) {
            EXPECT_FALSE(Physics::Linecast(flight[i] + side, flight[i + 1] + side, solid, QueryTriggerInteraction::Ignore))
                << "flight leg " << i;
        }
    }
    // Down a little above the street, then on foot into the block, past nothing solid.
    RaycastHit ground;
    ASSERT_TRUE(Physics::Raycast(PointOf("Drop"), Vector3::down, ground, 10, solid, QueryTriggerInteraction::Ignore));
    EXPECT_LT(PointOf("Drop").y - ground.point.y, 1.5f) << "a short fall, no hard landing";
    const Vector3 up(0, 1, 0);
    EXPECT_FALSE(Physics::Linecast(ground.point + up, PointOf("Block") + up, solid, QueryTriggerInteraction::Ignore));
    EXPECT_LT(NearestPlace("Respawner_Guard_Gang", PointOf("Block")), app::FighterBot::SearchRadius / 2);
    EXPECT_LT(NearestPlace("Respawner_Civilian", PointOf("Civilians")), 15);
}

TEST(FighterRoute, ASceneWithoutTheRouteGivesAnErrorAndTheBotStandsStill) {
    app_testing::SceneWithoutRoutes scene;
    app::FighterBot bot;
    InputSystem& input = scene.Drive(bot);
    EXPECT_TRUE(scene.log.Contains(LogType::Error, "fighter bot: the scene has no route point BotRoutes/Fighter/Civilians"));
    EXPECT_EQ(bot.leg(), app::FighterBot::Leg::Start);
    EXPECT_FALSE(input.GetButton("Fire"));
    EXPECT_FALSE(input.GetButton("Fly"));
}

}  // namespace
