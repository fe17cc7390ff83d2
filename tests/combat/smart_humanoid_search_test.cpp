/*
 * Times how an alarmed guard calms down, at 30, 60 and 144 frames a second. InitBackToDummyLogic
 * arms the countdown; a delay and a search follow, and then the guard returns to its simple
 * controller. The limits are in game seconds and the same for each rate, so the timing must not
 * depend on the frame rate.
 */
#include "tests/combat/smart_humanoid_world.h"

#include <gtest/gtest.h>

namespace {

using namespace smart_test;

// A guard alarmed into its smart controller with nobody left to fight, stepped at a frame rate.
class SmartSearchTest : public SmartWorld, public ::testing::WithParamInterface<int> {
protected:
    SmartSearchTest() {
        guard = MakeFighter("Guard", Faction::Gang, Vector3::zero, ActionType::Agressive);
        smart = Smart(guard);
    }

    double FrameTime() const { return 1.0 / GetParam(); }
    // Adding 0.5 rounds to the nearest whole frame instead of cutting off, so 14.5 s at 30 frames
    // a second gives 435 steps.
    void Run(double seconds) { Step(static_cast<int>(seconds * GetParam() + 0.5), FrameTime()); }
    bool StillSmart() const { return guard->BaseNPC->CurrentControllerType() == Kind::Smart; }

    // Steps until the guard is back on its quiet controller; the game time that took.
    double TimeToCalmDown(double atMost) {
        // Time counts from this call and not from the arming, so what ran before is not in the
        // result. The cap ends the loop for a guard that does not calm down.
        const float start = Time::time();
        while (StillSmart() && Time::time() - start < atMost) Step(1, FrameTime());
        return Time::time() - start;
    }

    BaseStatusNPC* guard = nullptr;
    SmartHumanoidController* smart = nullptr;
};

// The delay before the search loses one physics step per half-second job, so its 0.5 s last
// 25 jobs (12.5 s); then 3 s of searching.
TEST_P(SmartSearchTest, AnArmedGuardSearchesInVainAndCalmsDown) {
    smart->InitBackToDummyLogic();
    const double calm = TimeToCalmDown(30);
    EXPECT_FALSE(StillSmart());
    EXPECT_GE(calm, 12.5 + 3);
    EXPECT_LE(calm, 17);
    EXPECT_FALSE(smart->IsInited()) << "the smart copy went back to its pool";
}

TEST_P(SmartSearchTest, AHitPutsTheDelayBack) {
    smart->InitBackToDummyLogic();
    // Still inside the delay of 12.5 s. Without a restart the guard would calm down about 3.5 s
    // later, so the 15.5 s demanded below show that the hit began the delay anew.
    Run(12);
    HitEntity* mate = Make("Mate", Faction::Gang, {1, 0, 0});
    guard->OnHit(DamageType::MeleeHit, mate, 1, Vector3::zero, Vector3::forward, 0);
    EXPECT_TRUE(smart->PersonalTargets().empty()) << "a friend's knock is no fight";
    const double calm = TimeToCalmDown(30);
    EXPECT_GE(calm, 12.5 + 3);
}

TEST_P(SmartSearchTest, ATargetBreaksOffTheSearch) {
    smart->InitBackToDummyLogic();
    factions->NpcRelationsList.push_back({Faction::Gang, Faction::Police, Relations::Hostile});
    // Falls between 12.5 s and 15.5 s, when the search is under way.
    Run(14.5);
    ASSERT_TRUE(StillSmart());
    HitEntity* police = Make("Police", Faction::Police, {4, 0, 0});
    smart->AddTarget(police, false);
    Run(1);
    EXPECT_EQ(smart->CurrentActionState(), ActionState::Enemy);
    smart->RemoveTarget(police, false);
    EXPECT_GE(TimeToCalmDown(30), 12.5 + 3) << "the next search takes its full time";
}

TEST_P(SmartSearchTest, ACopyBackInThePoolNoLongerHearsTheHitsOfItsLastNpc) {
    smart->InitBackToDummyLogic();
    // The second arming must not leave an extra hit callback behind once the copy is back in its
    // pool.
    smart->InitBackToDummyLogic();
    guard->BaseNPC->ChangeController(Kind::Simple);
    EXPECT_FALSE(smart->BackToDummyLogic());
    HitEntity* mate = Make("Mate", Faction::Gang, {1, 0, 0});
    guard->OnHit(DamageType::MeleeHit, mate, 1, Vector3::zero, Vector3::forward, 0);
    EXPECT_EQ(smart->BackToTargetSearching, 0) << "armed twice, it still let go of the hit callback";
}

TEST_P(SmartSearchTest, AnUnarmedControllerStaysSmart) {
    // Longer than the 15.5 s an armed guard needs, so staying smart is due to the missing arming.
    Run(20);
    EXPECT_TRUE(StillSmart());
    EXPECT_EQ(smart->CurrentActionState(), ActionState::None);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SmartSearchTest, ::testing::Values(30, 60, 144));

}  // namespace
