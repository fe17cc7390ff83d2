/*
 * Checks how a character turns a weapon's own state into an attack state, records an attack
 * request and carries it out, and how the hero's input drives the same path. Scripted weapons
 * replace the real decisions, so a test sets what the weapon reports and counts what reaches it.
 * One fixture works on a bare human and calls its methods directly; the other puts the gun on the
 * hero's template and goes through held input and stepped frames. Both share a weapon controller
 * whose slot order matters, since weapons are chosen by index.
 */
#include "combat/ammo_manager.h"
#include "combat/joint_ammo_container.h"
#include "combat/melee_weapon.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "armed_fixture.h"
#include "hero/shootin_ik_handler.h"
#include "hero/target_manager.h"
#include "hero/weapon_choice.h"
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

// The override replaces the base class's pick, so the move reported for an attack is the one the
// test put in next.
class ScriptedBlade : public MeleeWeapon {
public:
    MeleeAttackState next = MeleeAttackState::StabRight1;
    MeleeAttackState GetMeleeAttackState() override { return next; }
};

}  // namespace

// The macro stands at file scope, so the unnamed namespace is closed before it and opened again
// after it. The second argument repeats the base class from the declaration.
ENGINE_TYPE(ScriptedGun, Game::Weapons::RangedWeapon)
ENGINE_TYPE(ScriptedBlade, Game::Weapons::MeleeWeapon)

namespace {

// A human holding one weapon at a time through its controller.
class ArmedHuman : public HeroWorld {
protected:
    // Fills two slots but chooses neither, so a test starts with no weapon in hand until it calls
    // Take. Body and controller are linked in both directions: the body asks its controller for
    // the weapon, and the controller knows its owner.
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

    // The controller chooses by index, so the weapon is first looked up among the slots. A weapon
    // that is in no slot changes nothing and fails the check at the end. That ASSERT leaves only
    // this helper; the calling test runs on, marked as failed.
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
    // Only Shoot allows the attack, while the other three states still raise the gun. In the first
    // row the gun could shoot, but with no attack asked its state is not passed on and None is
    // reported.
    const Case cases[] = {
        {false, RangedAttackState::Shoot, RangedAttackState::None, false, false},
        {true, RangedAttackState::Shoot, RangedAttackState::Shoot, true, true},
        {true, RangedAttackState::Recharge, RangedAttackState::Recharge, true, false},
        {true, RangedAttackState::ShootInFriendly, RangedAttackState::ShootInFriendly, true, false},
        {true, RangedAttackState::Idle, RangedAttackState::Idle, true, false},
    };
    for (const Case& c : cases) {
        // Gives each row its own number: the first two rows share the gun state Shoot and differ
        // by the 10 added for an attack.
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

    // Each result is held by reference and fully checked before the next UpdateAttackState call,
    // so the checks hold even if the body reuses one object for its answers.
    const AttackState& idle = body->UpdateAttackState(false);
    EXPECT_EQ(idle.MeleeAttackState, MeleeAttackState::None);
    EXPECT_EQ(idle.MeleeWeaponType, MeleeWeaponType::Hand) << "the kind is read only for an attack";
    EXPECT_EQ(idle.RangedWeaponType, RangedWeaponType::None);

    // With a delay of 1 second, a last attack 5 seconds ago leaves the blade ready to strike.
    blade->lastAttackTime = Time::time() - 5;
    const AttackState& strike = body->UpdateAttackState(true);
    EXPECT_EQ(strike.MeleeWeaponType, MeleeWeaponType::Knife);
    EXPECT_EQ(strike.MeleeAttackState, MeleeAttackState::StabRight1);
    EXPECT_TRUE(strike.Aim);
    EXPECT_TRUE(strike.CanAttack);
    EXPECT_EQ(strike.RangedAttackState, RangedAttackState::None);

    // Both values count as having no move: they are reported unchanged, and neither raises the
    // weapon nor allows the attack.
    for (const MeleeAttackState none : {MeleeAttackState::None, MeleeAttackState::Idle}) {
        blade->next = none;
        const AttackState& nothing = body->UpdateAttackState(true);
        EXPECT_EQ(nothing.MeleeAttackState, none);
        EXPECT_FALSE(nothing.Aim);
        EXPECT_FALSE(nothing.CanAttack);
    }

    // The blade has a move again, but its last attack is now, so the delay of 1 second has not
    // passed. Idle is reported in place of StabRight1. Aim stays true here, which tells a cooling
    // weapon from one whose own pick was Idle.
    blade->next = MeleeAttackState::StabRight1;
    blade->lastAttackTime = Time::time();
    const AttackState& cooling = body->UpdateAttackState(true);
    EXPECT_EQ(cooling.MeleeAttackState, MeleeAttackState::Idle);
    EXPECT_TRUE(cooling.Aim);
    EXPECT_FALSE(cooling.CanAttack);
}

// The fixture's weapons sit in their slots but none was chosen, so the controller has no current
// weapon. The last two calls carry no expectation; the test only needs them to return.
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

// An attack takes two steps: the body's Attack stores a request in the controller, and
// AttackWithWeapon later fires it. Carrying it out does not use the request up, so a second call
// fires again.
TEST_F(ArmedHuman, AnAttackIsRecordedAndCarriedOutWhenTheAnimationAsks) {
    Take(gun);
    body->Attack();
    EXPECT_EQ(gun->shots, 0) << "only recorded";
    controller->AttackWithWeapon();
    controller->AttackWithWeapon();
    EXPECT_EQ(gun->shots, 2) << "the request stays until the next one";

    using Game::Weapons::AttackMethod;
    // Each overload replaces the stored request and marks it with its own method, which tells the
    // reader whether the victim or the direction is meant.
    HitEntity* victim = Make<HitEntity>("Victim", Faction::Police);
    body->Attack(victim);
    EXPECT_EQ(controller->AttackRequest().AttackMethod, AttackMethod::AttackEntity);
    EXPECT_EQ(controller->AttackRequest().Victim.Get(), victim);
    body->Attack(Vector3{0, 0, 1});
    EXPECT_EQ(controller->AttackRequest().AttackMethod, AttackMethod::AttackByDirection);
    EXPECT_EQ(controller->AttackRequest().Direction, Vector3(0, 0, 1));
}

// The hero is given the body's controller, where the blade also has a slot. Being in the set is
// not enough: only the current weapon counts, and null is answered with false.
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
        // A template without a controller gets one here, so the tests need not care which kind was
        // loaded.
        if (!controller) controller = hero->AddComponent<WeaponController>();
        // The scripted gun alone in the set, whatever the template carries.
        controller->WeaponSet.Slots.clear();
        gun = AddWeaponSlot<ScriptedGun>(controller, hero->transform(), "Gun");
        controller->Owner = player;
        player->weaponController = controller;
        // The set was emptied above, so the gun has index 0. Tests that add a blade later find it
        // at index 1.
        controller->ChooseSlot(0);
    }

    static void Fire(bool held) { HoldInput(InputType::Fire, held); }

    Player* player = nullptr;
    WeaponController* controller = nullptr;
    ScriptedGun* gun = nullptr;
};

// The order of the phases matters. A request stays in the controller until the next one replaces
// it, so both checks for None must come before the phase that really records an attack.
TEST_F(HeroWithGun, TheHeroAsksForAShotOnlyWhileFiringAndTheGunCanShoot) {
    using Game::Weapons::AttackMethod;
    Step(40);
    gun->state = RangedAttackState::Shoot;
    Fire(false);
    Step(2);
    EXPECT_EQ(controller->AttackRequest().AttackMethod, AttackMethod::None) << "nothing was asked";

    // A recharging gun is still raised, so Aim shows that the input arrived and that only the
    // gun's state held the request back.
    gun->state = RangedAttackState::Recharge;
    Fire(true);
    Step(2);
    EXPECT_TRUE(player->attackState.Aim);
    EXPECT_EQ(controller->AttackRequest().AttackMethod, AttackMethod::None) << "reloading";

    gun->state = RangedAttackState::Shoot;
    Fire(true);
    Step(2);
    EXPECT_TRUE(player->attackState.CanAttack);
    EXPECT_EQ(controller->AttackRequest().AttackMethod, AttackMethod::Attack);
}

}  // namespace

namespace {

TEST_F(HeroWithGun, WhileAimingTheLeftHandHoldsTheGun) {
    Animator* animator = player->GetComponent<AnimationController>()->MainAnimator.Get();
    ASSERT_NE(animator, nullptr);
    // The handler goes on the animator's object, which need not be the hero's own.
    auto* hands = animator->gameObject()->AddComponent<ShootinIKHandler>();
    hands->DoIKAnimation = true;
    // Half weight differs from the full weight expected for the hand, so a mix-up of the two would
    // show.
    hands->ikWeightElbow = 0.5f;
    // The grip hangs from the gun and the elbow hint from the hero, so both move with their
    // parents. Their offsets are local, while the checks below compare world positions.
    hands->leftIKHandTarget = GameObject::Create("Grip", gun->transform())->transform();
    hands->leftIKHandTarget->SetLocalPosition({0, 0.1f, 0.3f});
    hands->leftIKHandHint = GameObject::Create("Elbow", player->transform())->transform();
    hands->leftIKHandHint->SetLocalPosition({-0.3f, 1, 0});
    Step(40);
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0) << "not aiming";

    gun->state = RangedAttackState::Shoot;
    // Firing is what makes the hero aim here; the handler's weights are read once the animation
    // controller reports aiming.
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

namespace {

// Slots: 0 fists, 1 empty, 2 the gun, 3 empty, 4 the blade.
class WeaponChoiceTest : public ArmedHuman {
protected:
    // The base fixture has already filled two slots, so the set is cleared and rebuilt. The
    // members gun and blade are pointed at the new weapons, and the fists are put in hand as the
    // starting point for the tests.
    WeaponChoiceTest() {
        controller->WeaponSet.Slots.clear();
        fists = AddWeaponSlot<ScriptedBlade>(controller, body->transform(), "Fists");
        controller->WeaponSet.Slots[0].WeaponSlotType = WeaponSlotTypes::None;
        // A slot added without a weapon is an empty one, which the wheel has to pass over.
        controller->WeaponSet.Slots.emplace_back();
        gun = AddWeaponSlot<ScriptedGun>(controller, body->transform(), "Gun");
        controller->WeaponSet.Slots.emplace_back();
        blade = AddWeaponSlot<ScriptedBlade>(controller, body->transform(), "Blade");
        controller->ActivateFists();
    }

    ScriptedBlade* fists = nullptr;
};

TEST_F(WeaponChoiceTest, TheWheelStepsOverEmptySlotsAndWrapsRound) {
    using Game::Character::CharacterController::WeaponChoice::Choose;
    // Each turn starts where the last one ended. From slot 0, a step of 1 passes the empty slot 1
    // and lands on 2, the next passes 3 and lands on 4, and the third wraps to 0. The negative
    // steps go the same way back, starting with the wrap from 0 to 4.
    const struct {
        int step;
        const Game::Weapons::Weapon* expected;
    } turns[] = {{1, gun}, {1, blade}, {1, fists}, {-1, blade}, {-1, gun}, {-1, fists}};
    for (const auto& turn : turns) {
        // A number of -1 means that no slot was asked for, so the wheel decides.
        Choose(*controller, -1, turn.step);
        EXPECT_EQ(controller->CurrentWeapon(), turn.expected);
    }
}

TEST_F(WeaponChoiceTest, ANumberChoosesItsSlotAndOneBeyondTheSetChangesNothing) {
    using Game::Character::CharacterController::WeaponChoice::Choose;
    // From the fists, the wheel alone would have reached the gun in slot 2, so the blade shows
    // that the number was followed.
    Choose(*controller, 4, 1);
    EXPECT_EQ(controller->CurrentWeapon(), blade) << "the number wins over the wheel";
    // The set has five slots, 0 to 4, so 5 is the first number beyond it.
    Choose(*controller, 5, 0);
    EXPECT_EQ(controller->CurrentWeapon(), blade);
    Choose(*controller, 1, 0);
    EXPECT_EQ(controller->CurrentWeapon(), fists) << "an empty slot leaves the fists in hand";
}

// NextSlot answers -1 when no other slot holds a weapon. Two slots remain at first, the fists and
// an empty one, so the search comes back to its start in both directions; a set without slots
// gives the same answer.
TEST_F(WeaponChoiceTest, WithNoOtherWeaponTheWheelKeepsTheOneInHand) {
    using Game::Character::CharacterController::WeaponChoice::NextSlot;
    controller->WeaponSet.Slots.resize(2);
    EXPECT_EQ(NextSlot(*controller, 1), -1);
    EXPECT_EQ(NextSlot(*controller, -1), -1);
    controller->WeaponSet.Slots.clear();
    EXPECT_EQ(NextSlot(*controller, 1), -1);
}

TEST_F(HeroWithGun, TheHeroTakesTheWeaponOfTheChosenSlot) {
    auto* blade = AddWeaponSlot<ScriptedBlade>(controller, player->transform(), "Blade");
    Step();
    // The slot index travels as a float; 1 is the blade that was just added behind the gun.
    HoldInput(InputType::ChooseWeapon, 1.0f);
    Step();
    EXPECT_EQ(controller->CurrentWeapon(), blade);
    HoldInput(InputType::SwitchWeapon, 1.0f);
    Step();
    EXPECT_EQ(controller->CurrentWeapon(), gun) << "the wheel wraps round to the first slot";
    // The wheel input is not released. With two slots, another step on each of these three frames
    // would end on the blade, so the gun in hand shows that the notch was used once.
    Step(3);
    EXPECT_EQ(controller->CurrentWeapon(), gun) << "one notch, one step, however long the record stays";
}

}  // namespace

namespace {

TEST_F(HeroWithGun, TheAimButtonRaisesOnlyARangedWeapon) {
    Step(40);
    HoldInput(InputType::Aim, true);
    Step(2);
    EXPECT_EQ(player->moveState(), Player::MoveState::Aim);
    EXPECT_TRUE(player->attackState.Aim);

    // The aim button stays held through the change of weapon, so the blade alone is the reason the
    // hero lowers its aim.
    auto* blade = AddWeaponSlot<ScriptedBlade>(controller, player->transform(), "Blade");
    controller->ChooseSlot(1);
    ASSERT_EQ(controller->CurrentWeapon(), blade);
    Step(2);
    EXPECT_EQ(player->moveState(), Player::MoveState::Default);
    EXPECT_FALSE(player->attackState.Aim);
}

// To hold fire means here not to shoot: both crosshair flags are set while the fire input is off
// and a target exists, and cleared once the hero fires.
TEST_F(HeroWithGun, WithAutoAimTheCrosshairMarksTheTargetOnlyWhileTheHeroHoldsFire) {
    auto* aiming = GameObject::Create("TargetManager")->AddComponent<TargetManager>();
    Step(40);
    aiming->UseAutoAim = true;
    aiming->AutoAimTarget = GameObject::Create("Target")->transform();
    Fire(false);
    Step();
    EXPECT_TRUE(aiming->MoveCrosshair);
    EXPECT_TRUE(aiming->ColorCrosshair);
    gun->state = RangedAttackState::Shoot;
    Fire(true);
    Step();
    EXPECT_FALSE(aiming->MoveCrosshair);
    EXPECT_FALSE(aiming->ColorCrosshair);
    // Fire is released again so that the missing target is the only thing left to keep the
    // crosshair still.
    Fire(false);
    aiming->AutoAimTarget = nullptr;
    Step();
    EXPECT_FALSE(aiming->MoveCrosshair) << "nothing to mark";
}

}  // namespace

namespace {

TEST_F(HeroWithGun, AnAmmunitionHelpAddsAPackOfTheHeldGunsKindOnly) {
    GameObject* stock = GameObject::Create("AmmoManager");
    auto* ammo = stock->AddComponent<Game::Weapons::AmmoManager>();
    auto* reserve = GameObject::Create("mm9", stock->transform())->AddComponent<Game::Weapons::JointAmmoContainer>();
    reserve->AmmoType = Game::Weapons::AmmoTypes::mm9;
    gun->AmmoType = Game::Weapons::AmmoTypes::mm9;
    // Makes sure the container counted below is the one the manager hands out for this ammunition
    // type.
    ASSERT_EQ(ammo->GetContainer(Game::Weapons::AmmoTypes::mm9), reserve);
    const int before = reserve->AmmoCount();
    player->AddAmmoForCurrentWeapon();
    EXPECT_EQ(reserve->AmmoCount(), before + reserve->PerStackAmount());

    // With the blade in hand the second call must add nothing, so the count stays one pack above
    // the start.
    AddWeaponSlot<ScriptedBlade>(controller, player->transform(), "Blade");
    controller->ChooseSlot(1);
    player->AddAmmoForCurrentWeapon();
    EXPECT_EQ(reserve->AmmoCount(), before + reserve->PerStackAmount()) << "a blade takes no ammunition";
}

TEST_F(HeroWithGun, GettingUpFillsAnEmptyCartridgeAtOnce) {
    // With ammunition not finite, the refill needs no reserve, and this test sets up no ammunition
    // manager. No frame is stepped either: the cartridge goes from 0 to its capacity of 7 within
    // the call, while one holding 3 is left alone.
    gun->IsFiniteAmmo = false;
    gun->AmmoCartridgeCapacity = 7;
    gun->SetAmmoInCartridgeCount(0);
    player->CheckReloadOnWakeUp();
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 7);
    gun->SetAmmoInCartridgeCount(3);
    player->CheckReloadOnWakeUp();
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 3) << "a cartridge with rounds left waits for its reload";
}

}  // namespace
