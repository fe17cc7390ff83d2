// The walker bot plays the hero through the city for a minute: along the street at every pace,
// a jump, up the garage ramp and off its roof, then back along the street.
#include "app/walker_bot.h"
#include "bot_run.h"
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

bool Has(const Json& list, const char* name) { return std::find(list.begin(), list.end(), Json(name)) != list.end(); }

TEST(WalkerScenario, WalksTheRouteTakesAHardLandingAndGetsUpWithoutErrors) {
    const Json report = app_testing::RunBot("walker", 60);
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["errors"], 0);
    ASSERT_TRUE(report.contains("hero"));
    const Json& hero = report["hero"];

    // The route's legs end to end are about 260 m.
    float route = 0;
    Vector3 from(30, 0, -159);
    for (const app::WalkerBot::Leg& leg : app::WalkerBot::Route()) {
        route += Vector3::Distance(from, {leg.to.x, 0, leg.to.z});
        from = {leg.to.x, 0, leg.to.z};
    }
    EXPECT_GT(hero["distance"].get<float>(), route * 0.95f) << "the whole route, up the ramp included";
    for (const char* state : {"Default", "Sprint", "Crouch"}) EXPECT_TRUE(Has(hero["moveStates"], state)) << state;
    for (const char* state : {"Grounded", "Crouch", "Airborne", "Landing"}) EXPECT_TRUE(Has(hero["animatorStates"], state)) << state;
    EXPECT_GT(hero["fallDamage"].get<float>(), 0) << "the roof is high enough to hurt";
    EXPECT_EQ(hero["knockDowns"], 1);
    EXPECT_GT(hero["health"].get<float>(), 0);
    EXPECT_LT(hero["health"].get<float>(), 100);
}

}  // namespace
