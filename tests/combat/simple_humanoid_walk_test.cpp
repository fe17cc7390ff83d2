/*
 * Tests the quiet walker's movement: its way to a point, its rate of turning and the sensor that
 * holds it up. TakeSimple puts a body under the Simple controller, SetMovePoint gives it a goal,
 * and Step runs the frames in which the walk happens. The outcome is read from the transform, the
 * animator's Walk flag, IsMoving and the sensor's CanMove. Where a frame length is passed to Step,
 * the same distances and times must hold at different frame rates.
 */
#include "combat/simple_humanoid_controller.h"
#include "tests/combat/walker_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace walker_test;
using Game::Enemy::SimpleHumanoidController;

class SimpleWalkerTest : public WalkerWorld {
protected:
    SimpleHumanoidController* TakeSimple(BaseNPC* npc) {
        BaseControllerNPC* controller = nullptr;
        // ChangeController hands the new controller back through its second argument; the cast
        // relies on the Simple kind being a SimpleHumanoidController.
        npc->ChangeController(Kind::Simple, controller);
        return static_cast<SimpleHumanoidController*>(controller);
    }

    static bool Walking(BaseNPC* npc) { return npc->NPCAnimator->GetBool("Walk"); }
};

struct WalkCase {
    Vector3 target;
    float fps;
    bool gamesAnimator = false;  // the NPCs' own, whose stroll is slower than the test's walk
};

TEST_F(SimpleWalkerTest, TheWalkCarriesTheBodyToItsPointAndStopsOneUnitShortOfIt) {
    const WalkCase cases[] = {
        {{0, 0, 12}, 30}, {{0, 0, 12}, 60}, {{0, 0, 12}, 144},  // ahead
        {{-9, 0, -5}, 60},                                      // behind: it turns first
        {{10, 0, 0}, 144},                                      // to the side
        {{3, 0, 10}, 60, true},
    };
    auto* npcAnimations = Resources::Load<RuntimeAnimatorController>("Animators/NPC");
    for (const WalkCase& c : cases) {
        const float dt = 1 / c.fps;
        const std::string label = "to " + std::to_string(c.target.x) + ", " + std::to_string(c.target.z) + " at " +
                                  std::to_string(static_cast<int>(c.fps)) + " fps" +
                                  (c.gamesAnimator ? ", the NPCs' animator" : "");
        BaseNPC* npc = MakeBody("Walker", {0, 0, 0}, Faction::Civilian, c.gamesAnimator ? npcAnimations : nullptr);
        SimpleHumanoidController* walker = TakeSimple(npc);
        EXPECT_EQ(walker->StoppingDistance, 1) << "the default";
        EXPECT_EQ(walker->MovePoint, npc->transform()->position()) << "set up standing where it is";
        // Five frames without a goal of its own show that the walker does not set off by itself.
        Step(5, dt);
        EXPECT_FALSE(walker->IsMoving());
        walker->SetMovePoint(c.target);

        // The closest approach is tracked frame by frame, because the final distance alone would
        // not show a body that overshot and came back.
        float nearest = Vector3::Distance(npc->transform()->position(), c.target);
        bool walked = false;
        // This is 20 s of game time at any rate: 600 frames at 30 fps, 2880 at 144.
        for (int frame = 0; frame < static_cast<int>(20 * c.fps); ++frame) {
            Step(1, dt);
            walked = walked || Walking(npc);
            nearest = std::min(nearest, Vector3::Distance(npc->transform()->position(), c.target));
        }
        const float left = Vector3::Distance(npc->transform()->position(), c.target);
        EXPECT_TRUE(walked) << label;
        EXPECT_LE(left, 1.0f) << label;
        // It stops in the frame after it came within 1: at most one frame's walk closer. (The NPCs'
        // animator blends the stroll into standing, which carries the body a little further.)
        if (!c.gamesAnimator) {
            EXPECT_GE(nearest, 1.0f - kWalkSpeed * dt - 0.01f) << label;
        }
        EXPECT_FALSE(walker->IsMoving()) << label;
        EXPECT_FALSE(Walking(npc)) << label << ": it stands";
        // The height is dropped below, so only the heading counts; a dot product above 0.9 means
        // within about 26 degrees of the point.
        const Vector3 toPoint = c.target - npc->transform()->position();
        EXPECT_GT(Vector3::Dot(npc->transform()->forward(), Vector3{toPoint.x, 0, toPoint.z}.normalized()), 0.9f)
            << label << ": it faces its point";
        // The switch releases the walker from this body before the body is destroyed.
        npc->ChangeController(Kind::Smart);
        Destroy(npc->gameObject());
        Step(1, dt);
    }
}

TEST_F(SimpleWalkerTest, ItTurnsByTheShareOfTheAngleItsTurningRateAllows) {
    BaseNPC* npc = MakeBody("Walker", {0, 0, 0});
    SimpleHumanoidController* walker = TakeSimple(npc);
    walker->RotateSpeed = 1;
    // A point on the right: t = 0.5, so a 0.02 s frame turns 0.02 / 0.5 of the 90 degrees.
    walker->SetMovePoint({20, 0, 0});
    Step(1, 0.02);
    const Vector3 forward = npc->transform()->forward();
    // Atan2 of x over z gives the angle from +z towards +x. The share 0.02 / 0.5 is 0.04, so the
    // body must have turned 3.6 degrees.
    EXPECT_NEAR(Mathf::Atan2(forward.x, forward.z) * Mathf::Rad2Deg, 90 * 0.04f, 0.05f);
    // Nearly facing it, the blend is whole: the last bit of the turn is done at once.
    walker->SetMovePoint(npc->transform()->position() + Quaternion::AngleAxis(5, Vector3::up) * forward * 20);
    Step(1, 0.02);
    const Vector3 toPoint = walker->MovePoint - npc->transform()->position();
    // The new point was 5 degrees off. A dot product of 0.99999 leaves about a quarter of a
    // degree, whereas a turn by the 0.04 share would leave 4.8 degrees.
    EXPECT_GT(Vector3::Dot(npc->transform()->forward(), Vector3{toPoint.x, 0, toPoint.z}.normalized()), 0.99999f);
}

TEST_F(SimpleWalkerTest, SomethingInTheWayStopsTheWalkUntilASecondAfterItLeft) {
    BaseNPC* npc = MakeBody("Walker", {0, 0, 0});
    SimpleHumanoidController* walker = TakeSimple(npc);
    walker->SetMovePoint({0, 0, 20});
    GameObject* blocker = MakeBlocker({0, 0, 4});
    auto* sensor = npc->GetComponentInChildren<DummyNPCSensor>();

    Step(150);  // 3 s: walked up to the blocker
    EXPECT_FALSE(sensor->CanMove());
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_FALSE(Walking(npc));
    const float stoppedAt = npc->transform()->position().z;
    // The blocker's centre is at 4; taking off 0.3 for each body gives 3.4, where they would
    // touch. With the next check the stop must lie between 2.0 and 3.4.
    EXPECT_LT(stoppedAt, 4 - 0.3f - 0.3f) << "the sensor stops it before the bodies touch";
    EXPECT_GT(stoppedAt, 2.0f);
    // Two seconds are longer than the sensor's hold of one, so the standing contact has to keep
    // renewing it.
    Step(100);
    EXPECT_NEAR(npc->transform()->position().z, stoppedAt, 0.05f) << "it waits";

    Destroy(blocker);
    Step(48);  // 0.96 s later
    EXPECT_FALSE(sensor->CanMove());
    EXPECT_NEAR(npc->transform()->position().z, stoppedAt, 0.05f);
    // Four more frames make 1.04 s, so the way must open between this check and the one at 0.96 s.
    Step(4);
    EXPECT_TRUE(sensor->CanMove()) << "free 1 s after the last contact";
    Step(50);
    EXPECT_TRUE(walker->IsMoving());
    EXPECT_GT(npc->transform()->position().z, stoppedAt + 1);
}

TEST_F(SimpleWalkerTest, TheSensorHoldsTheWayShutForOneSecondAfterEachContact) {
    BaseNPC* npc = MakeBody("Walker", {0, 0, 0});
    auto* sensor = npc->GetComponentInChildren<DummyNPCSensor>();
    // The passer stands far off, so that physics brings no contact of its own and the ones sent by
    // hand are the only ones.
    GameObject* passer = MakeBlocker({50, 0, 50});
    EXPECT_TRUE(sensor->CanMove());
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        physics_testing::SendTrigger(*sensor, physics_testing::Phase::Stay, passer->GetComponent<Collider>());
        EXPECT_FALSE(sensor->CanMove());
        const int frames = static_cast<int>(fps);
        // Two frames short of a second: at 30 fps that is 28 frames, or 0.93 s. After the second
        // contact come 28 frames again, still shut, and 3 more make 31, or 1.03 s, when it must be
        // open.
        Step(frames - 2, 1 / fps);
        EXPECT_FALSE(sensor->CanMove()) << fps;
        // A contact before the second is out starts it again.
        physics_testing::SendTrigger(*sensor, physics_testing::Phase::Stay, passer->GetComponent<Collider>());
        Step(frames - 2, 1 / fps);
        EXPECT_FALSE(sensor->CanMove()) << fps;
        Step(3, 1 / fps);
        EXPECT_TRUE(sensor->CanMove()) << fps;
    }
}

}  // namespace
