#include "combat/melee_weapon.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "armed_fixture.h"
#include "hero/shootin_ik_handler.h"
#include "hero_fixture.h"

#include <gtest/gtest.h>

using namespace hero_test;
using Game::Character::CharacterController::ShootinIKHandler;
using Game::Weapons::MeleeWeapon;
using Game::Weapons::MeleeWeaponType;
using Game::Weapons::RangedWeapon;
using Game::Weapons::RangedWeaponType;
using Game::Weapons::WeaponController;
using Game::Weapons::WeaponSlot;
using Game::Weapons::WeaponSlotTypes;

namespace {

// A gun whose state and attacks the test sets and counts.
class ScriptedGun : public RangedWeapon {
public:
    RangedAttackState state = RangedAttackState::Idle;
    int shots = 0;
    RangedAttackState GetRangedAttackState() override { return state; }
    void Attack(HitEntity*) override { ++shots; }
};

class ScriptedBlade : public MeleeWeapon {
public:
    MeleeAttackState next = MeleeAttackState::StabRight1;
    MeleeAttackState GetMeleeAttackState() override { return next; }
};

}  // namespace

ENGINE_TYPE(ScriptedGun, Game::Weapons::RangedWeapon)
ENGINE_TYPE(ScriptedBlade, Game::Weapons::MeleeWeapon)

namespace {

// A human holding one weapon at a time through its controller.
class ArmedHuman : public HeroWorld {
protected:
    ArmedHuman() {
        body = Make<Human>("Body", Faction::Gang);
        controller = body->gameObject()->AddComponent<WeaponController>();
        gun = Hold<ScriptedGun>("Gun");
        blade = Hold<ScriptedBlade>("Blade");
        controller->Owner = body;
        body->weaponController = controller;
    }

    template <class W>
    W* Hold(const char* name) {
        return AddWeaponSlot<W>(controller, body->transform(), name);
    }

    void Take(const Game::Weapons::Weapon* weapon) {
        for (int i = 0; i < static_cast<int>(controller->WeaponSet.Slots.size()); ++i) {
            if (controller->WeaponSet.Slots[static_cast<std::size_t>(i)].WeaponInstance.Get() == weapon) controller->ChooseSlot(i);
        }
        ASSERT_EQ(controller->CurrentWeapon(), weapon);
    }

    Human* body = nullptr;
    WeaponController* controller = nullptr;
    ScriptedGun* gun = nullptr;
    ScriptedBlade* blade = nullptr;
};

TEST_F(ArmedHuman, AGunAimsWhenAskedAndMayFireOnlyInItsShootState) {
    gun->RangedWeaponType = RangedWeaponType::Shotgun;
    Take(gun);
    struct Case {
        bool attack;
        RangedAttackState gunState;
        RangedAttackState state;
        bool aim;
        bool canAttack;
    };
    const Case cases[] = {
        {false, RangedAttackState::Shoot, RangedAttackState::None, false, false},
        {true, RangedAttackState::Shoot, RangedAttackState::Shoot, true, true},
        {true, RangedAttackState::Recharge, RangedAttackState::Recharge, true, false},
        {true, RangedAttackState::ShootInFriendly, RangedAttackState::ShootInFriendly, true, false},
        {true, RangedAttackState::Idle, RangedAttackState::Idle, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gunState) + 10 * c.attack);
        gun->state = c.gunState;
        const AttackState& state = body->UpdateAttackState(c.attack);
        EXPECT_EQ(state.RangedWeaponType, RangedWeaponType::Shotgun) << "known even without an attack";
        EXPECT_EQ(state.RangedAttackState, c.state);
        EXPECT_EQ(state.MeleeAttackState, MeleeAttackState::None);
        EXPECT_EQ(state.MeleeWeaponType, MeleeWeaponType::Hand);
        EXPECT_EQ(state.Aim, c.aim);
        EXPECT_EQ(state.CanAttack, c.canAttack);
    }
}

TEST_F(ArmedHuman, AMeleeWeaponStrikesWithItsPickedMoveUnlessCoolingDownOrWithoutMoves) {
    blade->MeleeType = MeleeWeaponType::Knife;
    blade->AttackDelay = 1;
    Take(blade);
    Step();

    const AttackState& idle = body->UpdateAttackState(false);
    EXPECT_EQ(idle.MeleeAttackState, MeleeAttackState::None);
    EXPECT_EQ(idle.MeleeWeaponType, MeleeWeaponType::Hand) << "the kind is read only for an attack";
    EXPECT_EQ(idle.RangedWeaponType, RangedWeaponType::None);

    blade->lastAttackTime = Time::time() - 5;
    const AttackState& strike = body->UpdateAttackState(true);
    EXPECT_EQ(strike.MeleeWeaponType, MeleeWeaponType::Knife);
    EXPECT_EQ(strike.MeleeAttackState, MeleeAttackState::StabRight1);
    EXPECT_TRUE(strike.Aim);
    EXPECT_TRUE(strike.CanAttack);
    EXPECT_EQ(strike.RangedAttackState, RangedAttackState::None);

    for (const MeleeAttackState none : {MeleeAttackState::None, MeleeAttackState::Idle}) {
        blade->next = none;
        const AttackState& nothing = body->UpdateAttackState(true);
        EXPECT_EQ(nothing.MeleeAttackState, none);
        EXPECT_FALSE(nothing.Aim);
        EXPECT_FALSE(nothing.CanAttack);
    }

    blade->next = MeleeAttackState::StabRight1;
    blade->lastAttackTime = Time::time();
    const AttackState& cooling = body->UpdateAttackState(true);
    EXPECT_EQ(cooling.MeleeAttackState, MeleeAttackState::Idle);
    EXPECT_TRUE(cooling.Aim);
    EXPECT_FALSE(cooling.CanAttack);
}

TEST_F(ArmedHuman, WithoutAWeaponNothingIsAsked) {
    for (const bool attack : {false, true}) {
        const AttackState& state = body->UpdateAttackState(attack);
        EXPECT_EQ(state.MeleeAttackState, MeleeAttackState::None);
        EXPECT_EQ(state.RangedAttackState, RangedAttackState::None);
        EXPECT_EQ(state.RangedWeaponType, RangedWeaponType::None);
        EXPECT_FALSE(state.Aim);
        EXPECT_FALSE(state.CanAttack);
    }
    body->Attack();  // no weapon: nothing recorded, nothing to carry out
    controller->AttackWithWeapon();
}

TEST_F(ArmedHuman, AnAttackIsRecordedAndCarriedOutWhenTheAnimationAsks) {
    Take(gun);
    body->Attack();
    EXPECT_EQ(gun->shots, 0) << "only recorded";
    controller->AttackWithWeapon();
    controller->AttackWithWeapon();
    EXPECT_EQ(gun->shots, 2) << "the request stays until the next one";
}

TEST_F(ArmedHuman, OnlyTheWeaponInHandIsTheHerosWeapon) {
    Player* hero = GameObject::Create("Hero")->AddComponent<Player>();
    hero->weaponController = controller;
    Take(gun);
    EXPECT_TRUE(hero->CheckIsPlayerWeapon(gun));
    EXPECT_FALSE(hero->CheckIsPlayerWeapon(blade));
    EXPECT_FALSE(hero->CheckIsPlayerWeapon(nullptr));
}

}  // namespace

namespace {

// The hero's template on a street, with a gun in its hand.
class HeroWithGun : public engine::testing::EngineTest {
protected:
    HeroWithGun() {
        GameObject* hero = HeroOnStreet(runtime);
        player = hero->GetComponent<Player>();
        controller = hero->GetComponent<WeaponController>();
        if (!controller) controller = hero->AddComponent<WeaponController>();
        gun = AddWeaponSlot<ScriptedGun>(controller, hero->transform(), "Gun");
        controller->Owner = player;
        player->weaponController = controller;
        controller->ChooseSlot(0);
    }

    static void Fire(bool held) { HoldInput(InputType::Fire, held); }

    Player* player = nullptr;
    WeaponController* controller = nullptr;
    ScriptedGun* gun = nullptr;
};

TEST_F(HeroWithGun, TheHeroAsksForAShotOnlyWhileFiringAndTheGunCanShoot) {
    Step(40);
    gun->state = RangedAttackState::Shoot;
    Fire(false);
    Step(2);
    controller->AttackWithWeapon();
    EXPECT_EQ(gun->shots, 0) << "nothing was asked";

    gun->state = RangedAttackState::Recharge;
    Fire(true);
    Step(2);
    EXPECT_TRUE(player->attackState.Aim);
    controller->AttackWithWeapon();
    EXPECT_EQ(gun->shots, 0) << "reloading";

    gun->state = RangedAttackState::Shoot;
    Fire(true);
    Step(2);
    EXPECT_TRUE(player->attackState.CanAttack);
    controller->AttackWithWeapon();
    EXPECT_EQ(gun->shots, 1);
}

}  // namespace

namespace {

TEST_F(HeroWithGun, WhileAimingTheLeftHandHoldsTheGun) {
    Animator* animator = player->GetComponent<AnimationController>()->MainAnimator.Get();
    ASSERT_NE(animator, nullptr);
    auto* hands = animator->gameObject()->AddComponent<ShootinIKHandler>();
    hands->DoIKAnimation = true;
    hands->ikWeightElbow = 0.5f;
    hands->leftIKHandTarget = GameObject::Create("Grip", gun->transform())->transform();
    hands->leftIKHandTarget->SetLocalPosition({0, 0.1f, 0.3f});
    hands->leftIKHandHint = GameObject::Create("Elbow", player->transform())->transform();
    hands->leftIKHandHint->SetLocalPosition({-0.3f, 1, 0});
    Step(40);
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0) << "not aiming";

    gun->state = RangedAttackState::Shoot;
    Fire(true);
    Step(5);
    ASSERT_TRUE(player->GetComponent<AnimationController>()->IsAming());
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1);
    EXPECT_NEAR(Vector3::Distance(animator->GetIKPosition(AvatarIKGoal::LeftHand), hands->leftIKHandTarget->position()), 0, 1e-4f);
    EXPECT_FLOAT_EQ(animator->GetIKHintPositionWeight(AvatarIKHint::LeftElbow), 0.5f);
    EXPECT_NEAR(Vector3::Distance(animator->GetIKHintPosition(AvatarIKHint::LeftElbow), hands->leftIKHandHint->position()), 0, 1e-4f);
    EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::LeftHand), 0) << "the rotation weight is not set here";
}

}  // namespace
