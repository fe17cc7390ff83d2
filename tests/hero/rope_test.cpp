/*
 * Checks the rope in two layers: the curve of points by itself, and a whole rope component stepped
 * frame by frame. A shot goes from increasing to straightening. A hit then stays taut in
 * decreasing until Decrease is called, while a miss moves on to dragDecreasing by itself and ends
 * disabled. The results are read from the rope's state, the points of its line renderer and the
 * _Progress value of the line's material.
 */
#include "hero/rope.h"
#include "platform/allocations.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using RopeNamespace::Rope;
using RopeNamespace::RopePointsMaker;
using RopeNamespace::State;

namespace {

TEST(RopePointsMakerTest, ACurveIsAShrinkingHelixThenStraightToTheEnd) {
    struct Case {
        float d;
        int count;
    };
    // The helix covers min(20, d) in steps of 0.1 (the start included), then the end point.
    for (const Case& c : {Case{30, 202}, Case{20, 202}, Case{5, 52}}) {
        SCOPED_TRACE(c.d);
        RopePointsMaker maker(0.6283185f, 0.1f, 20, 0.1f);
        const std::vector<Vector3>& points = maker.CreateCurve(c.d);
        // At d = 30 the helix stops at 20, so 0 to 20 gives 201 points and the end point makes
        // 202. At d = 5 it is 51 + 1 = 52.
        ASSERT_EQ(static_cast<int>(points.size()), c.count);
        ASSERT_EQ(maker.Curve().size(), points.size());
        const float helix = std::min(20.0f, c.d);
        EXPECT_FLOAT_EQ(maker.Curve()[0].r, 0);
        // Point 0 lies on the axis, so the radius is largest at point 1 and shrinks with the helix
        // length left: 0.005 * 19.9 = 0.0995 for a helix of 20. That is why the comparison with
        // the previous radius below starts at i = 2.
        EXPECT_NEAR(maker.Curve()[1].r, 0.005f * (helix - 0.1f), 1e-5f);
        // One step turns by a tenth of a full circle, so ten steps make one coil.
        EXPECT_NEAR(maker.Curve()[1].phi, 0.6283185f, 1e-6f);
        const int last = c.count - 2;
        EXPECT_NEAR(maker.Curve()[static_cast<std::size_t>(last)].z, helix, 1e-3f);
        EXPECT_NEAR(maker.Curve()[static_cast<std::size_t>(last)].r, 0, 1e-5f);
        for (int i = 1; i <= last; ++i) {
            const auto& p = maker.Curve()[static_cast<std::size_t>(i)];
            EXPECT_NEAR(p.z, 0.1f * static_cast<float>(i), 1e-3f);
            if (i > 1) {
                EXPECT_LE(p.r, maker.Curve()[static_cast<std::size_t>(i - 1)].r) << i;
            }
            EXPECT_NEAR(Vector3(points[static_cast<std::size_t>(i)].x, points[static_cast<std::size_t>(i)].y, 0).magnitude(), p.r,
                        1e-6f);
        }
        EXPECT_EQ(points.back(), Vector3(0, 0, c.d));
    }
    RopePointsMaker maker(0.6283185f, 0.1f, 20, 0.1f);
    maker.CreateCurve(30);
    EXPECT_NEAR(maker.Curve()[1].r, 0.0995f, 1e-4f);
    EXPECT_EQ(maker.MaxPointCount(), 202);
}

TEST(RopePointsMakerTest, StraighteningScalesEveryRadiusAndKeepsTheRest) {
    RopePointsMaker maker(0.6283185f, 0.1f, 20, 0.1f);
    // Taken by value, so the original curve stays comparable whatever the next call does to the
    // maker's own points.
    const std::vector<Vector3> curve = maker.CreateCurve(10);
    const std::vector<Vector3>& half = maker.straighteningPoints(0.5f);
    ASSERT_EQ(half.size(), curve.size());
    for (std::size_t i = 0; i < curve.size(); ++i) {
        EXPECT_NEAR(half[i].x, curve[i].x * 0.5f, 1e-6f);
        EXPECT_NEAR(half[i].y, curve[i].y * 0.5f, 1e-6f);
        EXPECT_FLOAT_EQ(half[i].z, curve[i].z);
    }
    for (const Vector3& p : maker.straighteningPoints(1)) EXPECT_EQ(Vector3(0, 0, p.z), p);
    // A radius that is not positive is none.
    EXPECT_EQ(RopeNamespace::CPoint(-0.2f, 1, 3).r, 0);
}

class RopeTest : public engine::testing::EngineTest {
protected:
    // The line renderer is added before the rope, because adding a Rope to an object without one
    // logs an error. Distances in the tests are measured from the hook at (0, 1, 0).
    RopeTest() {
        hook = GameObject::Create("Hand")->transform();
        hook->SetPosition({0, 1, 0});
        GameObject* object = GameObject::Create("Rope");
        line = object->AddComponent<LineRenderer>();
        line->SetSharedMaterial(Material::Create(nullptr));
        rope = object->AddComponent<Rope>();
        rope->HookPlaceholder = hook;
    }

    float ProgressShown() const { return line->sharedMaterial()->GetFloat("_Progress"); }

    // Steps frames of dt until the state changes, for at most `seconds`; the game time it took.
    float RunWhile(State state, float seconds, double dt) {
        // The limit is checked between frames, so the result can run over by up to a frame. If the
        // rope is not in the given state, no frame is stepped and the result is 0.
        const float from = Time::time();
        while (rope->state == state && Time::time() - from < seconds) Step(1, dt);
        return Time::time() - from;
    }

    Transform* hook = nullptr;
    LineRenderer* line = nullptr;
    Rope* rope = nullptr;
};

TEST_F(RopeTest, StartsHiddenInLocalSpace) {
    Step(1);
    EXPECT_EQ(rope->state, State::disabled);
    EXPECT_FALSE(rope->RopeEnabled());
    EXPECT_FALSE(line->useWorldSpace);
}

TEST_F(RopeTest, AShotToAPointShootsOutStraightensAndStaysTaut) {
    for (const double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        SCOPED_TRACE(dt);
        rope->Disable();
        Step(1, dt);
        rope->ShootTarget({0, 1, 30}, 0.3f, 0.2f, false);
        EXPECT_EQ(rope->state, State::increasing);
        EXPECT_TRUE(rope->RopeEnabled());
        EXPECT_EQ(line->positionCount(), 202);
        // Points are local to the rope, which sits at the hook and faces the target, so a distance
        // of 30 becomes (0, 0, 30).
        EXPECT_EQ(line->GetPosition(201), Vector3(0, 0, 30));
        EXPECT_EQ(rope->transform()->position(), hook->position());
        EXPECT_FLOAT_EQ(rope->increasingTime, 0.3f);
        EXPECT_FLOAT_EQ(rope->straighteningTime, 0.2f);

        Step(1, dt);
        EXPECT_NEAR(ProgressShown(), static_cast<float>(dt) / 0.3f, 1e-3f);
        // One frame has already passed, so the measured rest may fall short of 0.3 by that frame:
        // at 1/30 about eight frames, or 0.267, remain.
        EXPECT_NEAR(RunWhile(State::increasing, 1, dt), 0.3f, dt + 1e-4);
        EXPECT_FLOAT_EQ(ProgressShown(), 1);
        EXPECT_EQ(rope->state, State::straightening);

        RunWhile(State::straightening, 1, dt);
        EXPECT_EQ(rope->state, State::decreasing);
        ASSERT_EQ(line->positionCount(), 2);
        EXPECT_EQ(line->GetPosition(0), Vector3::zero);

        // Taut on the point wherever the hand goes.
        hook->SetPosition({0, 1, 10});
        Step(1, dt);
        EXPECT_EQ(rope->state, State::decreasing);
        EXPECT_NEAR(Vector3::Distance(line->GetPosition(1), {0, 0, 20}), 0, 1e-4f);
        // Put back, since the next pass expects a distance of 30 from the starting place.
        hook->SetPosition({0, 1, 0});
    }
}

TEST_F(RopeTest, AMovingTargetIsFollowedWithItsOffset) {
    Transform* car = GameObject::Create("Car")->transform();
    car->SetPosition({10, 1, 0});
    rope->ShootMovingTarget(car, {0, 2, 0}, 0.1f, 0.1f, false);
    EXPECT_FALSE(rope->failShoot);
    // The aimed point is the car plus the offset, (10, 3, 0), which is sqrt(104) or about 10.2
    // from the hook.
    EXPECT_EQ(line->GetPosition(line->positionCount() - 1).z, Vector3::Distance({0, 1, 0}, {10, 3, 0}));
    RunWhile(State::increasing, 1, 0.02);
    RunWhile(State::straightening, 1, 0.02);
    ASSERT_EQ(rope->state, State::decreasing);
    // The end must move to (0, 3, -20), which is sqrt(2 * 2 + 20 * 20) = sqrt(404) away. Checking
    // it both in the world and locally shows that the rope turned as well as changed its length.
    car->SetPosition({0, 1, -20});
    Step(1);
    EXPECT_NEAR(Vector3::Distance(rope->transform()->TransformPoint(line->GetPosition(1)), {0, 3, -20}), 0, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(line->GetPosition(1), {0, 0, std::sqrt(404.0f)}), 0, 1e-3f);
}

TEST_F(RopeTest, AMissRetractsOverItsOwnTimeAtEveryFrameRate) {
    for (const double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        SCOPED_TRACE(dt);
        // No Disable is needed between passes, because a finished miss has already disabled the
        // rope.
        rope->ShootFail({1, 0, 0}, 50, 0.2f, 0.2f, false);
        EXPECT_TRUE(rope->failShoot);
        EXPECT_EQ(line->GetPosition(line->positionCount() - 1), Vector3(0, 0, 50));
        RunWhile(State::increasing, 1, dt);
        RunWhile(State::straightening, 1, dt);
        ASSERT_EQ(rope->state, State::dragDecreasing);
        // The missed rope keeps its full reach while it retracts.
        ASSERT_EQ(line->positionCount(), 2);
        EXPECT_NEAR(Vector3::Distance(line->GetPosition(1), {0, 0, 50}), 0, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(rope->transform()->TransformPoint(line->GetPosition(1)), {50, 1, 0}), 0, 1e-3f);

        Step(1, dt);
        EXPECT_EQ(rope->state, State::dragDecreasing);
        EXPECT_TRUE(rope->RopeEnabled());
        // The retraction runs _Progress back from 1 over 0.1 s, not over the 0.2 s of the shot:
        // one frame of 1/30 leaves 1 - 0.333 = 0.667.
        EXPECT_NEAR(ProgressShown(), 1 - static_cast<float>(dt) / 0.1f, 1e-3f);
        EXPECT_NEAR(RunWhile(State::dragDecreasing, 1, dt) + static_cast<float>(dt), 0.1f, dt + 1e-4);
        EXPECT_EQ(rope->state, State::disabled);
        EXPECT_FALSE(rope->RopeEnabled());
    }
}

TEST_F(RopeTest, DecreaseRetractsATautRopeThenHidesIt) {
    rope->ShootTarget({0, 1, 10}, 0.1f, 0.1f, false);
    RunWhile(State::increasing, 1, 0.02);
    RunWhile(State::straightening, 1, 0.02);
    ASSERT_EQ(rope->state, State::decreasing);
    rope->Decrease();
    EXPECT_EQ(rope->state, State::dragDecreasing);
    // Two frames of 0.02 s use 0.04 of the 0.1 s, which leaves 0.6. Three more use up the rest.
    Step(2);
    EXPECT_NEAR(ProgressShown(), 0.6f, 1e-3f);
    EXPECT_TRUE(rope->RopeEnabled());
    Step(3);
    EXPECT_EQ(rope->state, State::disabled);
    EXPECT_FALSE(rope->RopeEnabled());
}

TEST_F(RopeTest, AShotAtOneUnitOrLessLeavesTheRopeAsItWas) {
    Transform* car = GameObject::Create("Car")->transform();
    car->SetPosition({10, 1, 0});
    rope->ShootMovingTarget(car, Vector3::zero, 0.1f, 0.1f, false);
    // Three frames are 0.06 of the 0.1 s, so the refused shots below arrive while the rope is
    // still increasing.
    Step(3);
    const State state = rope->state;
    const float startTime = rope->startTime;
    const Vector3 forward = rope->transform()->forward();
    std::vector<Vector3> points;
    for (int i = 0; i < line->positionCount(); ++i) points.push_back(line->GetPosition(i));

    // These lie 0, 0.5, 1 and again 1 unit from the hook, the last as 0.6 and 0.8 on two axes, so
    // the limit itself counts as too near.
    for (const Vector3 point : {Vector3{0, 1, 0}, Vector3{0, 1.5f, 0}, Vector3{0, 1, -1}, Vector3{0.6f, 1.8f, 0}}) {
        SCOPED_TRACE(Vector3::Distance(point, hook->position()));
        rope->ShootTarget(point, 0.4f, 0.4f, false);
        EXPECT_EQ(rope->state, state);
        EXPECT_EQ(rope->movingTarget.Get(), car);
        EXPECT_FLOAT_EQ(rope->startTime, startTime);
        EXPECT_FLOAT_EQ(rope->increasingTime, 0.1f);
        EXPECT_NEAR(Vector3::Distance(rope->transform()->forward(), forward), 0, 1e-6f);
        ASSERT_EQ(line->positionCount(), static_cast<int>(points.size()));
        for (int i = 0; i < line->positionCount(); ++i) EXPECT_EQ(line->GetPosition(i), points[static_cast<std::size_t>(i)]);
    }
    rope->Disable();
    rope->ShootTarget({0, 1, 0.5f}, 0.4f, 0.4f, false);
    EXPECT_EQ(rope->state, State::disabled);
    EXPECT_FALSE(rope->RopeEnabled());
}

TEST_F(RopeTest, NoFrameOfAShotAllocates) {
    Transform* car = GameObject::Create("Car")->transform();
    car->SetPosition({0, 1, 40});
    // The first shot sets the material's value for the first time.
    rope->ShootTarget({0, 1, 5}, 0.1f, 0.1f, false);
    Step(1);
    rope->Disable();
    std::uint64_t before = AllocationCount();
    // The warm-up shot of length 5 needs 52 points, while this one of length 40 needs the full
    // 202, so a point buffer that grew on demand would show in the count.
    rope->ShootMovingTarget(car, Vector3::zero, 0.2f, 0.2f, false);
    EXPECT_EQ(AllocationCount() - before, 0u) << "the shot";
    // The states stand in the order the shot passes through them, as the check at the top of the
    // loop relies on the run before it. The taut state waits for Decrease, so its run lasts until
    // the limit of one second.
    for (const State state : {State::increasing, State::straightening, State::decreasing}) {
        ASSERT_EQ(rope->state, state);
        before = AllocationCount();
        RunWhile(state, 1, 0.02);
        EXPECT_EQ(AllocationCount() - before, 0u) << static_cast<int>(state);
    }
    rope->Decrease();
    before = AllocationCount();
    RunWhile(State::dragDecreasing, 1, 0.02);
    EXPECT_EQ(AllocationCount() - before, 0u) << "the retraction";
}

// Builds its own runtime, because the fixture adds a line renderer. The log is read without a
// Step, so the error must come from adding the component.
TEST(RopeSetUpTest, ARopeWithoutALineSaysSo) {
    engine::Runtime runtime;
    LogCapture log;
    GameObject::Create("Bare")->AddComponent<Rope>();
    EXPECT_TRUE(log.Contains(LogType::Error, "Rope Bare: no LineRenderer on its object"));
}

}  // namespace
