/*
 * Checks the clock from inside and outside a frame. A probe stores what Time reports in its last
 * FixedUpdate and Update, and the tests step frames of chosen lengths and compare. Fixed steps
 * follow scaled time at 0.02 s each, so their number depends on the frame length and the time
 * scale, while Update runs once a frame.
 */
#include "engine_test_support.h"

namespace engine::testing {
namespace {

// Records the clock as each phase sees it.
class ClockProbe : public Behaviour {
public:
    void FixedUpdate() override {
        ++fixedSteps;
        fixedDelta = Time::deltaTime();
        fixedSeenTime = Time::time();
        inFixed = Time::inFixedTimeStep();
    }
    void Update() override {
        ++updates;
        frameDelta = Time::deltaTime();
    }
    int fixedSteps = 0;
    int updates = 0;
    // The clock never reports -1 as a delta, so a phase that did not run at all shows up in the
    // comparisons.
    float fixedDelta = -1;
    float fixedSeenTime = -1;
    float frameDelta = -1;
    bool inFixed = false;
};

class TimeTest : public EngineTest {
protected:
    // Initialized after the base class, so the runtime already exists when the object is created.
    ClockProbe* probe = GameObject::Create("Probe")->AddComponent<ClockProbe>();
};

TEST_F(TimeTest, InsidePhysicsDeltaIsTheFixedStepAndTimeTheFixedTime) {
    Step(3, 1.0 / 30.0);
    EXPECT_FLOAT_EQ(probe->fixedDelta, 0.02f);
    EXPECT_TRUE(probe->inFixed);
    EXPECT_FLOAT_EQ(probe->fixedSeenTime, Time::fixedTime());
    EXPECT_FLOAT_EQ(probe->frameDelta, 1.0f / 30.0f);
    EXPECT_FALSE(Time::inFixedTimeStep());
}

struct Cadence {
    double dt;
    int frames;
    int steps;
};

class CadenceTest : public TimeTest, public ::testing::WithParamInterface<Cadence> {};

TEST_P(CadenceTest, StepsPerFrameFollowTheScaledTime) {
    Step(GetParam().frames, GetParam().dt);
    EXPECT_EQ(probe->fixedSteps, GetParam().steps);
    EXPECT_EQ(probe->updates, GetParam().frames);
}

// The steps are the total game time divided by 0.02, rounded down: 6/60 s is 0.1 s and gives 5,
// and 1 s capped to 1/3 s gives 16.67, hence 16.
INSTANTIATE_TEST_SUITE_P(Rates, CadenceTest,
                         ::testing::Values(Cadence{0.02, 50, 50},          // one step a frame
                                           Cadence{1.0 / 60.0, 6, 5},      // one frame in six has none
                                           Cadence{0.04, 10, 20},          // a slow frame has two
                                           Cadence{1.0, 1, 16}));          // capped by the maximum delta (1/3 s)

TEST_F(TimeTest, TimeScaleZeroRunsFramesButNoSteps) {
    Step(1);
    Time::SetTimeScale(0);
    const float before = Time::time();
    const int steps = probe->fixedSteps;
    Step(10);
    EXPECT_EQ(probe->fixedSteps, steps);
    EXPECT_EQ(probe->updates, 11);
    EXPECT_EQ(probe->frameDelta, 0.0f);
    EXPECT_EQ(Time::time(), before);
    // Eleven frames of 0.02 s make 0.22 s. Both of these clocks go on while game time stands
    // still.
    EXPECT_NEAR(Time::unscaledTime(), 0.22f, 1e-5f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.22f, 1e-5f);
}

TEST_F(TimeTest, HalfTimeScaleHalvesGameTime) {
    Time::SetTimeScale(0.5f);
    Step(10);
    EXPECT_NEAR(Time::time(), 0.1f, 1e-6f);
    // Ten frames of 0.02 s at half scale make 0.1 s of game time, which holds five steps.
    EXPECT_EQ(probe->fixedSteps, 5);
}

TEST_F(TimeTest, NegativeTimeScaleIsRefused) {
    LogCapture log;
    Time::SetTimeScale(-1);
    // The refused value leaves the old scale in force.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(TimeTest, FrameCountAdvancesAfterTheFrame) {
    EXPECT_EQ(Time::frameCount(), 0);
    Step(3);
    EXPECT_EQ(Time::frameCount(), 3);
}

}  // namespace
}  // namespace engine::testing
