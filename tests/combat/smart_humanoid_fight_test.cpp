/*
 * Exercises the smart controller in a fight: who stands and who flees, how far it keeps from a
 * target, which weapon it holds, when it attacks and what it leaves behind on death. A test first
 * sets the shared kit, then spawns the NPC with Fighter, hands it an opponent with Foe and runs
 * frames with Step. The results are read from the controller, from the last move passed to the
 * body and from the kit's attack counters. Fighter has to run before Foe, because Foe registers
 * the opponent with the controller that Fighter stored.
 */
#include "tests/combat/smart_humanoid_world.h"

#include "combat/pick_up.h"
#include "combat/pick_up_manager.h"
#include "platform/allocations.h"

#include <gtest/gtest.h>

namespace {

using namespace smart_test;

// A fighter at the origin facing +z and the hero's gang enemy 5 units east of it.
class SmartFightTest : public SmartWorld {
protected:
    // The hostile entry turns police into enemies of the gang fighter, including those it merely
    // sees and was not attacked by.
    SmartFightTest() { factions->NpcRelationsList.push_back({Faction::Gang, Faction::Police, Relations::Hostile}); }

    // Health is set as a share of the maximum, so 0.3 means 30 percent whatever the maximum is.
    // Each call overwrites fighter and smart but leaves the earlier NPC in the world, so a loop
    // over cases has to retire that one first.
    SmartHumanoidController* Fighter(ActionType temper, float healthShare = 1) {
        fighter = MakeFighter("Gangster", Faction::Gang, Vector3::zero, temper);
        fighter->Health.Current = fighter->Health.Max * healthShare;
        smart = Smart(fighter);
        return smart;
    }

    // The foe is added as an attacker, so the fight starts without waiting for a sensor to see it.
    // The default spot lies 5 units along +x, to the right of a fighter that faces +z.
    HitEntity* Foe(Vector3 position = {5, 0, 0}) {
        HitEntity* foe = Make("Police", Faction::Police, position);
        smart->AddPersonalTarget(foe);
        return foe;
    }

    // A kit with a gun that aims and fires whenever the controller wants to attack.
    void ArmWithAShootingGun() {
        kit.hasRanged = true;
        kit.attackState.RangedAttackState = RangedAttackState::Shoot;
        kit.attackState.Aim = true;
        kit.attackState.CanAttack = true;
    }

    BaseStatusNPC* fighter = nullptr;
    SmartHumanoidController* smart = nullptr;
};

TEST_F(SmartFightTest, EachTemperFightsOrFlees) {
    struct Case {
        ActionType temper;
        float health;
        ActionState state;
    };
    // The two neutral rows bracket the limit: at 0.31 of its health the NPC still fights, and at
    // exactly 0.30 it already flees. The other rows use the opposite extremes, a coward at full
    // health and an aggressive NPC at 5 percent, to show that health does not sway these two.
    const Case cases[] = {
        {ActionType::Coward, 1.0f, ActionState::RunOut},
        {ActionType::Neutral, 0.31f, ActionState::Enemy},
        {ActionType::Neutral, 0.30f, ActionState::RunOut},
        {ActionType::Agressive, 0.05f, ActionState::Enemy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "temper " << static_cast<int>(c.temper) << ", health " << c.health);
        Fighter(c.temper, c.health);
        HitEntity* foe = Foe();
        Step();
        EXPECT_EQ(smart->CurrentActionState(), c.state);
        EXPECT_EQ(smart->EnemyTarget(), foe);
        // Puts this NPC back on its simple controller, so that it no longer fights beside the
        // fighter the next case spawns at the same spot.
        fighter->BaseNPC->ChangeController(Kind::Simple);
    }
}

// At 0.02 s a step, the first case checks the sprint after 1 + 95 steps, or 1.92 s of its 2 s, and
// the run 40 steps later at 2.72 s. The second checks at 0.42 s of its 0.5 s and again at 1.22 s.
TEST_F(SmartFightTest, AFleeingNpcSprintsAwayForItsSprintTimeThenRuns) {
    struct Case {
        float sprintTime;
        int sprintFrames;
    };
    // The flight's speed is set twice a second, so each check falls between two slow steps.
    const Case cases[] = {{2, 95}, {0.5f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sprint time " << c.sprintTime);
        fighter = MakeFighter("Gangster", Faction::Gang, Vector3::zero, ActionType::Neutral);
        // Low enough for a neutral NPC to flee, which the state check below confirms before any
        // speed is compared.
        fighter->Health.Current = 30;
        fighter->BaseNPC->SpecificNpcLinks->SmartSprintTime = c.sprintTime;
        smart = Smart(fighter);
        smart->RunSpeed = 2;
        Foe();
        Step();
        ASSERT_EQ(smart->CurrentActionState(), ActionState::RunOut);
        EXPECT_NEAR(LastMove().CamMove.magnitude(), 2 * 2.5f, 1e-4f) << "2.5 times the run speed";
        EXPECT_LT(LastMove().CamMove.x, 0) << "away from the foe";
        Step(c.sprintFrames);
        EXPECT_NEAR(LastMove().CamMove.magnitude(), 5, 1e-4f) << "still sprinting";
        Step(40);
        EXPECT_NEAR(LastMove().CamMove.magnitude(), 2, 1e-4f) << "then at the run speed";
        fighter->BaseNPC->ChangeController(Kind::Simple);
    }
}

TEST_F(SmartFightTest, AFleeingNpcThatLeftTheActiveSectorsWalks) {
    fighter = MakeFighter("Gangster", Faction::Gang, {900, 0, 900}, ActionType::Coward);
    smart = Smart(fighter);
    // Set by hand so that the check at the end proves the controller cleared it. A coward with a
    // foe 5 units away would otherwise run, so the state check shows that the place decides here.
    smart->IsFCKingManiac = true;
    Foe({905, 0, 900});
    Step();
    EXPECT_NE(smart->CurrentActionState(), ActionState::RunOut);
    EXPECT_FALSE(smart->IsFCKingManiac);
}

// On the ground the reach stays 20 and the follow distance is 20 - 2 = 18. With the target 2 units
// up the reach becomes 40, which gives 40 - 2 = 38. The projection drops the height again, so (8,
// 2, 0) yields (8, 0, 0) in the second case.
TEST_F(SmartFightTest, ARangedNpcDoublesItsReachForATargetAboveTheGround) {
    struct Case {
        float height;
        float follow;
    };
    // The gun's NPC fire distance is 20; the follow distance is the reach less 2.
    const Case cases[] = {{0, 18}, {2, 38}};
    kit.hasRanged = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "height " << c.height);
        Fighter(ActionType::Agressive);
        HitEntity* foe = Foe({8, c.height, 0});
        Step(30);
        EXPECT_EQ(Kit(smart)->CurrentWeapon(), kit.gun) << "a gun between the melee and the ranged reach";
        EXPECT_FLOAT_EQ(smart->FollowDistance(), c.follow);
        EXPECT_EQ(smart->ProjectionOnGround(foe), Vector3(8, 0, 0));
        fighter->BaseNPC->ChangeController(Kind::Simple);
    }
}

// The first target has nothing below it and keeps its height of 3, while the second stands over
// the ground and comes down to 0. A caller therefore gets a usable point in both cases.
TEST_F(SmartFightTest, WithoutGroundBelowTheTargetItsOwnPositionCounts) {
    Fighter(ActionType::Agressive);
    HitEntity* overSea = Make("Swimmer", Faction::Police, {300, 3, 300});
    EXPECT_EQ(smart->ProjectionOnGround(overSea), Vector3(300, 3, 300));
    HitEntity* onGround = Make("Walker", Faction::Police, {30, 3, 30});
    EXPECT_EQ(smart->ProjectionOnGround(onGround), Vector3(30, 0, 30));
}

TEST_F(SmartFightTest, AnNpcInReachAndInSightAttacksItsTarget) {
    ArmWithAShootingGun();
    Fighter(ActionType::Agressive);
    HitEntity* foe = Foe({8, 0, 0});
    Step(30);
    EXPECT_GT(kit.attacks, 0);
    EXPECT_EQ(kit.lastVictim, foe);
    // The attack state reported by the kit has to arrive in the move given to the body, or the
    // body would fire without raising the gun.
    EXPECT_TRUE(LastMove().AttackState.Aim);
}

TEST_F(SmartFightTest, AWallBetweenStopsTheAttack) {
    kit.hasRanged = true;
    kit.attackState.CanAttack = true;
    Fighter(ActionType::Agressive);
    smart->AnimationController->GroundLayerMask = 1 << kWallLayer;
    // The wall stands halfway to the foe at 8, and its layer is the one in the mask set above. The
    // state check below matters as much as the attack count: it shows that the NPC was fighting
    // and merely held its fire.
    MakeWall(4);
    Foe({8, 0, 0});
    Step(30);
    EXPECT_EQ(smart->CurrentActionState(), ActionState::Enemy);
    EXPECT_EQ(kit.attacks, 0);
}

TEST_F(SmartFightTest, ADryGunGivesWayToTheMeleeWeaponWithItsShortReach) {
    kit.hasRanged = true;
    Fighter(ActionType::Agressive);
    Foe({8, 0, 0});
    Step(30);
    // Makes sure the gun was in hand, so that the bat found one step after the gun runs dry is a
    // real switch. The follow distance then falls to 3.4 - 2 = 1.4.
    ASSERT_EQ(Kit(smart)->CurrentWeapon(), kit.gun);
    kit.dry = true;
    Step();
    EXPECT_EQ(Kit(smart)->CurrentWeapon(), kit.bat);
    EXPECT_FLOAT_EQ(smart->FollowDistance(), 3.4f - 2);
}

TEST_F(SmartFightTest, AFriendInTheLineOfFireMakesTheNpcStepAsideForASecond) {
    kit.hasRanged = true;
    kit.attackState.RangedAttackState = RangedAttackState::ShootInFriendly;
    kit.attackState.Aim = true;
    Fighter(ActionType::Agressive);
    Foe({8, 0, 0});
    Step();
    EXPECT_EQ(LastMove().InputMove.x, 1) << "to the right";
    // With the friend out of the line, the side step lives on its timer alone. At 0.02 s a step,
    // 45 steps are 0.9 s and still inside the second, and 10 more make 1.1 s.
    kit.attackState.RangedAttackState = RangedAttackState::Idle;
    Step(45);
    EXPECT_EQ(LastMove().InputMove.x, 1);
    Step(10);
    EXPECT_EQ(LastMove().InputMove.x, 0) << "for a second";

    kit.attackState.RangedAttackState = RangedAttackState::ShootInFriendly;
    // The blocked flag lasts a single frame, so it has to be raised right before the step that
    // reads it.
    smart->UpdateSensorInfo(Game::Enemy::HumanoidSensorType::Right);
    Step();
    EXPECT_EQ(LastMove().InputMove.x, -1) << "to the left when the right is blocked";
}

TEST_F(SmartFightTest, AStandingNpcTurnsOnTheSpotTowardsItsTarget) {
    Fighter(ActionType::Agressive);
    Foe({0, 0, -6});
    Step();
    // The length of 0.01 carries a direction to face rather than a speed, so the NPC turns to the
    // foe behind it without walking there.
    EXPECT_NEAR(LastMove().CamMove.magnitude(), 0.01f, 1e-6f);
    EXPECT_LT(LastMove().CamMove.z, 0);
    EXPECT_EQ(LastMove().LookPos, Vector3(0, 1.4f, -6));
}

TEST_F(SmartFightTest, ADeadGunmanDropsBulletsOfItsGunBesideIt) {
    struct Case {
        bool gun;
        const char* bullets;
        bool dropped;
    };
    // A drop needs both a gun in the kit and a bullets pickup in the manager's list; the last two
    // rows take away one of them each.
    const Case cases[] = {{true, "PickUps/Bullets_mm9", true}, {false, "PickUps/Bullets_mm9", false}, {true, nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gun " << c.gun << ", bullets " << (c.bullets ? c.bullets : "none"));
        GameObject* managerObject = GameObject::Create("PickUpManager");
        // While its object is inactive the new manager does not wake, so it starts up at
        // SetActive(true) with its list already filled.
        managerObject->SetActive(false);
        auto* manager = managerObject->AddComponent<Game::PickUps::PickUpManager>();
        if (c.bullets) manager->Pickups.emplace_back(runtime.LoadTemplate(c.bullets)->GetComponent<Game::PickUps::PickUp>());
        managerObject->SetActive(true);
        kit.hasRanged = c.gun;
        Fighter(ActionType::Agressive);
        Foe({8, 0, 0});
        Step(30);
        fighter->Die();
        int dropped = 0;
        for (Game::PickUps::PickUp* pickup : FindObjectsOfType<Game::PickUps::PickUp>()) {
            if (pickup->gameObject()->activeInHierarchy()) {
                ++dropped;
                EXPECT_EQ(pickup->transform()->position(), Vector3(-1, 0, 0)) << "on its left";
                // Hidden pickups are skipped by the count above, so a drop from this case cannot
                // be counted again in the next.
                pickup->gameObject()->SetActive(false);
            }
        }
        EXPECT_EQ(dropped, c.dropped ? 1 : 0);
        runtime.DestroyImmediate(managerObject);
    }
}

TEST_F(SmartFightTest, ASteadyFightAllocatesNothing) {
    ArmWithAShootingGun();
    Fighter(ActionType::Agressive);
    Foe({8, 0, 0});
    smart->AddTarget(Make("Seen", Faction::Police, {6, 0, 6}), false);
    smart->AddTarget(Make("Far", Faction::Police, {16, 0, 6}), true);
    // The first 100 steps stay outside the count, which leaves room for buffers that grow on first
    // use. Targets were put in all three lists beforehand, so the measured steps cover the search
    // through each of them.
    Step(100);
    const std::uint64_t before = AllocationCount();
    Step(100);
    EXPECT_EQ(AllocationCount() - before, 0u);
}

}  // namespace
