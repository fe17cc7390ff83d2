// The hero's line of sight, as NPCs and the alarms ask it.
#include "hero_fixture.h"

using namespace hero_test;

namespace {

class PlayerSightTest : public HeroWorld {
protected:
    void SetUp() override {
        sight = MakeOnlooker();
        MakeWall(5);
        MakeWall(-5, kWallLayer + 1);  // a layer that does not block the sight
        // A knee-high wall on the z axis that shooting points 1.5 up look over.
        GameObject* low = MakeWall(0);
        low->transform()->SetPosition({0, 0, 5});
        low->GetComponent<BoxCollider>()->SetSize({10, 1, 0.5f});
        sight->Player->SetNPCShootVectorOffset({0, 1.5f, 0});
    }

    PlayerManager* sight = nullptr;
};

TEST_F(PlayerSightTest, WallsOnTheMaskBlockTheSightWithinTheRange) {
    struct Case {
        const char* name;
        Vector3 target;
        float range;  // < 0: the default range
        bool seen;
    };
    const Case cases[] = {
        {"in the open", {3, 0, 0}, -1, true},
        {"behind a wall", {8, 0, 0}, -1, false},
        {"behind a wall beyond the range", {8, 0, 0}, 4, true},
        {"behind a wall just inside the range", {8, 0, 0}, 5.5f, false},
        {"behind a wall of another layer", {-8, 0, 0}, -1, true},
        {"over a low wall", {0, 0, 8}, -1, true},
    };
    for (const Case& c : cases) {
        HitEntity* target = Make(c.name, Faction::Gang, c.target);
        target->SetNPCShootVectorOffset({0, 1.5f, 0});
        EXPECT_EQ(c.range < 0 ? sight->OnPlayerSignline(target) : sight->OnPlayerSignline(target, c.range), c.seen)
            << c.name;
    }
}

TEST_F(PlayerSightTest, ATransformIsSeenAlongTheSegmentBetweenThePositions) {
    EXPECT_TRUE(sight->OnPlayerSignline(GameObject::Create("Open")->transform()));
    Transform* behind = GameObject::Create("Behind")->transform();
    behind->SetPosition({8, 0, 0});
    EXPECT_FALSE(sight->OnPlayerSignline(behind));
    // The positions, not the shooting points: the low wall is in the way.
    Transform* low = GameObject::Create("BehindTheLowWall")->transform();
    low->SetPosition({0, 0, 8});
    EXPECT_FALSE(sight->OnPlayerSignline(low));
    // The wall ends short of the target: the segment stops at it.
    Transform* before = GameObject::Create("BeforeTheWall")->transform();
    before->SetPosition({4, 0, 0});
    EXPECT_TRUE(sight->OnPlayerSignline(before));
}

TEST_F(PlayerSightTest, WithoutAHeroNothingIsSeen) {
    HitEntity* target = Make("Target", Faction::Gang, {3, 0, 0});
    sight->Player = nullptr;
    EXPECT_FALSE(sight->OnPlayerSignline(target));
    EXPECT_FALSE(sight->OnPlayerSignline(target->transform()));
}

}  // namespace
