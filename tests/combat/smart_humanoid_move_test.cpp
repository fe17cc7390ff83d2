/*
 * Checks how the smart controller finds its way, first by sensors alone and then with a navigation
 * mesh. A sensor raises a blocked flag, CalculateMoveVectorWithObstaclesAvoid turns the wanted
 * direction to a free side, and a timer holds that turn after the flag is gone. SmartMoveTest
 * calls this directly or through a fleeing NPC. SmartPathTest puts an agent on the controller
 * template before it spawns the fighter, so the copy that takes over can plan paths.
 */
#include "tests/combat/smart_humanoid_world.h"

#include "combat/smart_humanoid_collision_trigger.h"

#include <gtest/gtest.h>

namespace {

using namespace smart_test;
using Game::Enemy::HumanoidSensorType;
using Game::Enemy::SmartHumanoidCollisionTrigger;

// A fighter at the origin facing +z, so that its right is +x.
class SmartMoveTest : public SmartWorld {
protected:
    SmartMoveTest() {
        fighter = MakeFighter("Gangster", Faction::Gang, Vector3::zero, ActionType::Agressive);
        smart = Smart(fighter);
        Step();
    }

    BaseStatusNPC* fighter = nullptr;
    SmartHumanoidController* smart = nullptr;
};

// A blocked side matters only together with a blocked front. The turn goes half right, from (0, 0,
// 1) to about (0.71, 0, 0.71), unless the right is blocked and the left is free. With all three
// blocked it still goes right, so the result is never a zero vector.
TEST_F(SmartMoveTest, ABlockedFrontTurnsTheWayToTheFreeSide) {
    struct Case {
        const char* name;
        bool front, right, left;
        Vector3 way;
    };
    const Vector3 ahead(0, 0, 1);
    const Case cases[] = {
        {"nothing in the way", false, true, true, ahead},
        {"the front alone", true, false, false, Vector3(1, 0, 1).normalized()},
        {"the front and the left", true, false, true, Vector3(1, 0, 1).normalized()},
        {"the front and the right", true, true, false, Vector3(-1, 0, 1).normalized()},
        {"all three", true, true, true, Vector3(1, 0, 1).normalized()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.front) smart->UpdateSensorInfo(HumanoidSensorType::Front);
        if (c.right) smart->UpdateSensorInfo(HumanoidSensorType::Right);
        if (c.left) smart->UpdateSensorInfo(HumanoidSensorType::Left);
        EXPECT_EQ(smart->CalculateMoveVectorWithObstaclesAvoid(ahead, true, 1), c.way);
        // The flags go first, because a front that stayed blocked would start a new evasion while
        // the loop below runs the old one down.
        smart->DropSensorStatus();
        // Let the evasion run out before the next case.
        for (int i = 0; i < 60; ++i) smart->CalculateMoveVectorWithObstaclesAvoid(ahead, true, 1);
    }
}

// The wanted direction flips to straight back after the first call, so getting the old side way
// proves that it is held and not worked out afresh. The last argument is the evasion's time in
// seconds, and the calls that pass true use it up.
TEST_F(SmartMoveTest, AnEvasionKeepsItsWayForItsTime) {
    const Vector3 ahead(0, 0, 1);
    const Vector3 aside = Vector3(1, 0, 1).normalized();
    smart->UpdateSensorInfo(HumanoidSensorType::Front);
    smart->CalculateMoveVectorWithObstaclesAvoid(ahead, true, 1);
    smart->DropSensorStatus();
    // A step lasts 0.02 s: 45 steps are within the second, 10 more are past it.
    for (int i = 0; i < 45; ++i) EXPECT_EQ(smart->CalculateMoveVectorWithObstaclesAvoid(Vector3(0, 0, -1), true, 1), aside);
    EXPECT_EQ(smart->CalculateMoveVectorWithObstaclesAvoid(Vector3(0, 0, -1), false, 1), aside) << "only a counting call runs it down";
    for (int i = 0; i < 10; ++i) smart->CalculateMoveVectorWithObstaclesAvoid(Vector3(0, 0, -1), true, 1);
    EXPECT_EQ(smart->CalculateMoveVectorWithObstaclesAvoid(Vector3(0, 0, -1), true, 1), Vector3(0, 0, -1));
}

TEST_F(SmartMoveTest, AFleeingNpcRoundsWhatBlocksItsFrontThroughItsTrigger) {
    factions->NpcRelationsList.push_back({Faction::Gang, Faction::Police, Relations::Hostile});
    smart->NPCActionType = ActionType::Coward;
    // The foe stands exactly behind, so the flight goes straight along +z with no sideways part.
    // Any x above zero later on must come from the evasion.
    smart->AddPersonalTarget(Make("Police", Faction::Police, {0, 0, -5}));
    Step(30);
    ASSERT_EQ(smart->CurrentActionState(), ActionState::RunOut);
    EXPECT_GT(LastMove().CamMove.z, 0) << "straight away from the foe";
    EXPECT_NEAR(LastMove().CamMove.x, 0, 1e-4f);

    // The trigger at the body's front finds the NPC's smart controller by itself.
    GameObject* front = GameObject::Create("FrontSensor");
    front->transform()->SetParent(fighter->transform());
    auto* trigger = front->AddComponent<SmartHumanoidCollisionTrigger>();
    trigger->SensorType = HumanoidSensorType::Front;
    // Called by hand in place of a physics contact. The flag it raises serves the next step only,
    // and the trigger is not called again.
    trigger->OnTriggerStay(nullptr);
    Step();
    EXPECT_GT(LastMove().CamMove.x, 0) << "turned to the right";
    // At 0.02 s a step this is 2 s without a new contact, so the flight's own evade time must be
    // longer than that.
    Step(100);
    EXPECT_GT(LastMove().CamMove.x, 0) << "and kept turned for its evade time";
}

// A sensor has to report its contact again in each frame. After one step the flag is gone and the
// way ahead comes back unturned.
TEST_F(SmartMoveTest, TheBlockedFlagsLastOneFrame) {
    smart->UpdateSensorInfo(HumanoidSensorType::Front);
    Step();
    EXPECT_EQ(smart->CalculateMoveVectorWithObstaclesAvoid(Vector3(0, 0, 1), false, 1), Vector3(0, 0, 1));
}

// A fighter whose controller plans its way on a navigation mesh over the ground.
class SmartPathTest : public SmartWorld {
protected:
    SmartPathTest() {
        // The box is 1 thick and centred at -0.5, which puts its top at height 0, where the
        // fighter stands.
        NavMesh::Build({NavMeshBuildSource::Box({0, -0.5f, 0}, {60, 1, 60})});
        auto* agent = smartTemplate->AddComponent<NavMeshAgent>();
        // The agent only plans. Its own updates of position and rotation are off, so they do not
        // compete with the body, which moves by the vectors the controller passes on.
        agent->SetUpdatePosition(false);
        agent->SetUpdateRotation(false);
        smartTemplate->GetComponent<SmartHumanoidController>()->NavMeshAgent = agent;
        factions->NpcRelationsList.push_back({Faction::Gang, Faction::Police, Relations::Hostile});
        fighter = MakeFighter("Gangster", Faction::Gang, Vector3::zero, ActionType::Agressive);
        smart = Smart(fighter);
    }

    BaseStatusNPC* fighter = nullptr;
    SmartHumanoidController* smart = nullptr;
};

// The target at 10 is far outside the melee follow distance of 1.4, so the fighter has to close
// in. The path runs straight along +x, which is why nearly all of the speed of 3 shows up in x.
TEST_F(SmartPathTest, AFighterOutOfReachRunsAlongItsPathToTheTarget) {
    smart->RunSpeed = 3;
    smart->AddPersonalTarget(Make("Police", Faction::Police, {10, 0, 0}));
    Step(60);
    EXPECT_TRUE(smart->NavMeshAgent->hasPath());
    EXPECT_NEAR(LastMove().CamMove.magnitude(), 3, 1e-3f) << "at the run speed";
    EXPECT_GT(LastMove().CamMove.x, 2.9f) << "towards the target";
    EXPECT_GT(LastMove().InputMove.y, 0) << "the body's speed picks up";
    EXPECT_EQ(kit.attacks, 0) << "out of its melee reach";
}

TEST_F(SmartPathTest, ASearchingNpcRunsAboutOnTheMesh) {
    smart->InitBackToDummyLogic();
    // At 0.02 s a step this is 14 s, past the delay of 12.5 s and before the search ends at 15.5
    // s, so the NPC is caught in the middle of its search.
    Step(700);
    ASSERT_EQ(fighter->BaseNPC->CurrentControllerType(), Kind::Smart);
    EXPECT_TRUE(smart->NavMeshAgent->hasPath()) << "a way to a point near it";
    EXPECT_GT(LastMove().CamMove.magnitude(), 0.5f);
}

}  // namespace
