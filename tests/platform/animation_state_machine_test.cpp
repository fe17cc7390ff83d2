#include "animation_test_support.h"
#include "platform/json.h"

namespace engine::testing {
namespace {

using StateMachineTest = AnimatorTest;

TEST_F(StateMachineTest, ParametersStartAtTheirDefaultsAndUnknownOrMistypedWritesAreWarnedAndDropped) {
    Animator* a = MakeBody();
    EXPECT_TRUE(a->GetBool("Grounded"));
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("Stance")), 2);
    LogCapture log;
    a->SetFloat("Froward", 1);
    a->SetBool("Forward", true);
    EXPECT_EQ(a->GetFloat("Forward"), 0);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Parameter with hash " + std::to_string(Animator::StringToHash("Froward")) + " does not exist."));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Parameter type mismatch: 'Forward' is a Float, not a Bool."));
    a->SetFloat("Forward", 0.25f);
    EXPECT_EQ(a->GetFloat(Animator::StringToHash("Forward")), 0.25f);
}

TEST_F(StateMachineTest, ADampedFloatMovesBySmoothDamp) {
    Animator* a = MakeBody();
    float velocity = 0;
    const float expected = Mathf::SmoothDamp(0, 1, velocity, 0.1f, Mathf::Infinity, 0.02f);
    a->SetFloat("Forward", 1, 0.1f, 0.02f);
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), expected);
    for (int i = 0; i < 100; ++i) a->SetFloat("Forward", 1, 0.1f, 0.02f);
    EXPECT_NEAR(a->GetFloat("Forward"), 1, 1e-3f);
}

TEST_F(StateMachineTest, WalksRunsJumpsAndLandsUnderParameterChanges) {
    Animator* a = MakeBody();
    Step();
    EXPECT_TRUE(InState(a, "Idle"));
    a->SetFloat("Forward", 0.5f);
    Step(10);
    EXPECT_TRUE(InState(a, "Walk"));
    a->SetFloat("Forward", 1);
    Step(15);
    EXPECT_TRUE(InState(a, "Run"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Grounded"));
    a->SetFloat("Forward", 0.3f);
    Step(15);
    EXPECT_TRUE(InState(a, "Walk"));
    a->SetTrigger("Jump");
    a->SetBool("Grounded", false);
    Step();
    EXPECT_TRUE(InState(a, "Jump"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Airborne"));
    Step(25);  // the jump clip's 0.5 s, then its exit time
    EXPECT_TRUE(InState(a, "Fall"));
    a->SetBool("Grounded", true);
    Step();
    EXPECT_TRUE(InState(a, "Land"));
    Step(30);
    EXPECT_TRUE(InState(a, "Idle"));
}

// A2: normalised time is unbounded; its integer part counts loops, also past the end of a clip that does not loop.
TEST_F(StateMachineTest, NormalisedTimeGrowsWithoutBound) {
    Animator* a = MakeBody();
    a->SetFloat("Forward", 0.5f);
    Step(1);
    Step(125);  // 2.5 s into the one-second walk
    AnimatorStateInfo walk = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(walk.loop);
    EXPECT_NEAR(walk.normalizedTime, 2.5f, 0.03f);
    a->SetTrigger("Hit");
    Step(1);
    Step(50);  // one second in the half-second hit, which neither loops nor leaves
    const AnimatorStateInfo hit = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(hit.IsName("Hit"));
    EXPECT_FALSE(hit.loop);
    EXPECT_NEAR(hit.normalizedTime, 2, 0.05f);
    EXPECT_EQ(hit.length, 0.5f);
}

// A5: a trigger stays set until a transition takes it or it is reset.
TEST_F(StateMachineTest, ATriggerWaitsForATransitionThatTakesIt) {
    Animator* a = MakeBody();
    a->SetFloat("Forward", 1);
    Step(30);
    ASSERT_TRUE(InState(a, "Run"));  // no jump from a run
    a->SetTrigger("Jump");
    Step(10);
    EXPECT_TRUE(a->GetBool("Jump"));
    a->SetFloat("Forward", 0.3f);
    Step(12);  // back to the walk, which takes the trigger
    EXPECT_TRUE(InState(a, "Jump"));
    EXPECT_FALSE(a->GetBool("Jump"));

    a->SetTrigger("Hit");
    a->ResetTrigger("Hit");
    Step();
    EXPECT_FALSE(InState(a, "Hit"));
}

// A5: writes to an animator that is not initialised are dropped with a warning.
TEST_F(StateMachineTest, WritesWithoutAControllerOrOnAnInactiveObjectAreDropped) {
    Animator* inactive = MakeBody();
    inactive->gameObject()->SetActive(false);
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    EXPECT_FALSE(inactive->isInitialized());
    EXPECT_TRUE(inactive->hasController());
    EXPECT_FALSE(bare->hasController());
    LogCapture log;
    inactive->SetTrigger("Jump");
    inactive->Play("Run");
    bare->SetFloat("Forward", 1);
    EXPECT_EQ(log.Count(LogType::Warning), 3);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Animator is not playing an AnimatorController"));
    inactive->gameObject()->SetActive(true);
    EXPECT_FALSE(inactive->GetBool("Jump"));
    Step();
    EXPECT_TRUE(InState(inactive, "Idle"));
}

// A6: a transition starts at the next evaluation, so right after SetTrigger the current state and clip are the old ones.
TEST_F(StateMachineTest, TheCurrentStateChangesOnlyAtTheNextEvaluation) {
    Animator* a = MakeBody();
    Step();
    a->SetFloat("Forward", 0.5f);
    EXPECT_TRUE(InState(a, "Idle"));
    EXPECT_EQ(a->GetCurrentAnimatorClipInfo(0).front().clip->name(), "Idle");
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).shortNameHash, 0);
    Step();
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(InState(a, "Idle"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Base Layer.Walk"));
    EXPECT_EQ(a->GetNextAnimatorClipInfo(0).front().clip->name(), "WalkForward");
    Step(5);  // five steps of 0.02 sum to 0.099999994 in single precision: one short of 0.1 s
    EXPECT_TRUE(a->IsInTransition(0));
    Step(1);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(InState(a, "Walk"));
    EXPECT_EQ(a->GetCurrentAnimatorClipInfo(0).front().weight, 1);
}

TEST_F(StateMachineTest, PlayJumpsAndCrossFadeBlendsAtTheNextEvaluation) {
    Animator* a = MakeBody();
    Step();
    a->SetBool("Grounded", false);
    a->Play("Fall", 0, 0.5f);
    EXPECT_TRUE(InState(a, "Idle"));
    Step(1, 0);
    EXPECT_TRUE(InState(a, "Fall"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    a->CrossFade("Run", 0.5f);  // half of the one-second fall
    Step();
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
    Step(24);
    EXPECT_TRUE(a->IsInTransition(0));
    Step(1);
    EXPECT_TRUE(InState(a, "Run"));

    LogCapture log;
    a->Play("Nowhere");
    a->CrossFade("Run", 0.1f, 5);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Animator.Play: State could not be found"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Animator.CrossFade: invalid layer index 5"));
}

TEST_F(StateMachineTest, AnInterruptibleTransitionIsCutByTheSourceStatesTransitions) {
    Animator* a = MakeBody();
    a->SetFloat("Forward", 0.5f);
    Step(10);
    a->SetFloat("Forward", 1);
    Step();
    ASSERT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
    a->SetFloat("Forward", 0);  // walk to idle cuts the walk to run
    Step();
    EXPECT_TRUE(InState(a, "Walk"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Idle"));
    Step(6);
    EXPECT_TRUE(InState(a, "Idle"));
}

TEST_F(StateMachineTest, AnyStateTransitionsWinAndMayRefuseToReenterTheirState) {
    Animator* a = MakeBody();
    a->SetFloat("Forward", 0.5f);
    Step(10);
    a->SetTrigger("Hit");
    Step();
    EXPECT_TRUE(InState(a, "Hit"));
    a->SetTrigger("Hit");
    Step(5);
    EXPECT_TRUE(a->GetBool("Hit"));  // not taken: no transition into the state it is in
    a->SetInteger("Stance", 0);
    Step();
    EXPECT_TRUE(InState(a, "Idle"));
    Step();
    EXPECT_TRUE(InState(a, "Hit"));  // the waiting trigger is taken from the idle
}

TEST_F(StateMachineTest, ASpeedParameterAndTheAnimatorSpeedScalePlayback) {
    Animator* a = MakeBody();
    a->SetLayerWeight(1, 1);
    a->SetFloat("ShootSpeed", 2);
    a->SetSpeed(0.5f);
    Step(10);  // 0.2 s at half speed, doubled in the aim state
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.2f, 1e-5f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).speedMultiplier, 2);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5f);
}

TEST_F(StateMachineTest, TheBaseLayerWeighsOneAndOtherWeightsAreClamped) {
    Animator* a = MakeBody();
    EXPECT_EQ(a->layerCount(), 2);
    EXPECT_EQ(a->GetLayerIndex("Upper Body"), 1);
    EXPECT_EQ(a->GetLayerWeight(1), 0);
    a->SetLayerWeight(0, 0.2f);
    a->SetLayerWeight(1, 3);
    EXPECT_EQ(a->GetLayerWeight(0), 1);
    EXPECT_EQ(a->GetLayerWeight(1), 1);
}

// A8: Rebind restarts every layer at its default state with the default parameters.
TEST_F(StateMachineTest, RebindRestartsAtTheDefaults) {
    Animator* a = MakeBody();
    a->SetFloat("Forward", 1);
    a->SetBool("Grounded", false);
    Step(30);
    a->SetTrigger("Hit");
    a->Rebind();
    EXPECT_TRUE(InState(a, "Idle"));
    EXPECT_EQ(a->GetFloat("Forward"), 0);
    EXPECT_TRUE(a->GetBool("Grounded"));
    EXPECT_FALSE(a->GetBool("Hit"));
    AnimLog().clear();
    Step();
    EXPECT_TRUE(InState(a, "Idle"));
    EXPECT_TRUE(Logged("idle.enter"));
}

TEST_F(StateMachineTest, SwappingTheControllerRestartsWithNewBehaviours) {
    Animator* a = MakeBody();
    a->SetFloat("Forward", 0.5f);
    Step(10);
    StateProbe* before = a->GetBehaviour<StateProbe>();
    ASSERT_NE(before, nullptr);
    const Json simple = {{"layers", Json::array({{{"name", "Base Layer"},
                                                  {"states", Json::array({{{"name", "Seated"}, {"clip", {{"length", 2}}},
                                                                            {"behaviours", Json::array({{{"type", "StateProbe"}, {"label", "seat"}}})}}})}}})}};
    auto seat = RuntimeAnimatorController::Parse(simple, "Seat", "seat");
    a->SetRuntimeAnimatorController(seat.get());
    EXPECT_TRUE(InState(a, "Seated"));
    EXPECT_EQ(a->GetBehaviour<StateProbe>()->label, "seat");
    LogCapture log;
    EXPECT_EQ(a->GetFloat("Forward"), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 1);  // not a parameter of the new controller
    a->SetRuntimeAnimatorController(nullptr);
    EXPECT_FALSE(a->hasController());
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
    Step();
}

}  // namespace
}  // namespace engine::testing
