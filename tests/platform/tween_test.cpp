/*
 * Drives tweens frame by frame with chosen time steps and checks where their targets stand after
 * each stretch. A tween is started on a target, adjusted through the handle it returns, and then
 * moves only as the fixture steps the engine. The cases cover the end of a tween by time, by Kill
 * and by the death of its target, as well as its place in the frame between Update and LateUpdate.
 * Steps of 0.25 are used where exact values matter, because binary floats hold them without
 * rounding.
 */
#include "platform/tween.h"

#include "engine_test_support.h"
#include "math_near.h"

namespace engine {
namespace {

// Being a Component as well as a Fadeable makes this an accepted fade target, unlike LooseFadeable
// below. The value starts at 1, so a fade to 0 shows its progress directly.
class TweenFadeProbe : public Component, public Fadeable {
public:
    float alpha() const override { return value; }
    void SetAlpha(float v) override { value = v; }
    float value = 1;
};

// A Fadeable that is no engine object: nothing can tell when it dies.
class LooseFadeable : public Fadeable {
public:
    float alpha() const override { return 1; }
    void SetAlpha(float) override {}
};

// Writes the position in Update or LateUpdate, to compete with a tween.
class TweenRival : public Behaviour {
public:
    void Update() override {
        if (inUpdate) transform()->SetPosition({-1, 0, 0});
    }
    void LateUpdate() override {
        if (!inUpdate) transform()->SetPosition({100, 0, 0});
    }
    bool inUpdate = true;
};

class TweenTest : public testing::EngineTest {
protected:
    Transform* MakeTarget(const char* name = "Target") { return GameObject::Create(name)->transform(); }
};

TEST_F(TweenTest, SummedFloatStepsEndA02SecondMoveInStepEleven) {
    float sum = 0;
    for (int i = 0; i < 10; ++i) sum += 0.02f;
    ASSERT_LT(sum, 0.2f);  // 0.19999997: why the tween needs one more step

    Transform* target = MakeTarget();
    int completed = 0;
    Tweens::MoveTo(target, {1, 0, 0}, 0.2f).OnComplete([&] { ++completed; });
    // Ten steps reach only 0.19999997 of the 0.2 seconds, so the tween must still be running and
    // its callback unfired. The eleventh step ends it, and the end value is compared exactly, not
    // nearly.
    Step(10, 0.02);
    EXPECT_TRUE(Tweens::IsTweening(target));
    EXPECT_LT(target->position().x, 1.0f);
    EXPECT_EQ(completed, 0);
    Step(1, 0.02);
    EXPECT_EQ(target->position().x, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tweens::IsTweening(target));
    Step(3, 0.02);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EasingsStartAtZeroEndAtOneAndShapeTheMiddle) {
    struct Case {
        Ease ease;
        float quarter;
        float half;
    };
    // The middles follow from the curves: OutQuad at 0.25 is 1 - 0.75^2 = 0.4375, InOutQuad is 2 *
    // 0.25^2 = 0.125, OutCubic is 1 - 0.75^3 = 0.578125 and InOutCubic is 4 * 0.25^3 = 0.0625. The
    // in-out curves all pass 0.5 halfway.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InSine, 1 - std::cos(Mathf::PI / 8), 1 - std::cos(Mathf::PI / 4)},
        {Ease::OutSine, std::sin(Mathf::PI / 8), std::sin(Mathf::PI / 4)},
        {Ease::InOutSine, (1 - std::cos(Mathf::PI / 4)) / 2, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Tweens::Evaluate(c.ease, 0), 0, 1e-6f);
        EXPECT_NEAR(Tweens::Evaluate(c.ease, 1), 1, 1e-6f);
        EXPECT_NEAR(Tweens::Evaluate(c.ease, 0.25f), c.quarter, 1e-6f);
        EXPECT_NEAR(Tweens::Evaluate(c.ease, 0.5f), c.half, 1e-6f);
    }
}

TEST_F(TweenTest, EachKindMovesItsPropertyThroughTheEaseToTheExactEnd) {
    Transform* mover = MakeTarget("Mover");
    Transform* turner = MakeTarget("Turner");
    Transform* scaler = MakeTarget("Scaler");
    auto* fader = GameObject::Create("Fader")->AddComponent<TweenFadeProbe>();
    mover->SetPosition({0, 2, 0});
    const Quaternion turned = Quaternion::Euler(0, 90, 0);

    Tweens::MoveTo(mover, {8, 2, 0}, 1).SetEase(Ease::InQuad);
    Tweens::RotateTo(turner, turned, 1);
    Tweens::ScaleTo(scaler, {3, 3, 3}, 1).SetEase(Ease::OutQuad);
    Tweens::FadeAlpha(fader, 0, 1);
    // Half of the one-second duration. The turn and the fade set no ease and stand at exactly
    // half, 45 degrees and 0.5, so the default is linear.
    Step(2, 0.25);
    EXPECT_TRUE(Near(mover->position(), {2, 2, 0}));  // 8 * 0.5^2
    EXPECT_TRUE(SameRotation(turner->rotation(), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(Near(scaler->localScale(), {2.5f, 2.5f, 2.5f}));  // 1 + 2 * 0.75
    EXPECT_FLOAT_EQ(fader->value, 0.5f);

    Step(2, 0.25);
    EXPECT_EQ(mover->position(), Vector3(8, 2, 0));
    EXPECT_TRUE(SameRotation(turner->rotation(), turned, 1e-6f));
    EXPECT_EQ(scaler->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(fader->value, 0);
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroUnscaledOnesRun) {
    Transform* scaled = MakeTarget("Scaled");
    Transform* unscaled = MakeTarget("Unscaled");
    Tweens::MoveTo(scaled, {1, 0, 0}, 0.5f);
    Tweens::MoveTo(unscaled, {1, 0, 0}, 0.5f).SetUpdate(TweenTime::Unscaled);
    // Set after both tweens have started, so it must act on running tweens. The unscaled one still
    // covers 0.25 of its 0.5 seconds in the next step.
    Time::SetTimeScale(0);
    Step(1, 0.25);
    EXPECT_EQ(scaled->position().x, 0);
    EXPECT_FLOAT_EQ(unscaled->position().x, 0.5f);
    Step(1, 0.25);
    EXPECT_EQ(unscaled->position().x, 1);
    EXPECT_TRUE(Tweens::IsTweening(scaled));
}

TEST_F(TweenTest, ATweenOnADestroyedTargetEndsSilently) {
    Transform* target = MakeTarget();
    bool completed = false;
    Tween tween = Tweens::MoveTo(target, {1, 0, 0}, 0.1f).OnComplete([&] { completed = true; });
    Destroy(target->gameObject());
    LogCapture log;
    // Ten steps make 0.2 seconds, twice the duration, so a tween that had outlived its target
    // would have completed by now.
    Step(10, 0.02);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(TweenTest, KillEndsEveryTweenOnTheTargetWhereItIsWithoutCallbacks) {
    Transform* target = MakeTarget();
    Transform* other = MakeTarget("Other");
    int completed = 0;
    Tweens::MoveTo(target, {1, 0, 0}, 1).OnComplete([&] { ++completed; });
    Tweens::ScaleTo(target, {2, 2, 2}, 1).OnComplete([&] { ++completed; });
    Tweens::MoveTo(other, {1, 0, 0}, 1);
    Step(1, 0.25);
    EXPECT_EQ(Tweens::Kill(target->gameObject()), 0);  // the object is not the transform
    EXPECT_EQ(Tweens::Kill(target), 2);
    EXPECT_FALSE(Tweens::IsTweening(target));
    EXPECT_TRUE(Tweens::IsTweening(other));
    // Two more seconds, longer than either duration: the killed tweens stay at a quarter of the
    // way while the other one finishes.
    Step(8, 0.25);
    EXPECT_EQ(completed, 0);
    EXPECT_FLOAT_EQ(target->position().x, 0.25f);
    EXPECT_EQ(other->position().x, 1);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    Transform* target = MakeTarget();
    Transform* later = MakeTarget("Later");
    bool laterCompleted = false;
    Tween back;
    // The first tween's callback kills one listed after it and starts the way back.
    Tweens::MoveTo(target, {1, 0, 0}, 0.25f).OnComplete([&] {
        // Both tweens last 0.25 seconds and would end in the same frame. The kill lands before the
        // second has had its turn, so that one neither moves nor completes.
        Tweens::Kill(later);
        back = Tweens::MoveTo(target, {0, 0, 0}, 0.5f);
    });
    Tweens::MoveTo(later, {1, 0, 0}, 0.25f).OnComplete([&] { laterCompleted = true; });
    Step(1, 0.25);
    EXPECT_FALSE(laterCompleted);
    EXPECT_EQ(later->position().x, 0);
    // The new tween takes its first step in the next frame.
    EXPECT_EQ(target->position().x, 1);
    EXPECT_TRUE(back.IsActive());
    Step(1, 0.25);
    EXPECT_FLOAT_EQ(target->position().x, 0.5f);
    Step(1, 0.25);
    EXPECT_EQ(target->position().x, 0);
    EXPECT_FALSE(back.IsActive());
}

TEST_F(TweenTest, AStaleHandleDoesNotReachATweenInItsOldSlot) {
    Transform* first = MakeTarget("First");
    Transform* second = MakeTarget("Second");
    Tween old = Tweens::MoveTo(first, {1, 0, 0}, 0);
    Step();
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Tweens::MoveTo(second, {1, 0, 0}, 1);
    // The old handle must be inert although its tween's place may now belong to the fresh one. A
    // kill that got through would end the fresh tween, and InCubic would put it at 0.25^3 =
    // 0.015625 instead of 0.25 after the step below.
    old.Kill();
    old.SetEase(Ease::InCubic);
    EXPECT_TRUE(fresh.IsActive());
    Step(1, 0.25);
    EXPECT_FLOAT_EQ(second->position().x, 0.25f);
}

TEST_F(TweenTest, TheLastWriterInTheFrameWins) {
    struct Case {
        bool rivalInUpdate;
        float expected;
    };
    // The rival writes -1 in Update, which the tween then overwrites with 0.25; in LateUpdate it
    // writes 100 after the tween, and that stays. Moving the tween step to either side of this
    // slot breaks one of the two cases.
    for (const Case& c : {Case{true, 0.25f}, Case{false, 100}}) {
        Transform* target = MakeTarget();
        target->gameObject()->AddComponent<TweenRival>()->inUpdate = c.rivalInUpdate;
        Tweens::MoveTo(target, {1, 0, 0}, 1);
        Step(1, 0.25);
        EXPECT_FLOAT_EQ(target->position().x, c.expected) << "rival in Update: " << c.rivalInUpdate;
    }
}

TEST_F(TweenTest, ATargetThatCannotBeWatchedIsRefused) {
    LogCapture log;
    LooseFadeable loose;
    // A refusal still returns a handle, just an inactive one, so callers may chain on it or ask it
    // without a null check.
    EXPECT_FALSE(Tweens::FadeAlpha(&loose, 0, 1).IsActive());
    EXPECT_FALSE(Tweens::MoveTo(nullptr, {1, 0, 0}, 1).IsActive());
    EXPECT_TRUE(log.Contains(LogType::Error, "FadeAlpha: the target is not an engine object."));
    EXPECT_TRUE(log.Contains(LogType::Error, "MoveTo: the target is null."));
}

}  // namespace
}  // namespace engine
