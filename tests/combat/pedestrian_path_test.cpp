/*
 * Checks how pedestrians follow sidewalks: the change from one walking line to the next, the walk
 * handed over at spawn, the choice of a start without one, and the wait in front of an obstacle.
 * Tests lay out road points and links, put a pedestrian on them and step the world, reading its
 * goal from MovePoint. Because a walking line ends beside a map point and not on it, goals are
 * turned back into points by distance. Two of the tests repeat their run at several frame rates,
 * so their limits are given in seconds or in frame lengths.
 */
#include "combat/pedestrian_humanoid_controller.h"
#include "tests/combat/walker_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace walker_test;
using Game::Enemy::PedestrianHumanoidController;

class PedestrianPathTest : public WalkerWorld {
protected:
    // A pedestrian on `from`'s spot facing `to`, handed that walk as the spawner does.
    PedestrianHumanoidController* Spawn(RoadPoint* from, RoadPoint* to, int line = 1) {
        // The body has to exist before ChangeController can give it a controller, and the walk is
        // handed over last, to the controller that call returned. The cast relies on
        // Kind::Pedestrian yielding a PedestrianHumanoidController.
        BaseNPC* npc = MakeBody("Pedestrian", from->Point);
        npc->transform()->SetForward((to->Point - from->Point).normalized());
        BaseControllerNPC* controller = nullptr;
        npc->ChangeController(Kind::Pedestrian, controller);
        auto* pedestrian = static_cast<PedestrianHumanoidController*>(controller);
        pedestrian->InitPedestrianPath(from, to, line);
        return pedestrian;
    }

    // The map point a move point belongs to: a walking line ends beside its point.
    RoadPoint* Beside(Vector3 movePoint) const {
        RoadPoint* nearest = nullptr;
        for (const auto& point : points) {
            // The strict comparison keeps the earlier point on a tie.
            if (!nearest || Flat(point->Point, movePoint) < Flat(nearest->Point, movePoint)) nearest = point.get();
        }
        // A goal 2.5 or more away from its nearest point belongs to none and gives null. The map
        // must hold at least one point by now.
        return Flat(nearest->Point, movePoint) < 2.5f ? nearest : nullptr;
    }
};

const float kFrameRates[] = {30, 60, 144};

// Two sidewalks across a road, joined by a crossing, each ending in a dead end:
//   D (0, 5) ---- C (10, 5)
//                 | crossing
//   A (0, -5) --- B (10, -5)
TEST_F(PedestrianPathTest, ItWalksEachLineToItsEndTakesTheCrossingAndTurnsBackAtDeadEnds) {
    RoadPoint* a = Point({0, 0, -5});
    RoadPoint* b = Point({10, 0, -5});
    RoadPoint* c = Point({10, 0, 5});
    RoadPoint* d = Point({0, 0, 5});
    Link(a, b);
    Link(b, c);
    Link(c, d);
    for (float fps : kFrameRates) {
        const float dt = 1 / fps;
        PedestrianHumanoidController* pedestrian = Spawn(a, b);
        BaseNPC* npc = pedestrian->CurrentControlledNpc();
        // The first goal is noted before any step, so the list begins with b.
        std::vector<RoadPoint*> heads{Beside(pedestrian->MovePoint)};
        Vector3 movePoint = pedestrian->MovePoint;
        // Stops at six goals or after 50 simulated seconds. The sixth is chosen at the end of the
        // fifth line, so a is picked as a goal but not walked to.
        for (int frame = 0; frame < static_cast<int>(50 * fps) && heads.size() < 6; ++frame) {
            Step(1, dt);
            if (pedestrian->MovePoint == movePoint) continue;
            // Measured to the old goal in the frame that replaced it. The switch comes at a
            // distance of 1, and one frame's walk can overshoot that by kWalkSpeed * dt at most,
            // which gives the lower bound.
            const float left = Vector3::Distance(npc->transform()->position(), movePoint);
            EXPECT_LE(left, 1.0f) << fps << " fps: the next line only once this one's end is reached";
            EXPECT_GE(left, 1.0f - kWalkSpeed * dt - 0.01f) << fps << " fps: and never nearer than 1";
            movePoint = pedestrian->MovePoint;
            heads.push_back(Beside(movePoint));
        }
        EXPECT_EQ(heads, (std::vector<RoadPoint*>{b, c, d, c, b, a})) << fps << " fps";
        // The old pedestrian goes, and a frame passes, before the next rate starts one on the same
        // spot.
        Destroy(npc->gameObject());
        Step(1, dt);
    }
}

TEST_F(PedestrianPathTest, ItKeepsTheWalkItWasHanded) {
    RoadPoint* a = Point({0, 0, 0});
    RoadPoint* b = Point({30, 0, 0});
    RoadPoint* c = Point({30, 0, 30});
    Link(a, b);
    Link(b, c);
    PedestrianHumanoidController* pedestrian = Spawn(a, b);
    BaseNPC* npc = pedestrian->CurrentControlledNpc();
    const Vector3 lineEnd = pedestrian->MovePoint;
    EXPECT_EQ(Beside(lineEnd), b);
    // The line is 30 long, so its end is still far off after 2 s and a changed MovePoint could
    // only mean that the walk was replaced.
    Step(100);  // 2 s, four slow steps
    EXPECT_EQ(pedestrian->MovePoint, lineEnd);
    EXPECT_TRUE(pedestrian->IsMoving());
    EXPECT_GT(npc->transform()->position().x, 2);
}

// The city's own sidewalks: a pedestrian set down on one of their points without a walk starts
// from that point towards one of its neighbours, on one of its walking lines.
TEST_F(PedestrianPathTest, TakenWithoutAWalkItStartsFromTheClosestPointOfItsSector) {
    traffic->SerializedMapForPedestrian = "Traffic/PedestrianMap";
    traffic->AwakeDeferred();
    RoadPoint* spot = nullptr;
    for (const auto& [sector, sectorPoints] : traffic->SectorToSidewalkPoints()) {
        for (RoadPoint* candidate : sectorPoints) {
            // A usable spot has a neighbour to walk to and no other point of its sector within 1.
            // The body is set down about 0.42 away (0.3 on both axes), so any other point of that
            // sector stays more than 0.58 off and the spot is the closest.
            bool alone = !candidate->RoadLinks.empty() && sector >= 0;
            for (RoadPoint* other : sectorPoints) {
                alone = alone && (other == candidate || Flat(other->Point, candidate->Point) > 1);
            }
            if (alone) spot = candidate;
        }
        if (spot) break;
    }
    ASSERT_NE(spot, nullptr) << "the map has sidewalks";
    BaseNPC* npc = MakeBody("Pedestrian", spot->Point + Vector3{0.3f, 0, 0.3f});
    BaseControllerNPC* controller = nullptr;
    // InitPedestrianPath is left out on purpose here, so the controller has to find its own start.
    npc->ChangeController(Kind::Pedestrian, controller);
    auto* pedestrian = static_cast<PedestrianHumanoidController*>(controller);

    bool onALineFromTheSpot = false;
    for (const RoadLink& link : spot->RoadLinks) {
        // Lines are numbered from 1. Which neighbour and line get chosen is left open, so any
        // matching end passes.
        for (int line = 1; line <= spot->LineCount; ++line) {
            Vector3 start;
            Vector3 end;
            traffic->CalcTargetSidewalkPoint(spot, link.Link, line, start, end);
            onALineFromTheSpot = onALineFromTheSpot || end == pedestrian->MovePoint;
        }
    }
    EXPECT_TRUE(onALineFromTheSpot);
}

TEST_F(PedestrianPathTest, BlockedItWaitsAndTurnsBackALittleMoreThanFourSecondsLater) {
    RoadPoint* a = Point({0, 0, 0});
    RoadPoint* b = Point({30, 0, 0});
    Link(a, b);
    for (float fps : kFrameRates) {
        const float dt = 1 / fps;
        PedestrianHumanoidController* pedestrian = Spawn(a, b);
        BaseNPC* npc = pedestrian->CurrentControlledNpc();
        const Vector3 start = npc->transform()->position();
        // The blocker stands 8/30 of the way along the line, about 8 units from the start.
        GameObject* hero = MakeBlocker(Vector3::Lerp(start, pedestrian->MovePoint, 8.0f / 30));
        auto* sensor = npc->GetComponentInChildren<DummyNPCSensor>();

        float now = 0;
        float blockedAt = -1;
        Vector3 stoodAt;
        // Runs until the goal leaves b, with 20 s as the limit. The goal is tested before the
        // step, so the checks below also cover the frame in which the pedestrian turns back.
        while (Beside(pedestrian->MovePoint) == b && now < 20) {
            Step(1, dt);
            now += dt;
            // Noted once, in the first frame the sensor reports no way ahead; -1 means not blocked
            // yet.
            if (blockedAt < 0 && !sensor->CanMove()) {
                blockedAt = now;
                stoodAt = npc->transform()->position();
            }
            if (blockedAt >= 0) {
                EXPECT_FALSE(pedestrian->IsMoving()) << fps << " fps at " << now;
                EXPECT_LT(Flat(npc->transform()->position(), stoodAt), 0.05f) << fps << " fps: it waits";
            }
        }
        ASSERT_GE(blockedAt, 0) << fps << " fps";
        EXPECT_EQ(Beside(pedestrian->MovePoint), a) << fps << " fps: it walks back";
        // The wait is more than 4 s and at most 5 s, plus one frame because time is read after a
        // whole step.
        EXPECT_GT(now - blockedAt, 4.0f) << fps << " fps";
        EXPECT_LE(now - blockedAt, 5.0f + dt) << fps << " fps";

        // Six seconds of walking back must bring it more than 3 units nearer to its start than the
        // place where it waited.
        Step(static_cast<int>(6 * fps), dt);
        EXPECT_LT(Flat(npc->transform()->position(), start), Flat(stoodAt, start) - 3) << fps << " fps";
        Destroy(npc->gameObject());
        Destroy(hero);
        Step(1, dt);
    }
}

}  // namespace
