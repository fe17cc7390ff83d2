// The quester reads where a combo finds people close together from the scene's route; a scene
// without the route gives an error and a bot that stands still.
#include "app/quester_bot.h"
#include "bot_run.h"
#include "platform/engine.h"
#include "platform/input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(QuesterRoute, ASceneWithoutTheRouteGivesAnErrorAndTheBotStandsStill) {
    app_testing::SceneWithoutRoutes scene;
    app::QuesterBot bot;
    InputSystem& input = scene.Drive(bot);
    EXPECT_TRUE(scene.log.Contains(LogType::Error, "quester bot: the scene has no route point BotRoutes/Quester/Crowd"));
    EXPECT_EQ(bot.stepsDone(), 0u);
    EXPECT_EQ(input.GetAxis("Vertical"), 0);
    EXPECT_FALSE(input.GetButton("Fire"));
}

}  // namespace
