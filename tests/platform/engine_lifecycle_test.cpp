/*
 * Fixes the order in which components receive their callbacks, from Awake to OnDestroy, as objects
 * are activated, disabled, destroyed and shut down. Recorder components write lines such as
 * "A.Awake" to the shared CallLog, and the tests compare that log with an exact sequence. Some
 * callbacks come inside the triggering call, while Start and the frame callbacks need a Step. Many
 * tests clear the log after setup, so that only the later calls are compared.
 */
#include "engine_test_support.h"

#include <stdexcept>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Lifecycle : public EngineTest {
protected:
    // CallLog is reached through a function and not held by the fixture, so lines from an earlier
    // test have to be cleared here.
    Lifecycle() { CallLog().clear(); }
};

// Turns its own object off from Awake.
class SelfDeactivating : public Behaviour {
public:
    void Awake() override { gameObject()->SetActive(false); }
};

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("broken update"); }
};

class Prioritised : public Recorder {
public:
    // A lower order runs earlier: -10 puts this ahead of plain Recorders, even those enabled
    // before it.
    static void Describe(TypeBuilder<Prioritised>& t) { t.Order(-10); }
};
ENGINE_TYPE(Prioritised, Recorder)

TEST_F(Lifecycle, AddComponentWakesAndEnablesAtOnceAndStartsBeforeFirstStep) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    EXPECT_THAT(CallLog(), ElementsAre("A.Awake", "A.OnEnable"));
    Step();
    EXPECT_THAT(CallLog(), ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject* a = GameObject::Create("A");
    a->SetActive(false);
    a->AddComponent<Recorder>();
    EXPECT_TRUE(CallLog().empty());
    a->SetActive(true);
    a->SetActive(false);
    a->SetActive(true);
    // Awake comes once, at the first activation; the second activation brings only OnEnable.
    EXPECT_THAT(CallLog(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable:inactive", "A.OnEnable"));
}

TEST_F(Lifecycle, DisabledBehaviourWakesButNeitherEnablesNorStarts) {
    GameObject* a = GameObject::Create("A");
    // The object is inactive while the component is added, because adding it to an active one
    // would enable it before SetEnabled(false) could act.
    a->SetActive(false);
    auto* r = a->AddComponent<Recorder>();
    r->SetEnabled(false);
    a->SetActive(true);
    Step();
    EXPECT_THAT(CallLog(), ElementsAre("A.Awake"));
    r->SetEnabled(true);
    Step();
    // Enabling later brings OnEnable at once and the postponed Start in the next step, without a
    // second Awake.
    EXPECT_THAT(CallLog(), ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(Lifecycle, DisablingStopsFrameCallsAndReenablingDoesNotStartAgain) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    Step();
    r->SetEnabled(false);
    r->SetEnabled(true);
    CallLog().clear();
    Step();
    EXPECT_THAT(CallLog(), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(Lifecycle, DeactivationDisablesWithHierarchyAlreadyInactive) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>();
    CallLog().clear();
    parent->SetActive(false);
    EXPECT_THAT(CallLog(), ElementsAre("C.OnDisable:inactive"));
    EXPECT_FALSE(child->activeInHierarchy());
    // The child keeps its own flag; it is inactive only through its parent.
    EXPECT_TRUE(child->activeSelf());
    Step();
    EXPECT_THAT(CallLog(), ElementsAre("C.OnDisable:inactive"));
}

TEST_F(Lifecycle, AwakeThatDeactivatesItsObjectStopsTheActivation) {
    GameObject* a = GameObject::Create("A");
    a->SetActive(false);
    // Has to be added before the Recorder: its Awake runs first and turns the object off, so the
    // Recorder gets neither Awake nor OnEnable.
    a->AddComponent<SelfDeactivating>();
    a->AddComponent<Recorder>();
    a->SetActive(true);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(CallLog().empty());
}

// B is created before A, so the expected order cannot come from sorting by name.
TEST_F(Lifecycle, FrameOrderFollowsFirstEnableThenPriority) {
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Recorder>();
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    GameObject* p = GameObject::Create("P");
    p->AddComponent<Prioritised>();
    CallLog().clear();
    Step();
    std::vector<std::string> updates;
    for (const auto& call : CallLog()) {
        // The leading dot keeps out FixedUpdate and LateUpdate, which also end in "Update".
        if (call.ends_with(".Update")) updates.push_back(call);
    }
    EXPECT_THAT(updates, ElementsAre("P.Update", "B.Update", "A.Update"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* a = GameObject::Create("A");
    GameObject* child = GameObject::Create("Child", a->transform());
    // The child's Recorder is added first, so Child leads in the frame callbacks. Teardown goes
    // from parent to child instead, with both OnDisable calls before the first OnDestroy.
    child->AddComponent<Recorder>();
    a->AddComponent<Recorder>();
    Ref<GameObject> ref = a;
    Ref<GameObject> childRef = child;
    CallLog().clear();
    Destroy(a);
    // Until the frame ends the object is still alive, and it goes through that whole frame, Start
    // included.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(CallLog().empty());
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_THAT(CallLog(), ElementsAre("Child.Start", "A.Start", "Child.FixedUpdate", "A.FixedUpdate", "Child.Update", "A.Update", "Child.LateUpdate",
                                       "A.LateUpdate", "A.OnDisable:inactive", "Child.OnDisable:inactive", "A.OnDestroy",
                                       "Child.OnDestroy"));
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsObject) {
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    Ref<Recorder> ref = r;
    Destroy(r);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    // The one component left is what the object had before the Recorder was added.
    EXPECT_EQ(a->componentCount(), 1);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    Ref<GameObject> a = GameObject::Create("A");
    Destroy(a.Get(), 0.1f);
    Step(4);
    EXPECT_TRUE(a);
    // The 0.1 s delay must have passed by the sixth step; the test leaves open whether the object
    // goes in the fifth or the sixth.
    Step(2);
    EXPECT_FALSE(a);
}

TEST_F(Lifecycle, ExceptionEndsOnlyTheThrowingCallback) {
    LogCapture log;
    // Created first, so its Update throws before the Recorder's turn. It is called again in the
    // second frame, hence two logged exceptions.
    GameObject::Create("T")->AddComponent<Thrower>();
    GameObject::Create("A")->AddComponent<Recorder>();
    CallLog().clear();
    Step(2);
    EXPECT_EQ(log.Count(LogType::Exception), 2);
    EXPECT_TRUE(log.Contains(LogType::Exception, "broken update"));
    EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "A.Update"), 2);
}

TEST_F(Lifecycle, ShutdownSendsQuitThenDestroys) {
    class Quitter : public Recorder {
    public:
        void OnApplicationQuit() override { Note("Quit"); }
    };
    GameObject::Create("Q")->AddComponent<Quitter>();
    CallLog().clear();
    runtime.Shutdown();
    // There was no Step, so Start is absent; quitting comes before any teardown.
    EXPECT_THAT(CallLog(), ElementsAre("Q.Quit", "Q.OnDisable:inactive", "Q.OnDestroy"));
}

}  // namespace
}  // namespace engine::testing
