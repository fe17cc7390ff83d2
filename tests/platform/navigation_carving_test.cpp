/*
 * Asks for the same path again and again, from x = -10 to x = 10, and tells by its route whether
 * an obstacle's hole lies in the door. A test parks a box there, changes it and asks anew.
 * Switching the component on or off shows in the very next query, while moves and destruction are
 * checked after a step, and a stationary-only obstacle must first stand still.
 */
#include "navigation_fixture.h"
#include "platform/json.h"

namespace engine::testing {
namespace {

class NavMeshCarvingTest : public NavigationTest {
protected:
    void SetUp() override { NavMesh::Build(WalledGround()); }

    // A box filling the door.
    NavMeshObstacle* BlockDoor(bool onlyStationary = false) {
        // The box spans z = -2 to 2 over a door of |z| < 1.5, so it overlaps the wall by 0.5 on
        // both sides and leaves no gap.
        GameObject* car = GameObject::Create("Parked");
        car->transform()->SetPosition({0, 1, 0});
        auto* obstacle = car->AddComponent<NavMeshObstacle>();
        obstacle->SetSize({2, 2, 4});
        obstacle->SetCarveOnlyStationary(onlyStationary);
        obstacle->SetCarving(true);
        return obstacle;
    }

    // With the door shut the path is still complete, around a wall end at |z| = 12, so only the
    // largest |z| tells the two routes apart.
    bool ThroughDoor() {
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
        return MaxAbsZ(path) < 1.5f;
    }
};

TEST_F(NavMeshCarvingTest, AnEnabledObstacleCarvesBeforeTheNextQuery) {
    ASSERT_TRUE(ThroughDoor());
    NavMeshObstacle* obstacle = BlockDoor();
    EXPECT_FALSE(ThroughDoor());
    obstacle->SetEnabled(false);
    EXPECT_TRUE(ThroughDoor());
    obstacle->SetEnabled(true);
    EXPECT_FALSE(ThroughDoor());
    Destroy(obstacle->gameObject());
    Step();
    EXPECT_TRUE(ThroughDoor());
}

TEST_F(NavMeshCarvingTest, WithoutCarvingAnObstacleLeavesTheMesh) {
    NavMeshObstacle* obstacle = BlockDoor();
    obstacle->SetCarving(false);
    EXPECT_TRUE(ThroughDoor());
}

TEST_F(NavMeshCarvingTest, AMovedObstacleIsSeenAtTheNextStep) {
    NavMeshObstacle* obstacle = BlockDoor();
    ASSERT_FALSE(ThroughDoor());
    obstacle->transform()->SetPosition({8, 1, 8});
    EXPECT_FALSE(ThroughDoor());  // one step of lag
    Step();
    EXPECT_TRUE(ThroughDoor());
    NavMeshHit hit;
    // The hole went along: the sampled point is 1 m from the nearest side of the box, beyond the
    // reach of 0.5.
    EXPECT_FALSE(NavMesh::SamplePosition({8, 0, 8}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavMeshCarvingTest, AStationaryOnlyObstacleWaitsUntilItStandsStill) {
    NavMeshObstacle* obstacle = BlockDoor(true);
    EXPECT_TRUE(ThroughDoor());
    Step(20);  // 0.4 s
    EXPECT_TRUE(ThroughDoor());
    // 26 steps make 0.52 s, so the wait must end between 0.4 and 0.52 s.
    Step(6);
    EXPECT_FALSE(ThroughDoor());
    // Moving lifts its hole.
    obstacle->transform()->SetPosition({0, 1, 0.5f});
    // At z = 0.5 the box still covers the whole door (-1.5 to 2.5), so a way through proves the
    // hole was lifted, not just shifted.
    Step();
    EXPECT_TRUE(ThroughDoor());
}

TEST_F(NavMeshCarvingTest, AnAgentReplansAroundANewObstacle) {
    GameObject* body = GameObject::Create("Walker");
    body->transform()->SetPosition({-10, 0, 0});
    auto* agent = body->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    Step(20);
    BlockDoor();
    Step(800);
    EXPECT_LT(Vector3::Distance(body->transform()->position(), {10, 0, 0}), 0.2f);
}

TEST_F(NavMeshCarvingTest, ObstacleShapeComesFromContent) {
    Json description = ParseJson(R"({"name": "Crate", "components": [{"type": "NavMeshObstacle", "size": [2, 1, 3],
        "center": [0, 0.5, 0], "carving": true, "carveOnlyStationary": true}]})", "test");
    GameObject* object = Instantiate(runtime.CreateTemplate(description, "test"));
    auto* obstacle = object->GetComponent<NavMeshObstacle>();
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->size(), Vector3(2, 1, 3));
    EXPECT_EQ(obstacle->center(), Vector3(0, 0.5f, 0));
    EXPECT_TRUE(obstacle->carving());
    EXPECT_TRUE(obstacle->carveOnlyStationary());
}

}  // namespace
}  // namespace engine::testing
