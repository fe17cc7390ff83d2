#include "platform/engine_test_support.h"
#include "vehicles/traffic_manager.h"

#include <cmath>
#include <deque>

using namespace engine;
using Game::Traffic::RoadPoint;
using Game::Traffic::TrafficManager;

namespace {

class TrafficRoutesTest : public engine::testing::EngineTest {
protected:
    TrafficRoutesTest() { manager = GameObject::Create("Traffic")->AddComponent<TrafficManager>(); }

    RoadPoint* Point(Vector3 at, int lines = 1) {
        RoadPoint& p = points.emplace_back();
        p.Point = at;
        p.LineCount = lines;
        return &p;
    }
    static void Link(RoadPoint* a, RoadPoint* b, float width = 0) {
        a->RoadLinks.push_back({b, width});
        b->RoadLinks.push_back({a, width});
    }

    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }

    TrafficManager* manager = nullptr;
    std::deque<RoadPoint> points;
};

// Draws the word it was last given.
class FixedWords : public RandomGenerator {
public:
    std::uint32_t NextUInt() override { return word; }
    std::uint32_t word = 0;
};

TEST_F(TrafficRoutesTest, AStraightRoadsLaneRunsOnTheRightAboveTheLine) {
    // Travel along +z: the right is +x. Both ends are plain points of a longer road.
    RoadPoint* back = Point({0, 0, -100});
    RoadPoint* from = Point({0, 0, 0});
    RoadPoint* to = Point({0, 0, 50});
    RoadPoint* ahead = Point({0, 0, 100});
    Link(back, from);
    Link(from, to);
    Link(to, ahead);
    Vector3 start, end;
    manager->CalcTargetPoint(from, to, 1, start, end);
    ExpectNear(start, {1.5f, 0.5f, 0});
    ExpectNear(end, {1.5f, 0.5f, 50});
    manager->CalcTargetPoint(from, to, 2, start, end);
    ExpectNear(start, {4.5f, 0.5f, 0});
    // Walking lines: 0.3 wide, no lift; the spacer widens both.
    from->RoadLinks[1].SpacerLineWidth = 0.35f;
    to->RoadLinks[0].SpacerLineWidth = 0.35f;
    manager->CalcTargetSidewalkPoint(from, to, 2, start, end);
    ExpectNear(start, {0.8f, 0, 0});
    ExpectNear(end, {0.8f, 0, 50});
}

TEST_F(TrafficRoutesTest, LanesBeginAwayFromAnIntersection) {
    RoadPoint* cross = Point({0, 0, 0}, 2);
    RoadPoint* to = Point({0, 0, 50});
    Link(cross, to);
    Link(cross, Point({50, 0, 0}));
    Link(cross, Point({-50, 0, 0}));
    Link(to, Point({0, 0, 100}));
    Vector3 start, end;
    manager->CalcTargetPoint(cross, to, 1, start, end);
    // 2 lanes x 2 x 3 along the road, and lane 1 on the right.
    ExpectNear(start, {1.5f, 0.5f, 12});
    manager->CalcTargetSidewalkPoint(cross, to, 1, start, end);
    ExpectNear(start, {0.15f, 0, 0.6f});
}

TEST_F(TrafficRoutesTest, BendsWidenTheLanesAndAFullTurnCollapsesThem) {
    // A 90 degree bend at `corner`: along +z, then along +x.
    RoadPoint* from = Point({0, 0, -50});
    RoadPoint* corner = Point({0, 0, 0});
    RoadPoint* after = Point({50, 0, 0});
    Link(from, corner);
    Link(corner, after);
    float radius = 0;
    const Vector3 normal = TrafficManager::LineNormal(corner, from, radius);
    EXPECT_NEAR(radius, std::sqrt(2.0f), 1e-5f);
    Vector3 start, end;
    manager->CalcTargetPoint(from, corner, 1, start, end);
    // Lane 1 at the corner: 1.5 x sqrt 2 along the bisector's normal, inside the bend's right side.
    ExpectNear(end - Vector3(0, 0.5f, 0), normal * -(1.5f * std::sqrt(2.0f)));
    EXPECT_NEAR((end - Vector3(0, 0.5f, 0)).magnitude(), 1.5f * std::sqrt(2.0f), 1e-4f);

    // The other neighbour lies back towards `from`: no normal, the lane meets the joining line.
    RoadPoint* a = Point({0, 0, 0});
    RoadPoint* tip = Point({0, 0, 50});
    RoadPoint* backAgain = Point({0, 0, 10});
    Link(a, tip);
    Link(tip, backAgain);
    const Vector3 collapsed = TrafficManager::LineNormal(tip, a, radius);
    ExpectNear(collapsed, Vector3::zero);
    EXPECT_NEAR(radius, 2, 1e-5f);
}

TEST_F(TrafficRoutesTest, ADeadEndTurnsBackAndOtherPointsNever) {
    RoadPoint* a = Point({0, 0, 0});
    RoadPoint* end = Point({0, 0, 50});
    Link(a, end);
    FixedWords fixed;
    Random::ScopedGenerator scoped(fixed);
    RoadPoint* from = a;
    RoadPoint* to = end;
    int line = 1;
    TrafficManager::GetNextRoute(from, to, line);
    EXPECT_EQ(from, end);
    EXPECT_EQ(to, a);

    // At a point of two links the way back is never taken, whatever the draw.
    RoadPoint* b = Point({0, 0, 100});
    Link(end, b);
    for (std::uint32_t word : {0u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        fixed.word = word;
        from = a;
        to = end;
        TrafficManager::GetNextRoute(from, to, line);
        EXPECT_EQ(to, b) << word;
    }
}

TEST_F(TrafficRoutesTest, LanesAreDrawnAgainOntoWiderRoadsAndClampedOntoNarrowerOnes) {
    FixedWords fixed;
    fixed.word = 0xFFFFFFFFu;  // the highest lane of a draw
    Random::ScopedGenerator scoped(fixed);
    struct Case {
        int fromLanes, toLanes, line, expected;
    };
    for (const Case c : {Case{1, 2, 1, 2}, Case{2, 1, 2, 1}, Case{2, 2, 1, 1}, Case{1, 0, 1, 1}}) {
        // back - p - q - r: the route arrives at p (two links) and goes on to q.
        RoadPoint* back = Point({0, 0, -50}, c.fromLanes);
        RoadPoint* p = Point({0, 0, 0}, c.fromLanes);
        RoadPoint* q = Point({0, 0, 50}, c.toLanes);
        Link(back, p);
        Link(p, q);
        Link(q, Point({0, 0, 100}, c.toLanes));
        RoadPoint* from = back;
        RoadPoint* to = p;
        int line = c.line;
        TrafficManager::GetNextRoute(from, to, line);
        ASSERT_EQ(to, q);
        EXPECT_EQ(line, c.expected) << c.fromLanes << " to " << c.toLanes;
    }
}

TEST_F(TrafficRoutesTest, TheBestDestinationOfAnEndIsItsOnlyNeighbour) {
    RoadPoint* a = Point({0, 0, 0});
    RoadPoint* b = Point({0, 0, 50});
    Link(a, b);
    EXPECT_EQ(TrafficManager::BestDestinationPoint(a), b);
    EXPECT_FLOAT_EQ(TrafficManager::CalculateSpacerLineWidth(a, b), 0);
    a->RoadLinks[0].SpacerLineWidth = 1;
    EXPECT_FLOAT_EQ(TrafficManager::CalculateSpacerLineWidth(a, b), 0.5f);
    RoadPoint* lone = Point({9, 0, 9});
    lone->RoadLinks.push_back({a, 0.4f});
    EXPECT_FLOAT_EQ(TrafficManager::CalculateSpacerLineWidth(a, lone), 0.4f);
}

}  // namespace
