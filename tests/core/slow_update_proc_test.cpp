/*
 * Checks a periodic callback that is advanced from physics steps: when it fires, how leftover time
 * carries over and what an exception does to the countdown. A small behaviour advances the tick
 * from FixedUpdate and counts steps, and callbacks record that count, so the expected lists hold
 * step numbers starting at 1.
 */
#include "core/slow_update_proc.h"

#include "platform/engine_test_support.h"

#include <stdexcept>
#include <vector>

using Game::GlobalComponent::SlowUpdateProc;

namespace {

// Advances its tick from FixedUpdate and records the step of every call.
class Ticker : public engine::Behaviour {
public:
    void FixedUpdate() override {
        // Counted before the tick advances, so that a callback on the first step records 1.
        ++steps;
        if (tick) tick->ProceedOnFixedUpdate();
    }
    SlowUpdateProc* tick = nullptr;
    int steps = 0;
};

class SlowUpdateProcTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // A quarter second is exact in binary, so four steps make exactly one period of 1 s and
        // the calls fall on steps 1, 5 and 9.
        engine::Time::SetFixedDeltaTime(0.25f);
        ticker = engine::GameObject::Create("Ticker")->AddComponent<Ticker>();
    }
    // One physics step per frame.
    void Advance(int steps) { Step(steps, 0.25); }

    Ticker* ticker = nullptr;
    std::vector<int> calls;
};

TEST_F(SlowUpdateProcTest, CallsOnTheFirstAdvanceAndThenOncePerPeriod) {
    SlowUpdateProc tick([&] { calls.push_back(ticker->steps); }, 1.0f);
    ticker->tick = &tick;
    Advance(10);
    EXPECT_EQ(calls, (std::vector<int>{1, 5, 9}));
}

TEST_F(SlowUpdateProcTest, APeriodChangedInsideTheCallbackAppliesToTheNextInterval) {
    std::vector<float> deltas;
    SlowUpdateProc* self = nullptr;
    SlowUpdateProc tick([&] {
        calls.push_back(ticker->steps);
        deltas.push_back(self->DeltaTime());
        self->SetUpdateTime(0.5f);
    }, 1.0f);
    self = &tick;
    ticker->tick = &tick;
    Advance(6);
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 5}));
    EXPECT_FLOAT_EQ(deltas[0], 1.0f);  // the first call sees the period
    EXPECT_FLOAT_EQ(deltas[1], 0.5f);
}

TEST_F(SlowUpdateProcTest, OvershootIsCarriedAndALongStepCallsOnce) {
    engine::Time::SetFixedDeltaTime(0.3f);
    SlowUpdateProc tick([&] { calls.push_back(ticker->steps); }, 1.0f);
    ticker->tick = &tick;
    Step(8, 0.3);
    // Countdown: 1 → 0.7 → 0.4 → 0.1 → -0.2 (call at step 5) → 0.5 ... → -0.4 (call at step 9).
    EXPECT_EQ(calls, (std::vector<int>{1, 5}));

    int longCalls = 0;
    SlowUpdateProc fast([&] { ++longCalls; }, 0.1f);
    // Each advance is 0.3 s against a period of 0.1 s, yet missed periods are not made up: four
    // advances give four calls.
    for (int i = 0; i < 4; ++i) fast.ProceedOnFixedUpdate();  // outside a step: the frame time
    EXPECT_EQ(longCalls, 4);
}

TEST_F(SlowUpdateProcTest, AThrowingCallbackIsRetriedOnTheNextAdvance) {
    int attempts = 0;
    SlowUpdateProc tick([&] {
        if (++attempts < 3) throw std::runtime_error("not yet");
    }, 10.0f);
    EXPECT_THROW(tick.ProceedOnFixedUpdate(), std::runtime_error);
    EXPECT_THROW(tick.ProceedOnFixedUpdate(), std::runtime_error);
    // The third attempt returns normally and restarts the 10 s countdown, so the fourth advance
    // makes no call.
    tick.ProceedOnFixedUpdate();
    tick.ProceedOnFixedUpdate();
    EXPECT_EQ(attempts, 3);
}

}  // namespace
