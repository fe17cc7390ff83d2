// The heroes bot's route in the "Game" scene: the flying hero's point is past the heroes' flight
// ceiling, the transformer changes on open street with the street ahead clear to drive, the
// skills are played a few steps from the hero's spawn; a scene without the route gives an error
// and a bot that stands still.
#include "app/heroes_bot.h"
#include "bot_run.h"
#include "hero/animation_controller.h"
#include "hero/player_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

Vector3 PointOf(const char* name) {
    const GameObject* point = GameObject::Find(std::string(app::HeroesBot::RoutePath) + "/" + name);
    EXPECT_NE(point, nullptr) << name;
    return point ? point->transform()->position() : Vector3::zero;
}

TEST(HeroesRoute, TheFlightGoesPastTheCeilingAndTheCarHasRoom) {
    const TestDataFolder data;
    Runtime runtime;
    runtime.LoadScene("Game", LoadSceneMode::Single);
    runtime.Frame(0.02);
    const auto* heroes = Game::Character::CharacterController::PlayerManager::Instance();
    ASSERT_TRUE(heroes && heroes->Player);
    const auto* body = heroes->Player->GetComponent<Game::Character::CharacterController::AnimationController>();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(PointOf("FlyUp").y, body->MaxHigh + 10);
    EXPECT_LT(Vector3::Distance(PointOf("Skills"), heroes->Player->transform()->position()), 10);

    const int solid = LayerMask::GetMask({"SimpleStaticObject", "ComplexStaticObject", "Default", "BigDynamic"});
    const Vector3 at = PointOf("Transform") + Vector3(0, 1, 0);
    EXPECT_FALSE(Physics::CheckBox(at, Vector3(2, 0.9f, 3), Quaternion::identity, solid, QueryTriggerInteraction::Ignore))
        << "room for the car where the transformer changes";
    // The car drives east from there for a few seconds.
    EXPECT_FALSE(Physics::Linecast(at, at + Vector3(60, 0, 0), solid, QueryTriggerInteraction::Ignore));
}

TEST(HeroesRoute, ASceneWithoutTheRouteGivesAnErrorAndTheBotStandsStill) {
    app_testing::SceneWithoutRoutes scene;
    app::HeroesBot bot;
    InputSystem& input = scene.Drive(bot);
    EXPECT_TRUE(scene.log.Contains(LogType::Error, "heroes bot: the scene has no route point BotRoutes/Heroes/Skills"));
    EXPECT_EQ(bot.leg(), app::HeroesBot::Leg::Start);
    EXPECT_EQ(input.GetAxis("Vertical"), 0);
    EXPECT_FALSE(input.GetButton("SuperKick"));
}

}  // namespace
