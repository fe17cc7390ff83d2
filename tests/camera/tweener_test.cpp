/*
 * Checks tweens that move or turn a transform over a given time, advanced once per physics step.
 * MoveTo and RotateTo add to one list, which is worked through in order; a tween that reaches its
 * duration lands on its goal, runs its callback if it has one, and is gone. PhysicsStep runs one
 * frame of 0.02 s, so durations can be counted in steps.
 */
#include "camera/tweener.h"

#include "tests/platform/engine_test_support.h"
#include "tests/platform/math_near.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class TweenerTest : public engine::testing::EngineTest {
protected:
    // One frame of one physics step.
    void PhysicsStep() { Step(1, 0.02); }

    Transform* mover = GameObject::Create("Mover")->transform();
};

TEST_F(TweenerTest, InstanceIsMadeOnceUnderTheCameraRoot) {
    Tweener* tweener = Tweener::Instance();
    EXPECT_EQ(tweener->gameObject()->name(), "Tweener");
    EXPECT_EQ(tweener->transform()->parent()->gameObject()->name(), "GameCamera");
    EXPECT_EQ(Tweener::Instance(), tweener);
}

TEST_F(TweenerTest, MoveToFinishesInTheStepWhoseSummedTimeReachesTheDuration) {
    int calls = 0;
    int callStep = 0;
    int steps = 0;
    // The lambda reads the loop variable by reference. The loop leaves it at 11, which is the
    // number the extra step below records.
    Tweener::Instance()->MoveTo(mover, {10, 0, 0}, 0.2f, [&] { ++calls, callStep = steps; });
    for (steps = 1; steps <= 10; ++steps) PhysicsStep();
    // Ten single-precision additions of 0.02 make 0.19999997, just short of 0.2.
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(mover->position().x, 9.9999986f, 1e-6f);
    PhysicsStep();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callStep, 11);
    EXPECT_TRUE(Near(mover->position(), {10, 0, 0}));
    PhysicsStep();
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenerTest, RotateToWithoutCallbackAndZeroDurationLandsInTheFirstStep) {
    Tweener::Instance()->RotateTo(mover, Quaternion::Euler(0, 90, 0), 0.0f, nullptr);
    PhysicsStep();
    EXPECT_TRUE(SameRotation(mover->rotation(), Quaternion::Euler(0, 90, 0)));
    // Turning the transform back by hand shows that the tween has left the list: a live one would
    // turn it to 90 degrees again.
    mover->SetRotation(Quaternion::identity);
    PhysicsStep();
    EXPECT_TRUE(SameRotation(mover->rotation(), Quaternion::identity));
}

TEST_F(TweenerTest, TweensOnOneTransformApplyInListOrder) {
    Tweener::Instance()->MoveTo(mover, {10, 0, 0}, 0.0f, nullptr);
    Tweener::Instance()->MoveTo(mover, {0, 5, 0}, 0.0f, nullptr);
    PhysicsStep();
    // Both tweens write the position in the same step, so the later one decides where it ends.
    EXPECT_TRUE(Near(mover->position(), {0, 5, 0}));
}

TEST_F(TweenerTest, ATweenAddedByACallbackStartsWithTheNextStep) {
    Tweener* tweener = Tweener::Instance();
    Transform* second = GameObject::Create("Second")->transform();
    bool secondDone = false;
    tweener->MoveTo(mover, {1, 0, 0}, 0.0f, [&] {
        // Added while the list is being worked through; the new tween must not take part in the
        // step that is running.
        tweener->MoveTo(second, {0, 0, 4}, 0.04f, [&] { secondDone = true; });
    });
    PhysicsStep();
    EXPECT_TRUE(Near(second->position(), Vector3::zero));
    PhysicsStep();
    // One step of 0.02 s out of 0.04 s is half the way, so z is 2 of 4.
    EXPECT_TRUE(Near(second->position(), {0, 0, 2}));
    PhysicsStep();
    EXPECT_TRUE(secondDone);
}

TEST_F(TweenerTest, ATweenOfADestroyedObjectIsDroppedWithoutItsCallback) {
    bool called = false;
    Tweener::Instance()->MoveTo(mover, {1, 0, 0}, 0.1f, [&] { called = true; });
    PhysicsStep();
    Destroy(mover->gameObject());
    // Ten steps are 0.2 s, past the tween's 0.1 s, so a callback still pending would have run by
    // now.
    Step(10, 0.02);
    EXPECT_FALSE(called);
}

}  // namespace
