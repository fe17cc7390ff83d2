// The gunner bot's route in the "Game" scene: its points stand in the yard, in front of the
// dummies they name; a scene without them gives an error and a bot that stands still.
#include "app/gunner_bot.h"
#include "bot_run.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

Vector3 PointOf(const char* name) {
    const GameObject* point = GameObject::Find(std::string(app::GunnerBot::RoutePath) + "/" + name);
    EXPECT_NE(point, nullptr) << name;
    return point ? point->transform()->position() : Vector3::zero;
}

Vector3 DummyChest(const char* name) {
    const GameObject* dummy = GameObject::Find(std::string("Yard/") + name);
    EXPECT_NE(dummy, nullptr) << name;
    return dummy ? dummy->transform()->position() : Vector3::zero;
}

TEST(GunnerRoute, ItsTargetsAreTheDummiesItsPlacesFaceThem) {
    const TestDataFolder data;
    Runtime runtime;
    runtime.LoadScene("Game", LoadSceneMode::Single);
    runtime.Frame(0.02);
    const Vector3 firing = PointOf("Firing");
    struct Aim {
        const char* point;
        const char* dummy;
    };
    for (const Aim& aim : {Aim{"Target", "Dummy_3"}, Aim{"Grenade", "Dummy_5"}, Aim{"Rocket", "Dummy_4"}, Aim{"MeleeTarget", "Dummy_0"}}) {
        const Vector3 point = PointOf(aim.point), dummy = DummyChest(aim.dummy);
        EXPECT_NEAR(point.x, dummy.x, 0.01f) << aim.point;
        EXPECT_NEAR(point.z, dummy.z, 0.01f) << aim.point;
        // At chest height, inside the dummy's 1.8 m.
        EXPECT_NEAR(point.y, dummy.y, 0.9f) << aim.point;
    }
    // Shots from the firing place cross the yard; blows are struck from arm's length.
    EXPECT_GT(Vector3::Distance(firing, PointOf("Target")), 10);
    EXPECT_LT(Vector3::Distance(PointOf("Melee"), PointOf("MeleeTarget")), 1.6f);
}

TEST(GunnerRoute, ASceneWithoutTheRouteGivesAnErrorAndTheBotStandsStill) {
    app_testing::SceneWithoutRoutes scene;
    app::GunnerBot bot;
    InputSystem& input = scene.Drive(bot);
    EXPECT_TRUE(scene.log.Contains(LogType::Error, "gunner bot: the scene has no route point BotRoutes/Gunner/Firing"));
    EXPECT_EQ(bot.stepsDone(), 0u);
    EXPECT_FALSE(input.GetButton("Fire"));
}

}  // namespace
