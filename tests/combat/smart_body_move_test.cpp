/*
 * Tests how the smart body's Move turns an input into animator parameters, root motion, turning,
 * ground contact and friction. The fixture stands a gangster on the ground under a controller that
 * does nothing by itself, so the body acts only when a test tells it to. The Move helper passes
 * one input and then runs a frame, letting the animator and physics answer before the next input.
 * Where a test calls body->Move directly, no frame runs, and the body sees exactly the position
 * and velocity just set.
 */
#include "smart_body_world.h"

#include "hero/attack_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace smart_body_test;
using Game::Character::CharacterController::MeleeAttackState;
using Game::Character::CharacterController::RangedAttackState;
using Input = SmartHumanoidAnimationController::Input;

class SmartBodyMove : public SmartBodyWorld {
protected:
    SmartBodyMove() {
        MakeGround();
        npc = MakeNpc("Gangster", Vector3::zero);
        smart = TurnSmart(npc);
        body = smart->AnimationController.Get();
        body->Init(npc);
        animator = npc->NPCAnimator.Get();
    }

    // No blow and no shot.
    static Input Rest() {
        Input input;
        input.AttackState.MeleeAttackState = MeleeAttackState::None;
        input.AttackState.RangedAttackState = RangedAttackState::None;
        input.AttackState.RangedWeaponType = Game::Weapons::RangedWeaponType::None;
        return input;
    }

    // The input is taken by value, so a caller can pass the same prepared one every frame while
    // only the copy gets the directions.
    void Move(Vector3 camMove, Vector3 lookPos, double dt = 0.02, Input input = Rest()) {
        input.CamMove = camMove;
        input.LookPos = lookPos;
        body->Move(input);
        Step(1, dt);
    }

    float Yaw() const { return npc->transform()->eulerAngles().y; }

    BaseNPC* npc = nullptr;
    SmartHumanoidController* smart = nullptr;
    SmartHumanoidAnimationController* body = nullptr;
    Animator* animator = nullptr;
};

TEST_F(SmartBodyMove, RunsAlongItsInputOnTheRootMotionAtEveryFrameRate) {
    for (const double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        SCOPED_TRACE(dt);
        // Each rate starts from the same place without speed, so that the distance covered can be
        // compared.
        npc->transform()->SetPositionAndRotation(Vector3::zero, Quaternion::identity);
        npc->NPCRigidbody->SetVelocity(Vector3::zero);
        Move(Vector3::zero, {0, 1.4f, 5}, dt);
        EXPECT_TRUE(body->OnGround());
        EXPECT_TRUE(animator->GetBool("OnGround"));
        EXPECT_FALSE(animator->GetBool("IsMoving"));
        // The run is timed on the game clock, not by frames, and lasts 2 s at each rate.
        const float start = Time::time();
        while (Time::time() - start < 2) Move({0, 0, 1}, {0, 1.4f, 100}, dt);
        EXPECT_NEAR(animator->GetFloat("Forward"), 1, 0.01f);
        EXPECT_TRUE(animator->GetBool("IsMoving"));
        EXPECT_FALSE(animator->GetBool("Strafe"));
        EXPECT_TRUE(animator->applyRootMotion());
        const Vector3 at = npc->transform()->position();
        EXPECT_NEAR(at.x, 0, 0.05f);
        // 3.1 m/s at a run, less the start: about 5 m in 2 s.
        EXPECT_GT(at.z, 4.0f);
        EXPECT_LT(at.z, 6.5f);
        EXPECT_NEAR(at.y, 0, 0.05f) << "kept on the ground";
        // Lets the run die down, since the animator carries over from one rate to the next and
        // would otherwise start in full stride.
        for (int i = 0; i < 30; ++i) Move(Vector3::zero, {0, 1.4f, 100}, dt);
    }
}

// A fleeing NPC sprints at two and a half times its run: fast, yet below the speed at which the
// status takes it for thrown and knocks it down.
TEST_F(SmartBodyMove, ASprintStaysBelowTheSpeedThatKnocksAnNPCDown) {
    Move(Vector3::zero, {0, 1.4f, 5});
    const float start = Time::time();
    while (Time::time() - start < 3) Move({0, 0, 2.5f}, {0, 1.4f, 100});
    const float from = npc->transform()->position().z;
    // After 3 s to get up to speed, 50 frames of 0.02 s make one second, so the distance covered
    // is the speed itself.
    for (int i = 0; i < 50; ++i) Move({0, 0, 2.5f}, {0, 1.4f, 100});
    const float speed = npc->transform()->position().z - from;
    EXPECT_GT(speed, 6.0f);
    EXPECT_LT(speed, BaseStatusNPC::MinVelocityToFall);
    EXPECT_TRUE(npc->gameObject()->activeSelf()) << "still on its feet";
}

TEST_F(SmartBodyMove, TurnsTowardsWhereItGoes) {
    Move(Vector3::zero, {0, 1.4f, 5});
    // The look point lies in the direction of travel, so moving and looking do not ask for
    // different turns.
    for (int i = 0; i < 100; ++i) Move({1, 0, 0}, {100, 1.4f, 0});
    EXPECT_NEAR(Yaw(), 90, 3) << "faces +x";
    EXPECT_GT(npc->transform()->position().x, 1) << "and runs there";
}

TEST_F(SmartBodyMove, StandingItTurnsOnlyToALookPointFarAround) {
    Move(Vector3::zero, {0, 1.4f, 5});
    for (int i = 0; i < 50; ++i) Move(Vector3::zero, {5, 1.4f, 2});
    EXPECT_NEAR(Yaw(), 0, 0.5f) << "68 degrees off is within the threshold of 100";
    for (int i = 0; i < 200; ++i) Move(Vector3::zero, {1, 1.4f, -5});
    // The point is about 169 degrees off. Coming within the threshold of 100 takes a turn of about
    // 69, so 60 is asked and not a full turn. DeltaAngle is needed because the yaw may be read as,
    // say, 290 for 70 degrees to the left.
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(Yaw(), 0)), 60) << "a point behind turns it round";
}

TEST_F(SmartBodyMove, AimingStrafesOnTheSideInputAndLeavesTheTurnAlone) {
    Move(Vector3::zero, {0, 1.4f, 5});
    // An odd value is planted here so that a write to Turn while aiming would show.
    animator->SetFloat("Turn", 0.25f);
    Input aiming = Rest();
    aiming.AttackState.Aim = true;
    aiming.AttackState.RangedWeaponType = Game::Weapons::RangedWeaponType::Pistol;
    aiming.AttackState.RangedAttackState = RangedAttackState::Shoot;
    // Differs from the camera move of {1, 0, 0} to show the source: StrafeDir must take the 0.8
    // from x and Forward the 0.6 from y.
    aiming.InputMove = {0.8f, 0.6f, 0};
    for (int i = 0; i < 30; ++i) Move({1, 0, 0}, {0, 1.4f, 10}, 0.02, aiming);
    EXPECT_TRUE(animator->GetBool("Strafe"));
    EXPECT_FLOAT_EQ(animator->GetFloat("StrafeDir"), 0.8f);
    EXPECT_NEAR(animator->GetFloat("Forward"), 0.6f, 0.01f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Turn"), 0.25f);
    EXPECT_EQ(animator->GetInteger("RangedWeaponType"), 0);
    EXPECT_TRUE(animator->GetBool("RangedWeaponShoot"));
    EXPECT_FALSE(animator->GetBool("RangedWeaponRecharge"));
    EXPECT_FALSE(animator->GetBool("DoMelee"));
}

TEST_F(SmartBodyMove, AMeleeMoveSetsTheBlowForTheAnimator) {
    Input blow;
    blow.AttackState.MeleeAttackState = MeleeAttackState::StabRight2;
    blow.AttackState.MeleeWeaponType = Game::Weapons::MeleeWeaponType::Knife;
    // A shot is asked for together with the blow, to show that the blow takes precedence.
    blow.AttackState.RangedAttackState = RangedAttackState::Shoot;
    Move(Vector3::zero, {0, 1.4f, 5}, 0.02, blow);
    EXPECT_TRUE(animator->GetBool("DoMelee"));
    // The animator receives plain numbers: StabRight2 arrives as 21 and Knife as 1, so renumbering
    // those enums changes what it plays.
    EXPECT_EQ(animator->GetInteger("Melee"), 21);
    EXPECT_EQ(animator->GetInteger("MeleeWeaponType"), 1);
    EXPECT_FALSE(animator->GetBool("RangedWeaponShoot")) << "a blow leaves the gun parameters alone";
    Move(Vector3::zero, {0, 1.4f, 5});
    EXPECT_FALSE(animator->GetBool("DoMelee"));
}

TEST_F(SmartBodyMove, RisingFastKeepsTheGroundFlagAndALandingReportsTheFallOnce) {
    std::vector<float> impacts;
    body->OnFallImpactCallback = [&](float speed) { impacts.push_back(speed); };
    Move(Vector3::zero, {0, 1.4f, 5});
    ASSERT_TRUE(body->OnGround());
    // Settling on the ground in the first frame may already have reported an impact; only the fall
    // below is to be counted.
    impacts.clear();
    Rigidbody* rbody = npc->NPCRigidbody.Get();
    rbody->SetVelocity({0, 3, 0});
    // From here to the fall no frame is run, so gravity cannot change the speeds set by hand
    // before the body reads them.
    body->Move(Rest());
    EXPECT_TRUE(body->OnGround()) << "3 up is faster than 2.5: no ground check";
    rbody->SetVelocity({0, 2.4f, 0});
    body->Move(Rest());
    EXPECT_TRUE(body->OnGround()) << "still at its feet, the check finds the ground";
    npc->transform()->SetPosition({0, 4, 0});
    rbody->SetVelocity({0, 2.4f, 0});
    body->Move(Rest());
    EXPECT_FALSE(body->OnGround()) << "4 m up and slower than 2.5: off the ground";
    float fastest = 0;
    // Stops at the first impact or after 150 frames, 3 s. The greatest downward speed is sampled
    // before each frame, so the reported one may differ by what that frame adds; hence the
    // tolerance of 1.
    for (int i = 0; i < 150 && impacts.empty(); ++i) {
        fastest = std::max(fastest, -rbody->velocity().y);
        Move(Vector3::zero, {0, 1.4f, 5});
    }
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_NEAR(impacts[0], fastest, 1.0f) << "the speed of the fall";
    EXPECT_GT(impacts[0], 6);
    for (int i = 0; i < 20; ++i) Move(Vector3::zero, {0, 1.4f, 5});
    EXPECT_EQ(impacts.size(), 1u) << "standing is no new landing";
}

TEST_F(SmartBodyMove, AForcedExitFromACarHoldsTheBodyUntilItsEnd) {
    Move(Vector3::zero, {0, 1.4f, 5});
    // In the three calls of this test the second argument goes with the hold on the body, and the
    // third with ending in the dead pose instead of an exit.
    body->StartInCar(VehicleType::Motorbike, true, false);
    EXPECT_EQ(animator->GetInteger("VehicleType"), 2);
    EXPECT_TRUE(body->CantMove());
    Step(8);  // the seat, then the exit
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("GetOut_Motorbike"));
    Step(25);  // about 0.6 s of the 0.8 s exit
    EXPECT_TRUE(body->CantMove());
    // Now 48 frames have passed, 0.96 s, which covers the seat and the 0.8 s exit.
    Step(15);
    EXPECT_FALSE(body->CantMove()) << "cleared near the end of the exit";

    body->StartInCar(VehicleType::Boat, false, false);
    Step(15);  // the end of the last exit, the seat, then this exit
    EXPECT_FALSE(body->CantMove());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("GetOut_Car")) << "another kind leaves as from a car";
    body->StartInCar(VehicleType::Car, false, true);
    Step(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("DeadInCar"));
}

TEST_F(SmartBodyMove, ReleasedTheBodyGetsItsGravityRootMotionAndPlainSurfaceBack) {
    // A distinct value set before the move makes this material recognisable on the capsule.
    body->HighFrictionMaterial.staticFriction = 5;
    Move(Vector3::zero, {0, 1.4f, 5});
    auto* capsule = npc->GetComponent<Collider>();
    EXPECT_FLOAT_EQ(capsule->sharedMaterial().staticFriction, 5) << "standing still it grips";
    EXPECT_FALSE(npc->NPCRigidbody->useGravity());
    // Switched off first, so that finding it on afterwards proves that DeInit restores it.
    animator->SetApplyRootMotion(false);
    body->DeInit();
    EXPECT_TRUE(npc->NPCRigidbody->useGravity());
    EXPECT_TRUE(animator->applyRootMotion());
    EXPECT_EQ(capsule->sharedMaterial(), PhysicMaterial{});
    const Vector3 before = npc->transform()->position();
    // No frame is run after this call: gravity is back, and physics could move the body by itself.
    body->Move(Rest());
    EXPECT_EQ(npc->transform()->position(), before) << "a released body does nothing";
}

// A pool switches its copy off before it tears the controller down: the body lets the put-away
// animator be, and says nothing of it.
TEST_F(SmartBodyMove, ABodyReleasedWithItsNPCPutAwayLogsNothing) {
    Move(Vector3::zero, {0, 1.4f, 5});
    npc->gameObject()->SetActive(false);
    // Capturing starts after the NPC is switched off, so only warnings from DeInit are counted.
    LogCapture log;
    body->DeInit();
    EXPECT_EQ(log.Count(LogType::Warning), 0);
    EXPECT_TRUE(npc->NPCRigidbody->useGravity());
}

}  // namespace
