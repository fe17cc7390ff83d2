/*
 * Drives navigation agents over small built meshes and checks the path state they report and how
 * they move their bodies. A typical test builds a mesh, makes a walker, gives it a destination and
 * then calls Step, since the path is only worked out and followed as steps run. Other tests cover
 * agents that are off the mesh, disabled, stopped or steered by the game itself, and settings read
 * from content. The mesh is global, so its arrival or removal affects agents that already exist.
 */
#include "navigation_fixture.h"
#include "platform/json.h"

#include <cmath>

namespace engine::testing {
namespace {

class NavMeshAgentTest : public NavigationTest {
protected:
    // Makes a walker at the given point. The body is placed before the component is added, so the
    // agent starts from that point and not from wherever a new object stands.
    NavMeshAgent* MakeAgent(Vector3 position) {
        GameObject* body = GameObject::Create("Walker");
        body->transform()->SetPosition(position);
        return body->AddComponent<NavMeshAgent>();
    }
};

TEST_F(NavMeshAgentTest, ReachesItsDestinationAndStopsWithinTheStoppingDistance) {
    NavMesh::Build(WalledGround());
    for (float stopping : {0.0f, 1.5f}) {
        // Adds the stopping distance to failure messages, to tell the two rounds apart.
        SCOPED_TRACE(stopping);
        NavMeshAgent* agent = MakeAgent({-10, 0, 8});
        agent->SetStoppingDistance(stopping);
        ASSERT_TRUE(agent->isOnNavMesh());
        const Vector3 goal(10, 0, 8);
        ASSERT_TRUE(agent->SetDestination(goal));
        // The request only queues the path; until the next step there is no path and the remaining
        // distance is infinite.
        EXPECT_TRUE(agent->pathPending());
        EXPECT_FALSE(agent->hasPath());
        EXPECT_TRUE(std::isinf(agent->remainingDistance()));

        Step();
        EXPECT_FALSE(agent->pathPending());
        EXPECT_TRUE(agent->hasPath());
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
        // The straight line is 20 units long, so more than 20.5 shows that the path goes round the
        // wall.
        EXPECT_GT(agent->remainingDistance(), 20.5f);
        // The wall stands between: the first corner is at its end or the door, not at the goal.
        EXPECT_NEAR(std::abs(agent->steeringTarget().x), 0, 1.0f);

        Step(600);
        Transform* body = agent->transform();
        const float left = Vector3::Distance(body->position(), goal);
        // With a stopping distance of 1.5 the body must rest between 1.2 and 1.6 from the goal.
        // With 0 the lower bound is negative and only the upper one counts.
        EXPECT_LE(left, stopping + 0.1f);
        EXPECT_GE(left, stopping - 0.3f);
        EXPECT_LE(agent->remainingDistance(), stopping + 0.1f);
        EXPECT_LT(agent->velocity().magnitude(), 0.05f);
        // Arriving does not clear the path.
        EXPECT_TRUE(agent->hasPath());
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);

        const Vector3 rest = body->position();
        // More steps after arrival show that the agent stays put and doesn't drift or circle the
        // goal.
        Step(50);
        EXPECT_LT(Vector3::Distance(body->position(), rest), 0.01f);
        // It faced its way: last leg heads +x.
        EXPECT_GT(body->forward().x, 0.7f);
        // The next round starts at the same point, so this walker is removed and a step run before
        // another is made.
        Destroy(agent->gameObject());
        Step();
    }
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshHasNoPathAndWarpPutsItOn) {
    NavMesh::Build(WalledGround());
    NavMeshAgent* agent = MakeAgent({0, 0, 100});
    EXPECT_FALSE(agent->isOnNavMesh());
    // The capture must exist before the call to see its warning.
    LogCapture log;
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    EXPECT_TRUE(log.Contains(LogType::Warning, "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh."));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
    // With no path the steering target is the agent's own position and the remaining distance is
    // 0, not infinity as it is while a path is pending.
    EXPECT_EQ(agent->steeringTarget(), Vector3(0, 0, 100));
    EXPECT_EQ(agent->remainingDistance(), 0);

    // Warp fails when there is no mesh near the point. The one below succeeds and brings the
    // height from 0.3 down to the mesh.
    EXPECT_FALSE(agent->Warp({0, 0, 200}));
    ASSERT_TRUE(agent->Warp({-5, 0.3f, 5}));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform()->position().x, -5, 0.01f);
    EXPECT_NEAR(agent->transform()->position().y, 0, 0.15f);
    EXPECT_TRUE(agent->SetDestination({-5, 0, -5}));
}

TEST_F(NavMeshAgentTest, ADisabledAgentRefusesDestinationsAndLeavesTheCrowd) {
    NavMesh::Build(WalledGround());
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({-5, 0, 10}));
    Step();
    // Disabling takes the agent off the mesh and drops its path at once, without waiting for a
    // step.
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    LogCapture log;
    EXPECT_FALSE(agent->SetDestination({-5, 0, 10}));
    const Vector3 before = agent->transform()->position();
    Step(10);
    // The comparison is with the position after the first step, so it shows that later steps leave
    // the body alone.
    EXPECT_EQ(agent->transform()->position(), before);

    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    // The old path is gone, so the destination is given again after enabling.
    EXPECT_TRUE(agent->SetDestination({-5, 0, 10}));
}

TEST_F(NavMeshAgentTest, AStoppedAgentKeepsItsPathAndBrakes) {
    NavMesh::Build(WalledGround());
    NavMeshAgent* agent = MakeAgent({-15, 0, -15});
    ASSERT_TRUE(agent->SetDestination({-15, 0, 15}));
    Step(50);
    EXPECT_GT(agent->velocity().magnitude(), 3.0f);
    agent->SetIsStopped(true);
    Step(50);
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    // Stopping sets the wanted velocity to zero, while the real velocity takes some steps to
    // brake.
    EXPECT_EQ(agent->desiredVelocity(), Vector3::zero);
    EXPECT_TRUE(agent->hasPath());
    const float paused = agent->remainingDistance();
    // Walking resumes along the kept path without another SetDestination.
    agent->SetIsStopped(false);
    Step(20);
    EXPECT_LT(agent->remainingDistance(), paused - 0.5f);

    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    // Once the path is reset, the agent steers at the place where it already stands.
    EXPECT_EQ(agent->steeringTarget(), agent->nextPosition());
}

TEST_F(NavMeshAgentTest, WithoutUpdatePositionTheAgentFollowsTheBodyAndOnlySteers) {
    NavMesh::Build(WalledGround());
    NavMeshAgent* agent = MakeAgent({-10, 0, 8});
    // From here the agent plans and steers but leaves the body's position and rotation to the
    // caller.
    agent->SetUpdatePosition(false);
    agent->SetUpdateRotation(false);
    const Vector3 goal(10, 0, 8);
    ASSERT_TRUE(agent->SetDestination(goal));
    Step(5);
    Transform* body = agent->transform();
    EXPECT_EQ(body->position(), Vector3(-10, 0, 8));
    // The agent's own position stays with the unmoved body and does not run ahead along the path.
    EXPECT_NEAR(agent->nextPosition().x, -10, 0.05f);
    EXPECT_GT(agent->desiredVelocity().magnitude(), 0.5f);

    // The game moves the body toward the steering target.
    for (int i = 0; i < 1000 && Vector3::Distance(body->position(), goal) > 0.2f; ++i) {
        const Vector3 to = agent->steeringTarget() - body->position();
        // Height is ignored so that the body moves level. The smaller of 0.07 and the distance
        // left keeps it from passing a corner, and a zero offset normalises to zero.
        body->SetPosition(body->position() + Vector3(to.x, 0, to.z).normalized() * std::min(0.07f, to.magnitude()));
        Step();
    }
    EXPECT_LT(Vector3::Distance(body->position(), goal), 0.2f);
    EXPECT_LT(Vector3::Distance(agent->nextPosition(), body->position()), 0.2f);
}

TEST_F(NavMeshAgentTest, SamplePathPositionStopsAtTheFirstAreaOutsideTheMask) {
    const int water = NavMesh::GetAreaFromName("Water");
    NavMesh::Build(PadsAndWater());
    NavMeshAgent* agent = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    Step();
    NavMeshHit hit;
    // The mask has every area bit except water, so the walk stops at the water's edge near x = -5.
    // The call returns true because it stopped early, and the hit reports the bit of the area that
    // blocked it.
    EXPECT_TRUE(agent->SamplePathPosition(~(1 << water), 50, hit));
    EXPECT_NEAR(hit.position.x, -5, 0.3f);
    EXPECT_EQ(hit.mask, 1 << water);

    // All areas are allowed and the path is longer than 5, so the full distance is covered: false,
    // at -8 + 5 = -3.
    EXPECT_FALSE(agent->SamplePathPosition(NavMesh::AllAreas, 5, hit));
    EXPECT_NEAR(hit.distance, 5, 0.01f);
    EXPECT_NEAR(hit.position.x, -3, 0.2f);

    // The whole path is shorter than 50: it stops at its end.
    EXPECT_TRUE(agent->SamplePathPosition(NavMesh::AllAreas, 50, hit));
    EXPECT_NEAR(hit.position.x, 8, 0.2f);
}

TEST_F(NavMeshAgentTest, AgentsArePlacedWhenAMeshArrivesAfterThem) {
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    EXPECT_FALSE(agent->isOnNavMesh());
    // Building the mesh places agents that already exist, and removing the data takes them off, in
    // both cases without a step.
    NavMesh::Build(WalledGround());
    EXPECT_TRUE(agent->isOnNavMesh());
    NavMesh::RemoveAllNavMeshData();
    EXPECT_FALSE(agent->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, SettingsComeFromContent) {
    // Both update flags are false here because agents move their bodies by default, so a flag that
    // was not read would show up.
    Json description = ParseJson(R"({"name": "Npc", "components": [{"type": "NavMeshAgent", "speed": 5, "acceleration": 12,
        "angularSpeed": 360, "stoppingDistance": 0.5, "updatePosition": false, "updateRotation": false}]})", "test");
    // The settings pass through a template and an instance, so both the reading and the copying
    // onto the new object are covered.
    GameObject* object = Instantiate(runtime.CreateTemplate(description, "test"));
    auto* agent = object->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed(), 5);
    EXPECT_EQ(agent->acceleration(), 12);
    EXPECT_EQ(agent->angularSpeed(), 360);
    EXPECT_EQ(agent->stoppingDistance(), 0.5f);
    EXPECT_FALSE(agent->updatePosition());
    EXPECT_FALSE(agent->updateRotation());
}

}  // namespace
}  // namespace engine::testing
