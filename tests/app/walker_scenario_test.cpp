// The walker bot plays the hero through the city for a minute: along the street at every pace,
// a jump, up the garage ramp and off its roof, then back along the street; both bots need the
// scene's route points.
#include "app/fly_over_bot.h"
#include "app/walker_bot.h"
#include "bot_run.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

bool Has(const Json& list, const char* name) { return std::find(list.begin(), list.end(), Json(name)) != list.end(); }

// The route's legs end to end on the ground, from where the scene puts the hero.
float RouteLength() {
    const TestDataFolder data;
    Runtime runtime;
    runtime.LoadScene("Game", LoadSceneMode::Single);
    runtime.Frame(0.02);
    const GameObject* hero = app_testing::CurrentHero();
    EXPECT_NE(hero, nullptr);
    if (!hero) return 0;
    const std::vector<app::WalkerBot::Leg> route = app::WalkerBot::Route();
    EXPECT_EQ(route.size(), 10u) << "every point of " << app::WalkerBot::RoutePath;
    float length = 0;
    Vector3 from = hero->transform()->position();
    for (const app::WalkerBot::Leg& leg : route) {
        length += Vector3::Distance({from.x, 0, from.z}, {leg.to.x, 0, leg.to.z});
        from = leg.to;
    }
    return length;
}

TEST(WalkerScenario, WalksTheRouteTakesAHardLandingAndGetsUpWithoutErrors) {
    const float route = RouteLength();
    EXPECT_GT(route, 250) << "the street, the ramp, the roof and back";
    const Json report = app_testing::RunBot("walker", 60);
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    ASSERT_TRUE(report.contains("hero"));
    const Json& hero = report["hero"];

    EXPECT_GT(hero["distance"].get<float>(), route * 0.95f) << "the whole route, up the ramp included";
    for (const char* state : {"Default", "Sprint", "Crouch"}) EXPECT_TRUE(Has(hero["moveStates"], state)) << state;
    for (const char* state : {"Grounded", "Crouch", "Airborne", "Landing"}) EXPECT_TRUE(Has(hero["animatorStates"], state)) << state;
    EXPECT_GT(hero["fallDamage"].get<float>(), 0) << "the roof is high enough to hurt";
    EXPECT_EQ(hero["knockDowns"], 1);
    EXPECT_GT(hero["health"].get<float>(), 0);
    EXPECT_LT(hero["health"].get<float>(), 100);
}

// Another scene has no route: the bots say so and stay where they are.
TEST(BotRoutes, ASceneWithoutTheRoutePointsGivesNoRouteAndAnError) {
    LogCapture log;
    Runtime runtime;
    EXPECT_TRUE(app::WalkerBot::Route().empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "walker bot: the scene has no route point BotRoutes/Walker/Walk"));

    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->gameObject()->SetTag("MainCamera");
    GameObject::Create("FlyOverBot")->AddComponent<app::FlyOverBot>();
    const Vector3 start = camera->transform()->position();
    for (int i = 0; i < 5; ++i) runtime.Frame(0.02);
    EXPECT_TRUE(log.Contains(LogType::Error, "fly-over bot: the scene has no route point BotRoutes/FlyOver/SouthWest"));
    EXPECT_EQ(camera->transform()->position(), start);
}

}  // namespace
