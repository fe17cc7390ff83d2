/*
 * Checks the shooting speed worked out from a gun's delay, the animation behaviour that fires the
 * gun in hand while its state plays, and the solver that bends a two-bone arm towards a target.
 * The shooting tests put a WeaponController and an Animator on one body, step frames and count the
 * calls to the gun's Attack. The arm tests set the joint's fields, step one frame and read the
 * transforms.
 */
#include "armed_fixture.h"
#include "hero/real_fixed_joint.h"
#include "hero/shooting_assistant.h"
#include "platform/animation.h"
#include "platform/engine_test_support.h"
#include "platform/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace engine;
using Game::Character::ShootingAssistant;
using Game::GlobalComponent::RealFixedJoint;
using Game::Weapons::RangedWeapon;
using Game::Weapons::WeaponController;
using Game::Character::CharacterController::HitEntity;

namespace {

class CountingGun : public RangedWeapon {
public:
    int shots = 0;
    void Attack(HitEntity*) override { ++shots; }
};

}  // namespace

ENGINE_TYPE(CountingGun, Game::Weapons::RangedWeapon)

namespace {

using ShootSpeed = engine::testing::EngineTest;

TEST_F(ShootSpeed, IsShotsPerSecondAndNormalWithoutADelay) {
    auto* gun = GameObject::Create("Gun")->AddComponent<CountingGun>();
    struct Case {
        float delay;
        float speed;
    };
    // The speed is 1 / delay: 0.25 gives 4 and 2 gives 0.5. A delay of zero or less has no usable
    // rate and gives 1, which also avoids dividing by zero.
    for (const Case c : {Case{0.25f, 4}, Case{2, 0.5f}, Case{0, 1}, Case{-1, 1}}) {
        SCOPED_TRACE(c.delay);
        gun->AttackDelay = c.delay;
        EXPECT_FLOAT_EQ(ShootingAssistant::ShootSpeed(*gun), c.speed);
    }
}

// A body whose only state shoots in a loop of one second, with a gun of delay 0.25 in hand.
class ShootingState : public engine::testing::EngineTest {
protected:
    ShootingState() {
        const Json state = {{"name", "Shoot"},
                            {"clip", {{"length", 1}, {"loop", true}}},
                            {"behaviours", Json::array({{{"type", "Game::Character::ShootingAssistant"}}})}};
        const Json description = {
            {"parameters", Json::array({{{"name", ShootingAssistant::ShootSpeedName}, {"type", "Float"}}})},
            {"layers", Json::array({{{"name", "Base"}, {"states", Json::array({state})}}})}};
        controllerAsset = RuntimeAnimatorController::Parse(description, "Shooting", "test");
        body = GameObject::Create("Body");
    }

    Animator* Animate() {
        auto* animator = body->AddComponent<Animator>();
        // The animator is handed a plain pointer, while the fixture's unique_ptr stays the owner.
        animator->SetRuntimeAnimatorController(controllerAsset.get());
        return animator;
    }

    CountingGun* Arm() {
        auto* weapons = body->AddComponent<WeaponController>();
        auto* gun = hero_test::AddWeaponSlot<CountingGun>(weapons, body->transform(), "Gun");
        gun->AttackDelay = 0.25f;
        weapons->ChooseSlot(0);
        // This adds nothing to the gun's count: the first test still reads zero shots after it.
        weapons->Attack();
        return gun;
    }

    std::unique_ptr<RuntimeAnimatorController> controllerAsset;
    GameObject* body = nullptr;
};

TEST_F(ShootingState, FiresOnTheFirstUpdateAndAgainOncePastNineTenths) {
    CountingGun* gun = Arm();
    Animator* animator = Animate();
    Step();  // entered
    EXPECT_FLOAT_EQ(animator->GetFloat(ShootingAssistant::ShootSpeedName), 4);
    EXPECT_EQ(gun->shots, 0);
    Step();  // the first update
    EXPECT_EQ(gun->shots, 1);
    // With the two frames before, this makes 40 frames of 0.02 s in a loop of one second, still
    // short of the 0.9 mark.
    Step(38);  // 0.8 of the loop
    EXPECT_EQ(gun->shots, 1);
    Step(10);  // past 0.9: every update fires while the loop's time stays past it
    // The count includes the first shot, so at least three updates past the mark have fired.
    EXPECT_GE(gun->shots, 4);

    animator->Play("Shoot", 0, 0);
    Step();  // entered again
    // Read after the entering frame, so the difference below is the shot of the first update
    // alone.
    const int before = gun->shots;
    Step();
    EXPECT_EQ(gun->shots, before + 1) << "entering again starts over";
    Step(10);
    EXPECT_EQ(gun->shots, before + 1);
}

TEST_F(ShootingState, NothingFiresWhileTheGameIsPaused) {
    CountingGun* gun = Arm();
    Animate();
    Time::SetTimeScale(0);
    // Unpaused, the second of these frames would already fire. The time scale is static, so it is
    // set back to 1 before the check.
    Step(20);
    Time::SetTimeScale(1);
    EXPECT_EQ(gun->shots, 0);
}

TEST_F(ShootingState, WithoutAWeaponControllerItSaysSo) {
    LogCapture log;
    Animate();
    Step(3);
    EXPECT_TRUE(log.Contains(LogType::Error, "Can't find WeaponController"));
}

// An arm of two unit bones along their local y, as the rigs have them, reaching from the origin.
class ArmSolver : public engine::testing::EngineTest {
protected:
    // Root and target are not parents of the arm, so turning the root does not carry the bones
    // along. Unsolved, the arm points straight up with the hand at (0, 2, 0). Zero offsets and a
    // Transition of 1 let the tests see the full solved pose.
    ArmSolver() {
        root = GameObject::Create("Root")->transform();
        upperArm = GameObject::Create("UpperArm")->transform();
        forearm = GameObject::Create("Forearm", upperArm)->transform();
        forearm->SetLocalPosition({0, 1, 0});
        hand = GameObject::Create("Hand", forearm)->transform();
        hand->SetLocalPosition({0, 1, 0});
        target = GameObject::Create("Target")->transform();
        joint = upperArm->gameObject()->AddComponent<RealFixedJoint>();
        joint->Forearm = forearm;
        joint->Hand = hand;
        joint->Target = target;
        joint->RooTransform = root;
        joint->OfsetRotation = joint->ForearmOfsetRotation = joint->HandOfsetRotation = Vector3::zero;
        joint->Transition = 1;
    }

    static float AngleBetween(Vector3 a, Vector3 b) {
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN, hence the clamp.
        return std::acos(Mathf::Clamp(Vector3::Dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }

    Transform* root = nullptr;
    Transform* upperArm = nullptr;
    Transform* forearm = nullptr;
    Transform* hand = nullptr;
    Transform* target = nullptr;
    RealFixedJoint* joint = nullptr;
};

TEST_F(ArmSolver, TheHandReachesATargetWithinReach) {
    // This is sqrt(1.97), about 1.4, from the shoulder, well inside the arm's length of 2.
    target->SetPosition({1.0f, 0.4f, 0.9f});
    joint->elbowAngle = 30;
    Step();
    EXPECT_FLOAT_EQ(joint->ArmLength(), 2);
    EXPECT_NEAR(Vector3::Distance(hand->position(), target->position()), 0, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(upperArm->position(), forearm->position()), 1, 1e-4f) << "bones keep their length";
}

TEST_F(ArmSolver, ATargetOutOfReachIsSolvedATenthShortOfFullStretch) {
    target->SetPosition({0, 0, 5});
    Step();
    // The elbow stands off the line to the target as for a target 1.9 away.
    const float expected = std::acos(1.9f / 2) * Mathf::Rad2Deg;
    // Sides of 1, 1 and 1.9 form a triangle whose cosine at the shoulder is 0.95, an angle of
    // about 18.2 degrees. A fully stretched arm would give 0.
    EXPECT_NEAR(AngleBetween(forearm->position() - upperArm->position(), target->position()), expected, 0.05f);
}

TEST_F(ArmSolver, TheBlendKeepsTheAnimatedPoseAtZeroAndTheRootComesBack) {
    root->SetRotation(Quaternion::Euler(0, 40, 0));
    // The solver turns the root by this offset while it works, so a root that was not put back
    // would end up away from its 40 degrees.
    joint->OfsetRotation = {90, 0, 0};
    joint->Transition = 0;
    target->SetPosition({1.0f, 0.4f, 0.9f});
    Step();
    EXPECT_NEAR(Vector3::Distance(hand->position(), {0, 2, 0}), 0, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(root->rotation(), Quaternion::Euler(0, 40, 0)), 0, 1e-2f);
}

TEST_F(ArmSolver, ATargetAtTheShoulderLeavesThePoseUnsolvedForTheFrame) {
    joint->OfsetRotation = {90, 0, 0};
    // The distance is zero, so there is no direction to solve for. The root starts unrotated and
    // is left with the offset's 90 degrees, and the hand's position must not become NaN.
    target->SetPosition(Vector3::zero);
    Step();
    EXPECT_NEAR(Quaternion::Angle(root->rotation(), Quaternion::Euler(90, 0, 0)), 0, 1e-2f) << "no blend, no restore";
    EXPECT_FALSE(std::isnan(hand->position().x));
}

}  // namespace
