// A humanoid test body on the fixture controller, and recorders for what the animator calls.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {

// Everything the probes below saw, in order.
inline std::vector<std::string>& AnimLog() {
    // Being a static inside an inline function, the log is built on first use and is one object
    // shared by every source file that includes this header. It outlives a single test, so the
    // fixture has to empty it.
    static std::vector<std::string> log;
    return log;
}

// Matches the whole entry, so asking for "Step 1" is not satisfied by "Step 10".
inline bool Logged(const std::string& entry) {
    for (const auto& e : AnimLog()) {
        if (e == entry) return true;
    }
    return false;
}

// The comparison and the conditional are evaluated before the addition, so each equal entry adds
// one. A log of FixedUpdate, Update, Update gives 2 for "Update".
inline int CountLogged(const std::string& entry) {
    int n = 0;
    for (const auto& e : AnimLog()) n += e == entry ? 1 : 0;
    return n;
}

// Writes label, a dot and the callback name, for example "idle.enter". The layer is not written,
// so probes that must be told apart need different labels.
class StateProbe : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator*, const AnimatorStateInfo&, int layer) override { Note("enter"); }
    void OnStateUpdate(Animator*, const AnimatorStateInfo&, int layer) override { Note("update"); }
    void OnStateExit(Animator*, const AnimatorStateInfo&, int layer) override { Note("exit"); }
    void Note(const char* what) { AnimLog().push_back(label + "." + what); }

    // Registering the field lets controller content fill in the label; without it the entries
    // would have nothing before the dot.
    static void Describe(TypeBuilder<StateProbe>& t) { t.Field("label", &StateProbe::label); }
    std::string label;
};

// The body's script: event receivers, the root-motion receiver standing in for a rigid body
// (it integrates the velocity it is given), and the IK pass.
class BodyProbe : public Behaviour {
public:
    void Step(int foot) { AnimLog().push_back("Step " + std::to_string(foot)); }
    void TakeOff() { AnimLog().push_back("TakeOff"); }
    void Landed() { AnimLog().push_back("Landed"); }
    void AimTick() { AnimLog().push_back("AimTick"); }

    void FixedUpdate() override { AnimLog().push_back("FixedUpdate"); }
    void Update() override { AnimLog().push_back("Update"); }
    void LateUpdate() override { AnimLog().push_back("LateUpdate"); }
    // Position is advanced by velocity times frame time, while rotation is overwritten with the
    // animator's root rotation. At a velocity of 1.5 and a frame of 0.02 s the body moves 0.03.
    // The Animator must sit on the same object, as the lookup is used without a null check.
    void OnAnimatorMove() override {
        AnimLog().push_back("OnAnimatorMove");
        auto* animator = GetComponent<Animator>();
        const float dt = Time::deltaTime();
        bodyVelocity = animator->velocity();
        transform()->SetPosition(transform()->position() + bodyVelocity * dt);
        transform()->SetRotation(animator->rootRotation());
    }
    void OnAnimatorIK(int layer) override { AnimLog().push_back("OnAnimatorIK " + std::to_string(layer)); }

    static void Describe(TypeBuilder<BodyProbe>& t) {
        t.Method("Step", &BodyProbe::Step);
        t.Method("TakeOff", &BodyProbe::TakeOff);
        t.Method("Landed", &BodyProbe::Landed);
        t.Method("AimTick", &BodyProbe::AimTick);
    }
    Vector3 bodyVelocity;
};

// The runtime member is constructed before the constructor body runs, so the log is cleared after
// the runtime has started and each test begins with an empty one.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() { AnimLog().clear(); }

    // Runs whole frames of the runtime, so 50 default frames make one second. A dt of 0 still
    // evaluates the animator but moves no time forward.
    void Step(int frames = 1, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) runtime.Frame(dt);
    }

    // Hero: Hips (Head, LeftFoot (LeftToes), RightFoot (RightToes)); the probe is optional so
    // tests of the animator's own root motion can leave the receiver out.
    Animator* MakeBody(bool withProbe = true, AnimatorUpdateMode mode = AnimatorUpdateMode::Normal) {
        GameObject* hero = GameObject::Create("Hero");
        Transform* hips = GameObject::Create("Hips", hero->transform())->transform();
        GameObject::Create("Head", hips);
        Transform* left = GameObject::Create("LeftFoot", hips)->transform();
        GameObject::Create("LeftToes", left);
        Transform* right = GameObject::Create("RightFoot", hips)->transform();
        GameObject::Create("RightToes", right);
        if (withProbe) hero->AddComponent<BodyProbe>();
        auto* animator = hero->AddComponent<Animator>();
        animator->SetUpdateMode(mode);
        // Avatar and controller share one resource name and are told apart by the type asked for.
        animator->SetAvatar(Resources::Load<Avatar>("Animators/Humanoid"));
        animator->SetRuntimeAnimatorController(Resources::Load<RuntimeAnimatorController>("Animators/Humanoid"));
        return animator;
    }

    // During a transition this still tests the state being left; the state being entered is in the
    // next state info.
    static bool InState(const Animator* a, const char* state, int layer = 0) {
        return a->GetCurrentAnimatorStateInfo(layer).IsName(state);
    }

    Runtime runtime{RuntimeOptions{"tests/fixtures/content"}};
};

}  // namespace engine::testing
