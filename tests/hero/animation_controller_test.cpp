/*
 * Checks the hero's AnimationController against a real physics body. A test builds the hero, lets
 * it settle on the ground, writes its wishes into the driver's record and steps the simulation;
 * the controller turns the record into an animation state, a velocity, friction and constraints.
 * The record stays in force until it is changed, so a jump or a death has to be cleared by the
 * test. Some tests skip the record and call Move or Reset directly, or remove the ground to watch
 * a free fall. A step is 0.02 s, which the timings and tolerances rely on.
 */
#include "hero/hero_body.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using hero_testing::HeroBodyTest;
using Game::Character::CharacterController::AnimState;

namespace {

class AnimationControllerTest : public HeroBodyTest {};

TEST_F(AnimationControllerTest, MoveWithoutAnimatorChangesNothing) {
    Build(false);
    // The record asks for death and for movement at once, so any part of it acted on without an
    // animator would change the state, the velocity or the forward amount checked below.
    driver->record.die = true;
    driver->record.camMove = Vector3::forward;
    rbody->SetVelocity({1.0f, 0.0f, 0.0f});
    controller->Move(driver->record);  // direct, before any physics step
    EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
    EXPECT_FLOAT_EQ(rbody->velocity().x, 1.0f);
    EXPECT_FLOAT_EQ(controller->GetForwardAmount(), 0.0f);
}

// One record held for a few steps, then the next: the state each leaves behind.
TEST_F(AnimationControllerTest, StateFollowsTheRecordOfEachStep) {
    Build();
    Settle();
    struct Case {
        const char* what;
        bool die, reset, crouch, aim;
        AnimState expected;
    };
    const std::vector<Case> cases = {
        {"standing", false, false, false, false, AnimState::Move},
        {"crouch wanted", false, false, true, false, AnimState::Crouch},
        {"aim wins over nothing", false, false, false, true, AnimState::MoveAim},
        {"crouch wins over aim", false, false, true, true, AnimState::Crouch},
        {"death", true, false, true, true, AnimState::Death},
        {"death is kept without reset", false, false, true, false, AnimState::Death},
        {"reset leaves death", false, true, false, false, AnimState::Move},
        {"back to moving", false, false, false, false, AnimState::Move},
    };
    // The rows depend on their order, since each begins in the state the last one left. Death
    // therefore outlasts the next row, which no longer asks for it, and ends at the row that sets
    // reset.
    for (const Case& c : cases) {
        driver->record.die = c.die;
        driver->record.reset = c.reset;
        driver->record.crouch = c.crouch;
        driver->attack.Aim = c.aim;
        Step(3);
        EXPECT_EQ(controller->CurAnimState(), c.expected) << c.what;
    }
}

TEST_F(AnimationControllerTest, WithoutSprintTheForwardAmountStaysAtEightTenths) {
    Build();
    Settle();
    driver->record.camMove = Vector3::forward;
    driver->record.inputMove = {0.0f, 1.0f, 0.0f};
    Step(1);
    // A full forward input of 1 is scaled by 0.8. With sprint it reaches 1.0 within a single step,
    // so the amount follows the record without smoothing.
    EXPECT_NEAR(controller->GetForwardAmount(), 0.8f, 1e-4f);
    driver->record.sprint = true;
    Step(1);
    EXPECT_NEAR(controller->GetForwardAmount(), 1.0f, 1e-4f);
}

TEST_F(AnimationControllerTest, RootMotionWalksTheBodyForward) {
    Build();
    Settle();
    driver->record.camMove = Vector3::forward;
    driver->record.sprint = true;
    // Fifty steps are one second. The test sets no velocity itself, so the distance covered comes
    // from the controller, and the height check makes sure that the body stayed on the ground.
    Step(50);
    EXPECT_GT(body->transform()->position().z, 3.0f);
    EXPECT_NEAR(body->transform()->position().y, 0.0f, 0.05f);
    EXPECT_TRUE(controller->AnimOnGround());
}

TEST_F(AnimationControllerTest, JumpSetsTheTakeOffVelocityAndRaisesTheEvent) {
    Build();
    Settle();
    int jumps = 0;
    controller->JumpEvent.Subscribe([&] { ++jumps; });
    driver->record.camMove = {0.0f, 0.0f, 0.5f};
    driver->record.jump = true;
    // One step is enough for the state, the velocity and the event, so the take-off can be read
    // before the flight changes it much.
    Step(1);
    const Vector3 takeOff = rbody->velocity();
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(controller->CurAnimState(), AnimState::Jump);
    EXPECT_FALSE(controller->AnimOnGround());
    // The record is scaled by 0.8 without sprint: 0.5 × 0.8 × 6.
    EXPECT_NEAR(takeOff.z, 0.5f * 0.8f * 6.0f, 0.05f);
    EXPECT_GT(takeOff.y, 11.0f);
}

TEST_F(AnimationControllerTest, JumpIsRefusedSoonAfterBeingAirborne) {
    Build();
    Settle();
    driver->record.jump = true;
    Step(1);
    ASSERT_EQ(controller->CurAnimState(), AnimState::Jump);
    driver->record.jump = false;
    // Up and down again: the body lands in the default state.
    for (int i = 0; i < 200 && !controller->AnimOnGround(); ++i) Step(1);
    ASSERT_TRUE(controller->AnimOnGround());
    EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
    // Asked again on the step right after the landing, about 0.02 s later and well inside the 0.25
    // s in which a jump is refused.
    driver->record.jump = true;
    Step(1);
    EXPECT_NE(controller->CurAnimState(), AnimState::Jump) << "within 0.25 s of the landing";
}

TEST_F(AnimationControllerTest, JumpIsRefusedUnderALowCeiling) {
    Build();
    GameObject* ceiling = GameObject::Create("Ceiling");
    ceiling->SetLayer(kGroundLayer);
    // The ray starts 0.2 below the capsule's centre (0.9) and looks 0.7 up: to 1.4. That is inside
    // the capsule's height, so a solid ceiling there would push the body down out of the ray's
    // reach; a trigger (queries see triggers) stands for it without touching the body.
    ceiling->transform()->SetPosition({0.0f, 1.35f + 0.05f, 0.0f});
    // The box is 0.1 high around 1.40, so its underside is at 1.35 and the ray, which ends at 1.4,
    // reaches 0.05 into it.
    auto* box = ceiling->AddComponent<BoxCollider>();
    box->SetSize({4.0f, 0.1f, 4.0f});
    box->SetIsTrigger(true);
    Settle();
    driver->record.jump = true;
    Step(1);
    EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
}

TEST_F(AnimationControllerTest, FallingJumpTurnsIntoMoveAndLandingReportsTheFallOnce) {
    Build(true, 1.0f, true);
    Settle();
    std::vector<Vector3> impacts;
    controller->OnFallImpactCallback = [&](Vector3 v) { impacts.push_back(v); };
    driver->record.jump = true;
    Step(1);
    driver->record.jump = false;
    bool sawMoveInTheAir = false;
    for (int i = 0; i < 200 && !controller->AnimOnGround(); ++i) {
        Step(1);
        // Looks at the state once the body falls faster than 3.5, by which time the jump should
        // have given way to Move without waiting for the ground.
        if (!controller->AnimOnGround() && rbody->velocity().y < -3.5f) {
            sawMoveInTheAir = sawMoveInTheAir || controller->CurAnimState() == AnimState::Move;
        }
    }
    EXPECT_TRUE(sawMoveInTheAir);
    ASSERT_EQ(impacts.size(), 1u);
    // The reported velocity has to be the one from before the contact, because the landing itself
    // takes the downward speed away.
    EXPECT_LT(impacts[0].y, -5.0f) << "sampled on the way down";
    EXPECT_FLOAT_EQ(rbody->velocity().x, 0.0f);
    // More steps on the ground, to show that the same landing is not reported again.
    Step(10);
    EXPECT_EQ(impacts.size(), 1u);
}

TEST_F(AnimationControllerTest, FallSpeedIsCappedAndExtraGravityUsesTheBodysOwnMass) {
    Build(true, 4.0f, true);
    // Without ground the body falls freely, and its speed shows the gravity it is given.
    ground->SetActive(false);
    controller->gravityMultiplier = 3.0f;
    // One step first gives a baseline with the extra gravity already at work. Over the next ten
    // steps, 0.2 s, the speed should change by about 3 × 9.81 × 0.2 = 5.9.
    Step(1);
    const float v0 = rbody->velocity().y;
    Step(10);
    // Three times gravity on a body of mass 4: 3 × 9.81 m/s² whatever the mass.
    EXPECT_NEAR((rbody->velocity().y - v0) / 0.2f, 3.0f * Physics::gravity().y, 1.5f);
    controller->MaxFallSpeed = 20.0f;
    // Two seconds at three times gravity would add almost 59 to the fall speed, so the cap is
    // certain to be reached.
    Step(100);
    // The bound leaves room for one step of gravity on top of the cap: 3 × 9.81 × 0.02 is about
    // 0.59, so the speed may show as -20.59.
    EXPECT_GE(rbody->velocity().y, -20.0f - 3.0f * 9.81f * 0.02f - 1e-3f);
}

TEST_F(AnimationControllerTest, StandingStillUsesHighFrictionAndKeepsTheConstraints) {
    Build();
    rbody->SetConstraints(RigidbodyConstraints::FreezePositionX);
    Settle();
    EXPECT_FLOAT_EQ(body->GetComponent<CapsuleCollider>()->sharedMaterial().staticFriction, 1.0f);
    // Standing still leaves the constraint set above as it was, with nothing added.
    EXPECT_EQ(rbody->constraints(), RigidbodyConstraints::FreezePositionX);
    driver->record.camMove = Vector3::forward;
    Step(1);
    EXPECT_FLOAT_EQ(body->GetComponent<CapsuleCollider>()->sharedMaterial().staticFriction, 0.0f);
    // Moving adds the two rotation locks to the constraint already there. Replacing the flags
    // would lose FreezePositionX and let the body slide along x.
    EXPECT_EQ(rbody->constraints(), RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationX |
                                        RigidbodyConstraints::FreezeRotationZ);
}

TEST_F(AnimationControllerTest, GravityMultsReplaceAirSteering) {
    Build();
    ground->SetActive(false);
    controller->useGravityMults = true;
    controller->fallGravityMultiplier = 2.0f;
    controller->jumpGravityMultiplier = 5.0f;
    driver->record.camMove = Vector3::right;
    Step(5);
    // Falling picks the fall multiplier, 2, and not the jump one, 5; the chosen value is written
    // into gravityMultiplier, so a value set there by hand does not last in this mode.
    EXPECT_FLOAT_EQ(controller->gravityMultiplier, 2.0f) << "falling in Move";
    EXPECT_NEAR(rbody->velocity().x, 0.0f, 1e-4f) << "no steering toward the move vector";
}

TEST_F(AnimationControllerTest, ResetStandsTheBodyInItsDefaultStateAtRest) {
    Build();
    Settle();
    driver->record.die = true;
    Step(2);
    ASSERT_EQ(controller->CurAnimState(), AnimState::Death);
    // Cleared before the reset, so that the record no longer asks for the death that Reset is to
    // undo.
    driver->record.die = false;
    rbody->SetVelocity({3.0f, 0.0f, 0.0f});
    // As a vault cut short leaves it.
    body->GetComponent<CapsuleCollider>()->SetEnabled(false);
    // No step follows, so the checks below see what Reset does by itself: collider on, speed zero,
    // default state, on the ground and no forward amount.
    controller->Reset();
    EXPECT_TRUE(body->GetComponent<CapsuleCollider>()->enabled());
    EXPECT_FLOAT_EQ(rbody->velocity().x, 0.0f);
    EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
    EXPECT_TRUE(controller->AnimOnGround());
    EXPECT_FLOAT_EQ(controller->GetForwardAmount(), 0.0f);
}

}  // namespace

namespace {

TEST_F(AnimationControllerTest, TheRagdollSwapResetsTheBodysLocomotion) {
    Build(true, 1.0f, true);
    // ReplaceOnRagdoll needs a template to build the ragdoll from; the ASSERT below confirms that
    // one was made.
    hero->Ragdoll = runtime.LoadTemplate("Ragdolls/HeroRagdoll");
    Settle();
    driver->record.crouch = true;
    Step(2);
    ASSERT_EQ(controller->CurAnimState(), AnimState::Crouch);
    hero->ReplaceOnRagdoll(true, false);
    ASSERT_NE(hero->CurrentRagdoll(), nullptr);
    // The record still asks for crouching and no step has run since, so Move can come from nothing
    // but the swap.
    EXPECT_EQ(controller->CurAnimState(), AnimState::Move);
    EXPECT_TRUE(controller->AnimOnGround());
}

}  // namespace
