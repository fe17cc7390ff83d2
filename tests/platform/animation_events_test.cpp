#include "animation_test_support.h"
#include "platform/json.h"

namespace engine::testing {
namespace {

using AnimationEventsTest = AnimatorTest;

// The state behaviours' calls and the frame marks among them.
std::vector<std::string> StateCallsAndFrames() {
    std::vector<std::string> out;
    for (const auto& e : AnimLog()) {
        if (e == "Update" || e.find('.') != std::string::npos) out.push_back(e);
    }
    return out;
}

int FrameOf(const std::string& entry, const std::vector<std::string>& log) {
    int frame = -1;
    for (const auto& e : log) {
        if (e == "Update") ++frame;
        if (e == entry) return frame;
    }
    return -2;
}

TEST_F(AnimationEventsTest, AnEventCallsTheMethodByNameWhenThePlayheadReachesItsTime) {
    Animator* a = MakeBody();
    a->SetFloat("Forward", 0.5f);
    a->Play("Walk");
    Step(1, 0);  // enter the walk at 0
    AnimLog().clear();
    Step(30, 0.02);
    // The event at 0.5 s fires in the frame whose step reaches it: the 25th, after 25 * 0.02 s.
    EXPECT_EQ(FrameOf("Step 1", AnimLog()), 24);
    EXPECT_EQ(CountLogged("Step 1"), 1);
}

// A9 and A2: every event the playhead passed fires, in order, once per loop, even in one long step.
TEST_F(AnimationEventsTest, EveryPassedEventFiresInOrderOncePerLoop) {
    Animator* a = MakeBody();
    a->SetFloat("Forward", 0.5f);
    a->Play("Walk");
    Step(1, 0);
    AnimLog().clear();
    a->ScriptNormalizedTime(3.0f);
    Step(1, 0);
    EXPECT_EQ(CountLogged("Step 1"), 3);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f, 1e-6f);
    AnimLog().clear();
    Step(50);  // one more loop at normal speed
    EXPECT_EQ(CountLogged("Step 1"), 1);
}

TEST_F(AnimationEventsTest, EventsAtAClipsStartAndEndFire) {
    Animator* a = MakeBody();
    a->SetBool("Grounded", false);
    a->Play("Jump");
    Step(1, 0);
    a->ScriptNormalizedTime(0.2f);  // the take-off at 0.1 s is normalised 0.2
    Step(1, 0);
    EXPECT_TRUE(Logged("TakeOff"));
    a->SetBool("Grounded", true);
    a->Play("Land");
    Step(1, 0);
    Step(20);  // the landed event sits at the very end of the land clip
    EXPECT_EQ(CountLogged("Landed"), 1);
}

TEST_F(AnimationEventsTest, AnEventWithNoReceiverIsAnError) {
    Animator* a = MakeBody(false);
    a->SetFloat("Forward", 0.5f);
    a->Play("Walk");
    Step(1, 0);
    LogCapture log;
    a->ScriptNormalizedTime(0.6f);
    Step(1, 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "AnimationEvent 'Step' on animation 'WalkForward' has no receiver! Are you missing a component?"));
}

TEST_F(AnimationEventsTest, ALayerOfWeightZeroFiresNoEvents) {
    Animator* a = MakeBody();
    Step(30);
    EXPECT_FALSE(Logged("AimTick"));
    a->SetLayerWeight(1, 0.5f);
    Step(50);
    EXPECT_TRUE(Logged("AimTick"));
}

// A7: OnStateEnter runs in the evaluation that starts the transition into the state, OnStateUpdate
// from the next one, OnStateExit when the transition out ends; entering again calls enter again.
TEST_F(AnimationEventsTest, StateBehavioursAreEnteredUpdatedAndExited) {
    Animator* a = MakeBody();
    Step();
    EXPECT_EQ(StateCallsAndFrames(), (std::vector<std::string>{"Update", "idle.enter"}));
    AnimLog().clear();
    a->SetFloat("Forward", 0.5f);
    Step();
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(StateCallsAndFrames(), (std::vector<std::string>{"Update", "walk.enter", "idle.update"}));
    AnimLog().clear();
    Step(6);
    EXPECT_EQ(CountLogged("idle.exit"), 1);
    EXPECT_EQ(CountLogged("walk.update"), 6);  // every evaluation after the one that entered it
    AnimLog().clear();
    a->Play("Walk");
    Step();
    EXPECT_EQ(StateCallsAndFrames(), (std::vector<std::string>{"Update", "walk.exit", "walk.enter"}));
}

TEST_F(AnimationEventsTest, EachAnimatorHasItsOwnBehaviourInstances) {
    Animator* first = MakeBody();
    Animator* second = MakeBody();
    ASSERT_NE(first->GetBehaviour<StateProbe>(), nullptr);
    EXPECT_NE(first->GetBehaviour<StateProbe>(), second->GetBehaviour<StateProbe>());
    EXPECT_EQ(first->GetBehaviour<StateProbe>()->label, "idle");
    EXPECT_EQ(first->GetBehaviour<StateProbe>()->name(), "StateProbe");
}

// Callbacks may steer the animator; a swap of the controller ends the evaluation's calls.
class Swapper : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) override {
        AnimLog().push_back("swapper.enter");
        animator->SetRuntimeAnimatorController(replacement);
    }
    RuntimeAnimatorController* replacement = nullptr;
};
ENGINE_TYPE(Swapper, StateMachineBehaviour)

TEST_F(AnimationEventsTest, ABehaviourThatSwapsTheControllerEndsTheOldCalls) {
    const Json state = {{"name", "A"}, {"clip", {{"length", 1}}},
                        {"behaviours", Json::array({{{"type", "Swapper"}}, {{"type", "StateProbe"}, {"label", "old"}}})}};
    auto swapping = RuntimeAnimatorController::Parse({{"layers", Json::array({{{"name", "L"}, {"states", Json::array({state})}}})}}, "S", "s");
    Animator* a = MakeBody();
    a->SetRuntimeAnimatorController(swapping.get());
    a->GetBehaviour<Swapper>()->replacement = Resources::Load<RuntimeAnimatorController>("Animators/Humanoid");
    Step();
    EXPECT_TRUE(Logged("swapper.enter"));
    EXPECT_FALSE(Logged("old.enter"));
    EXPECT_TRUE(InState(a, "Idle"));
    Step();
    EXPECT_TRUE(Logged("idle.enter"));
}

}  // namespace
}  // namespace engine::testing
