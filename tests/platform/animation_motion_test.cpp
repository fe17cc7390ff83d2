#include "animation_test_support.h"
#include "math_near.h"
#include "platform/json.h"
#include "platform/physics.h"

namespace engine::testing {
namespace {

using AnimatorMotionTest = AnimatorTest;

std::vector<std::string> Without(const std::vector<std::string>& log, std::initializer_list<std::string_view> dropped) {
    std::vector<std::string> out;
    for (const auto& e : log) {
        if (std::find(dropped.begin(), dropped.end(), e) == dropped.end()) out.push_back(e);
    }
    return out;
}

// A10: a physics-mode animator evaluates after FixedUpdate, before the simulation; a normal one
// after Update, before LateUpdate.
TEST_F(AnimatorMotionTest, EachUpdateModeEvaluatesInItsPhase) {
    struct Case {
        AnimatorUpdateMode mode;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {AnimatorUpdateMode::AnimatePhysics, {"FixedUpdate", "OnAnimatorMove", "OnAnimatorIK 0", "Update", "LateUpdate"}},
        {AnimatorUpdateMode::Normal, {"FixedUpdate", "Update", "OnAnimatorMove", "OnAnimatorIK 0", "LateUpdate"}},
    };
    for (const Case& c : cases) {
        Animator* a = MakeBody(true, c.mode);
        Step();
        AnimLog().clear();
        Step();
        EXPECT_EQ(Without(AnimLog(), {"idle.update"}), c.expected) << static_cast<int>(c.mode);
        Destroy(a->gameObject());
        Step();
    }
}

// Done when: a body walks, runs, jumps and lands with root motion moving it and the take-off
// event at the right physics step.
TEST_F(AnimatorMotionTest, RootMotionMovesAPhysicsBodyThroughLocomotion) {
    Animator* a = MakeBody(true, AnimatorUpdateMode::AnimatePhysics);
    auto* body = a->GetComponent<BodyProbe>();
    Step(5);
    EXPECT_EQ(a->transform()->position(), Vector3::zero);
    a->SetFloat("Forward", 0.5f);
    Step(56);  // into the walk: 0.1 s blend, then one second of walking
    ASSERT_TRUE(InState(a, "Walk"));
    EXPECT_TRUE(Near(body->bodyVelocity, {0, 0, 1.5f}));
    EXPECT_NEAR(a->transform()->position().z, 1.5f, 0.1f);

    a->SetTrigger("Jump");
    a->SetBool("Grounded", false);
    AnimLog().clear();
    Step(6);
    // The jump starts in the first step. Its take-off sits at normalised 0.2; five advances of
    // 0.04 sum to 0.19999999 in single precision, so the sixth advance, in step seven, reaches it.
    EXPECT_FALSE(Logged("TakeOff"));
    Step(1);
    EXPECT_TRUE(Logged("TakeOff"));
    EXPECT_TRUE(Near(body->bodyVelocity, {0, 0, 1}));
    Step(23);
    ASSERT_TRUE(InState(a, "Fall"));
    EXPECT_TRUE(Near(body->bodyVelocity, Vector3::zero));
    a->SetBool("Grounded", true);
    a->SetFloat("Forward", 0);
    Step(40);
    EXPECT_TRUE(Logged("Landed"));
    EXPECT_TRUE(InState(a, "Idle"));
}

TEST_F(AnimatorMotionTest, WithoutAReceiverRootMotionIsAppliedOnlyWhenAsked) {
    for (bool apply : {false, true}) {
        Animator* a = MakeBody(false);
        a->SetApplyRootMotion(apply);
        a->SetFloat("Forward", 1);
        a->Play("Run");
        Step(1, 0);
        a->transform()->SetPosition(Vector3::zero);
        Step(25, 0.02);  // half a second of running: 4 m/s, turning 90 degrees a second
        EXPECT_TRUE(Near(a->deltaPosition(), a->transform()->rotation() * Vector3(0, 0, 0.08f), 0.01f));
        EXPECT_TRUE(Near(a->velocity(), a->deltaPosition() / 0.02f));
        if (apply) {
            EXPECT_NEAR(a->transform()->eulerAngles().y, 45, 0.01f);
            EXPECT_NEAR(a->transform()->position().magnitude(), 2 * (4 / (Mathf::PI / 2)) * Mathf::Sin(Mathf::PI / 8), 0.02f);  // the chord of the arc
        } else {
            EXPECT_EQ(a->transform()->position(), Vector3::zero);
            EXPECT_EQ(a->transform()->eulerAngles().y, 0);
        }
        Destroy(a->gameObject());
        Step(1, 0);
    }
}

TEST_F(AnimatorMotionTest, ScriptedRootMotionReplacesTheClipsUntilCleared) {
    Animator* a = MakeBody(false);
    a->SetApplyRootMotion(true);
    a->ScriptRootMotion({0, 1, 0}, 0);
    Step(50);
    EXPECT_TRUE(Near(a->transform()->position(), {0, 1, 0}, 1e-4f));
    a->ClearScriptedRootMotion();
    Step(10);
    EXPECT_TRUE(Near(a->transform()->position(), {0, 1, 0}, 1e-4f));  // the idle has no motion
}

// A3: at time scale 0 a normal animator stands still but its states still update; an unscaled one
// keeps running; a physics one is not evaluated, since no physics step runs.
TEST_F(AnimatorMotionTest, TimeScaleZeroStopsScaledAnimatorsButStillUpdatesTheirStates) {
    Animator* normal = MakeBody(false, AnimatorUpdateMode::Normal);
    Animator* unscaled = MakeBody(false, AnimatorUpdateMode::UnscaledTime);
    Animator* physics = MakeBody(false, AnimatorUpdateMode::AnimatePhysics);
    Step();
    Time::SetTimeScale(0);
    const float before = normal->GetCurrentAnimatorStateInfo(0).normalizedTime;
    const float physicsBefore = physics->GetCurrentAnimatorStateInfo(0).normalizedTime;
    AnimLog().clear();
    Step(10);
    EXPECT_EQ(normal->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, before + 0.2f, 1e-5f);
    EXPECT_EQ(physics->GetCurrentAnimatorStateInfo(0).normalizedTime, physicsBefore);
    EXPECT_EQ(CountLogged("idle.update"), 20);  // the normal and the unscaled animator, ten frames each
}

// A4: look-at and IK weights are clamped to 0..1; the IK pass runs for layers that ask for it.
TEST_F(AnimatorMotionTest, IKRecordsAreClampedAndReadBack) {
    Animator* a = MakeBody();
    a->SetLookAtWeight(1, 0, 2.5f);
    EXPECT_EQ(a->lookAtWeights().headWeight, 1);
    a->SetLookAtWeight(-1, 0.3f, 0.5f, 4, -2);
    const LookAtWeights w = a->lookAtWeights();
    EXPECT_EQ(w.weight, 0);
    EXPECT_EQ(w.bodyWeight, 0.3f);
    EXPECT_EQ(w.headWeight, 0.5f);
    EXPECT_EQ(w.eyesWeight, 1);
    EXPECT_EQ(w.clampWeight, 0);
    a->SetLookAtPosition({1, 2, 3});
    a->SetIKPosition(AvatarIKGoal::LeftHand, {0, 1, 0});
    a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 3);
    a->SetIKRotationWeight(AvatarIKGoal::LeftHand, -1);
    a->SetIKHintPosition(AvatarIKHint::LeftElbow, {0, 0.5f, -0.3f});
    a->SetIKHintPositionWeight(AvatarIKHint::LeftElbow, 0.4f);
    EXPECT_EQ(a->lookAtPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(0, 1, 0));
    EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1);
    EXPECT_EQ(a->GetIKRotationWeight(AvatarIKGoal::LeftHand), 0);
    EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 0);
    EXPECT_EQ(a->GetIKHintPositionWeight(AvatarIKHint::LeftElbow), 0.4f);
    Step();
    EXPECT_TRUE(Logged("OnAnimatorIK 0"));
    EXPECT_FALSE(Logged("OnAnimatorIK 1"));  // the upper-body layer has no IK pass
}

// Bones are named children; each evaluation writes their rest pose, so an edit in LateUpdate
// shows for the frame and is rewritten by the next evaluation, while a disabled animator keeps it.
TEST_F(AnimatorMotionTest, BonesAreFoundByNameAndPosedByEachEvaluation) {
    Animator* a = MakeBody();
    Transform* head = a->GetBoneTransform(HumanBodyBones::Head);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->gameObject()->name(), "Head");
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::RightToes)->parent()->gameObject()->name(), "RightFoot");
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Spine), nullptr);

    head->SetLocalPosition({0, 0.2f, 0});
    Step();
    EXPECT_EQ(head->localPosition(), Vector3::zero);
    a->SetEnabled(false);
    head->SetLocalPosition({0, 0.2f, 0});
    Step();
    EXPECT_EQ(head->localPosition(), Vector3(0, 0.2f, 0));

    // A8: Rebind finds the bones again and keeps their pose as the rest pose.
    Transform* newHead = GameObject::Create("Head", a->GetBoneTransform(HumanBodyBones::Hips))->transform();
    Destroy(head->gameObject());
    Step();
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Head), nullptr);
    a->Rebind();
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Head), newHead);
}

TEST_F(AnimatorMotionTest, SwappingTheAvatarMapsOtherBones) {
    Animator* a = MakeBody();
    auto model = Avatar::Parse(Json{{"bones", {{"Head", "LeftToes"}}}}, "Model", "model");
    a->SetAvatar(model.get());
    EXPECT_EQ(a->avatar(), model.get());
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Head)->gameObject()->name(), "LeftToes");
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Hips), nullptr);
}

// Root motion handed to a real rigid body, as the hero's locomotion does on the ground.
class RootMotionToBody : public Behaviour {
public:
    void OnAnimatorMove() override {
        Vector3 v = GetComponent<Animator>()->velocity();
        v.y = GetComponent<Rigidbody>()->velocity().y;
        GetComponent<Rigidbody>()->SetVelocity(v);
    }
};

TEST_F(AnimatorMotionTest, RootMotionDrivesARigidBodyOnTheGround) {
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(100, 1, 100));
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    Animator* a = MakeBody(false, AnimatorUpdateMode::AnimatePhysics);
    a->transform()->SetPosition(Vector3(0, 1, 0));
    CapsuleCollider* capsule = a->gameObject()->AddComponent<CapsuleCollider>();
    PhysicMaterial slippery;  // a moving body slides; root motion alone sets its pace
    slippery.dynamicFriction = slippery.staticFriction = 0;
    slippery.frictionCombine = PhysicMaterialCombine::Minimum;
    capsule->SetSharedMaterial(slippery);
    auto* body = a->gameObject()->AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    a->gameObject()->AddComponent<RootMotionToBody>();
    Step(25);  // settle on the ground
    const float startZ = a->transform()->position().z;
    a->SetFloat("Forward", 0.5f);
    Step(56);
    ASSERT_TRUE(InState(a, "Walk"));
    EXPECT_NEAR(body->velocity().z, 1.5f, 0.05f);
    EXPECT_NEAR(a->transform()->position().z - startZ, 1.5f, 0.15f);
    EXPECT_NEAR(a->transform()->position().y, 1.0f, 0.05f);
}

}  // namespace
}  // namespace engine::testing
