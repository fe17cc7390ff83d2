/*
 * Steps the hero's template through simulated frames and checks that the stick sets its course and
 * that letting go stops it. The fixture fetches the hero's components once; the test then writes
 * input, steps and reads the transform back.
 */
#include "hero/animation_controller.h"
#include "hero/player.h"
#include "hero_fixture.h"
#include "platform/engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::Player;

namespace {

// The hero's template on a flat street, set up as the hero switch does.
class HeroSceneTest : public engine::testing::EngineTest {
protected:
    HeroSceneTest() {
        hero = hero_test::HeroOnStreet(runtime);
        controller = hero->GetComponent<AnimationController>();
        player = hero->GetComponent<Player>();
    }

    static void Walk(Vector2 stick) { hero_test::HoldInput(InputType::Move, stick); }

    GameObject* hero = nullptr;
    AnimationController* controller = nullptr;
    Player* player = nullptr;
};

TEST_F(HeroSceneTest, TheHeroWalksWhereTheStickPointsAndStopsWhenReleased) {
    // Walking is tested from the ground, so the hero first gets 40 frames to land.
    Step(40);
    ASSERT_TRUE(controller->AnimOnGround());
    EXPECT_FLOAT_EQ(player->Health.Max, 100) << "health from the template's stat data";

    Walk({0, 1});
    Step(100);
    const Vector3 walked = hero->transform()->position();
    EXPECT_GT(walked.z, 2.0f);
    EXPECT_NEAR(walked.x, 0.0f, 0.3f);
    EXPECT_NEAR(walked.y, 0.0f, 0.05f);
    EXPECT_TRUE(controller->AnimOnGround());

    // The hero gets 50 frames to slow down before the reference position is taken, so only later
    // drift counts.
    Walk({0, 0});
    Step(50);
    const Vector3 stopped = hero->transform()->position();
    Step(25);
    EXPECT_NEAR(Vector3::Distance(hero->transform()->position(), stopped), 0.0f, 0.05f);
}

}  // namespace
