#include "quests/cutscene_player_move_to_point.h"

#include "hero/player_manager.h"
#include "quests/cutscene_manager.h"
#include "tests/hero/hero_fixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace Game::Character::CharacterController;

namespace {

class CutsceneWalkTest : public hero_test::HeroWorld {
protected:
    CutsceneWalkTest() {
        player = hero_test::HeroOnStreet(runtime)->GetComponent<Player>();
        GameObject::Create("Managers")->AddComponent<PlayerManager>()->Player = player;
        walk = GameObject::Create("Walk")->AddComponent<CutscenePlayerMoveToPoint>();
        walk->IsMainAction = true;
        walk->EndPosition = GameObject::Create("Goal")->transform();
        manager = GameObject::Create("Station exit")->AddComponent<CutsceneManager>();
        CutsceneManager::Frame frame;
        frame.Scenes = {Ref<Cutscene>(walk)};
        frame.EndMainAction = true;
        manager->Scenes.push_back(std::move(frame));
    }
    void Play() { manager->Init([this] { ++done; }, [this] { ++forced; }); }

    Player* player;
    CutscenePlayerMoveToPoint* walk;
    CutsceneManager* manager;
    int done = 0;
    int forced = 0;
};

TEST_F(CutsceneWalkTest, AGoalWithinReachEndsTheWalkAtItsFirstStep) {
    walk->EndPosition->SetPosition(player->transform()->position() + Vector3(0.4f, 0, 0));
    Play();
    EXPECT_FALSE(walk->IsPlaying);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(manager->Inited());
    EXPECT_TRUE(player->enabled());
    EXPECT_FALSE(player->agent->enabled());
}

// While the walk leads, the hero's own control is off and its agent on; stopped early, the walk
// gives both back. A walk still waiting for the hero to be out of a vehicle took nothing.
TEST_F(CutsceneWalkTest, StoppingTheWalkGivesTheHeroBackOnlyWhatItTook) {
    walk->EndPosition->SetPosition(player->transform()->position() + Vector3(20, 0, 0));
    Play();
    Step(5);
    EXPECT_TRUE(walk->IsPlaying);
    EXPECT_FALSE(player->enabled());
    EXPECT_TRUE(player->agent->enabled());
    manager->StopAllFrame();
    EXPECT_EQ(forced, 1);
    EXPECT_TRUE(player->enabled());
    EXPECT_FALSE(player->agent->enabled());

    player->MoveToCar = true;  // walking to a car: the walk waits
    Play();
    Step(30);
    EXPECT_TRUE(walk->IsPlaying);
    EXPECT_TRUE(player->enabled());
    player->SetEnabled(false);  // someone else's doing, not the walk's to undo
    manager->StopAllFrame();
    EXPECT_FALSE(player->enabled());
    EXPECT_FALSE(player->agent->enabled());
}

}  // namespace
