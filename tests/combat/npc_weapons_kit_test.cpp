/*
 * Tests the weapons of a smart NPC: how a pooled kit is hung into its hands, which weapon is
 * chosen, how switching depends on ammunition, and which attack state results. Init takes a copy
 * of the kit and moves its two hand holders onto the model; DeInit reverses this and sends the
 * copy back, so a later Init can receive the same objects again. Between the two, only the weapon
 * in hand is active and only its damage events are acted on. The tests fire those events and set
 * attack times by hand, so no real fight is needed.
 */
#include "smart_body_world.h"

#include "combat/melee_weapon.h"
#include "combat/ranged_weapon.h"
#include "hero/attack_state.h"

#include <gtest/gtest.h>

namespace {

using namespace smart_body_test;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::MeleeAttackState;
using Game::Character::CharacterController::RangedAttackState;
using Game::Weapons::MeleeWeapon;
using Game::Weapons::RangedWeapon;
using Game::Weapons::Weapon;
using Game::Weapons::WeaponArchetype;

class NpcWeaponsKit : public SmartBodyWorld {
protected:
    // A gangster armed with `kit`, its weapons taken into use.
    SmartHumanoidWeaponController* Arm(WeaponForSmartHumanoidNPC* kit, Vector3 at = Vector3::zero) {
        // The order matters: the kit must be on the NPC before it turns smart, and the weapon
        // controller exists for the test only once TurnSmart has returned the fighter that owns
        // it.
        npc = MakeNpc("Gangster", at, kit);
        smart = TurnSmart(npc);
        smart->WeaponController->Init(npc);
        return smart->WeaponController.Get();
    }

    template <class T>
    T* Held(SmartHumanoidWeaponController* weapons, const std::string& name) {
        // Searches by object name. The result is null when no weapon has the name, and also when
        // the one that has it is not a T.
        for (const auto& weapon : weapons->Weapons) {
            if (weapon && weapon->gameObject()->name() == name) return dynamic_cast<T*>(weapon.Get());
        }
        return nullptr;
    }

    BaseNPC* npc = nullptr;
    SmartHumanoidController* smart = nullptr;
};

TEST_F(NpcWeaponsKit, HangsIntoBothHandsAndComesBackWholeToItsPool) {
    SmartHumanoidWeaponController* weapons = Arm(MakeKit("GangKit", Json::array({Bat()}), Json::array({Uzi()})));
    // This is the copy in use, not the template that MakeKit returned.
    WeaponForSmartHumanoidNPC* kit = weapons->CurrentInitedWeapons();
    ASSERT_NE(kit, nullptr);
    auto* links = npc->SpecificNpcLinks.Get();
    Transform* right = kit->RightHandWeaponPlaceholder->transform();
    Transform* left = kit->LeftHandWeaponPlaceholder->transform();
    EXPECT_EQ(right->parent(), links->RightHand->transform());
    EXPECT_EQ(left->parent(), links->LeftHand->transform());
    EXPECT_EQ(right->localPosition(), Vector3(0, 0.05f, 0.1f)) << "the grip offset authored under the kit holds";
    ASSERT_EQ(weapons->Weapons.size(), 2u);
    auto* uzi = Held<RangedWeapon>(weapons, "Uzi");
    auto* bat = Held<MeleeWeapon>(weapons, "Bat");
    EXPECT_EQ(weapons->CurrentWeapon(), uzi) << "a gun with ammunition comes first";
    EXPECT_TRUE(uzi->gameObject()->activeSelf());
    EXPECT_FALSE(bat->gameObject()->activeSelf());
    EXPECT_EQ(uzi->WeaponOwner(), npc->StatusNpc.Get());
    EXPECT_EQ(weapons->ControllerOwner(), npc->StatusNpc.Get());

    // The holders sit under the model's hands by now, so DeInit has to bring both back under the
    // kit before the kit is pooled. One left behind would stay on this NPC and be missing from the
    // kit's next use.
    weapons->DeInit();
    EXPECT_TRUE(weapons->Weapons.empty());
    EXPECT_EQ(weapons->CurrentWeapon(), nullptr);
    EXPECT_FALSE(uzi->gameObject()->activeSelf());
    EXPECT_EQ(right->parent(), kit->transform());
    EXPECT_EQ(left->parent(), kit->transform()) << "the left hand's weapons leave the model too";
    EXPECT_TRUE(kit->transform()->IsChildOf(pools->transform()));
}

TEST_F(NpcWeaponsKit, ASingleMeleeWeaponIsTakenAndNeverSwitched) {
    SmartHumanoidWeaponController* weapons = Arm(MakeKit("BatKit", Json::array({Bat()}), Json::array()));
    Weapon* bat = weapons->CurrentWeapon();
    ASSERT_NE(bat, nullptr);
    EXPECT_EQ(weapons->CurrentArchetype(), WeaponArchetype::Melee);
    // The kit has no gun, so the request is refused and the bat stays in hand.
    EXPECT_FALSE(weapons->ActivateWeaponByType(WeaponArchetype::Ranged));
    EXPECT_TRUE(weapons->ActivateWeaponByType(WeaponArchetype::Melee)) << "the held archetype answers at once";
    EXPECT_EQ(weapons->CurrentWeapon(), bat);
    // A melee weapon needs no ammunition, so this check holds for as long as the bat is held.
    EXPECT_TRUE(weapons->CheckCurrentWeaponAmmoExist());
}

TEST_F(NpcWeaponsKit, AnEmptyGunIsPassedOverForTheMeleeWeapon) {
    SmartHumanoidWeaponController* weapons = Arm(MakeKit("DryKit", Json::array({Bat()}), Json::array({Uzi(0)})));
    auto* uzi = Held<RangedWeapon>(weapons, "Uzi");
    EXPECT_EQ(weapons->CurrentWeapon(), Held<Weapon>(weapons, "Bat"));
    EXPECT_FALSE(weapons->ActivateWeaponByType(WeaponArchetype::Ranged));

    // Five rounds in the reserve are enough to make the gun eligible again, although its magazine
    // is still empty.
    uzi->AmmoOutOfCartridgeCount = 5;
    EXPECT_TRUE(weapons->ActivateWeaponByType(WeaponArchetype::Ranged));
    EXPECT_EQ(weapons->CurrentWeapon(), uzi);
    EXPECT_EQ(uzi->AmmoInCartridgeCount(), 5) << "taken into use, it loads what there is";
    // Magazine and reserve are both emptied, as rounds in either would still count as ammunition.
    uzi->SetAmmoInCartridgeCount(0);
    uzi->AmmoOutOfCartridgeCount = 0;
    EXPECT_FALSE(weapons->CheckCurrentWeaponAmmoExist());
}

TEST_F(NpcWeaponsKit, OnlyTheWeaponInHandAnswersToTheController) {
    SmartHumanoidWeaponController* weapons = Arm(MakeKit("GangKit", Json::array({Bat()}), Json::array({Uzi()})));
    auto* victim = GameObject::Create("Victim")->AddComponent<HitEntity>();
    victim->Initialization(true);
    auto* uzi = Held<RangedWeapon>(weapons, "Uzi");
    auto* bat = Held<MeleeWeapon>(weapons, "Bat");
    const float full = victim->Health.Current;

    // Raised by hand in place of a real shot. The gun's hit costs 10 and the bat's below costs 20,
    // which gives the totals full − 10 and full − 30.
    uzi->InflictDamageEvent.Raise(uzi, npc->StatusNpc.Get(), victim, Vector3::zero, Vector3::forward, 0);
    EXPECT_FLOAT_EQ(victim->Health.Current, full - 10) << "a hit of the gun in hand reaches the victim";

    weapons->ChangeWeapon(bat);
    EXPECT_EQ(weapons->CurrentWeapon(), bat);
    EXPECT_FALSE(uzi->gameObject()->activeSelf());
    EXPECT_TRUE(bat->gameObject()->activeSelf());
    // The gun's event can still be raised after it is put away. The controller must have stopped
    // listening at the change, or a stray hit would be dealt twice over or in the wrong weapon's
    // name.
    uzi->InflictDamageEvent.Raise(uzi, npc->StatusNpc.Get(), victim, Vector3::zero, Vector3::forward, 0);
    EXPECT_FLOAT_EQ(victim->Health.Current, full - 10) << "a weapon put away is no longer heard";
    bat->InflictDamageEvent.Raise(bat, npc->StatusNpc.Get(), victim, Vector3::zero, Vector3::forward, 0);
    EXPECT_FLOAT_EQ(victim->Health.Current, full - 30);
    weapons->ChangeWeapon(bat);
    EXPECT_TRUE(bat->gameObject()->activeSelf()) << "changing to the weapon in hand changes nothing";

    // Hiding switches off the object of the weapon in hand, and ShowWeapon brings the same bat
    // back without a new choice.
    weapons->HideWeapon();
    EXPECT_FALSE(bat->gameObject()->activeSelf());
    weapons->ShowWeapon();
    EXPECT_TRUE(bat->gameObject()->activeSelf());
}

TEST_F(NpcWeaponsKit, AKitTakenAgainHasItsReserveRefilled) {
    WeaponForSmartHumanoidNPC* kitTemplate = MakeKit("GangKit", Json::array({Bat()}), Json::array({Uzi(60)}));
    SmartHumanoidWeaponController* weapons = Arm(kitTemplate);
    WeaponForSmartHumanoidNPC* kit = weapons->CurrentInitedWeapons();
    auto* uzi = Held<RangedWeapon>(weapons, "Uzi");
    // AmmoCount() covers magazine and reserve together: 30 of the 60 are loaded, 30 remain.
    EXPECT_EQ(uzi->AmmoCount(), 60);
    EXPECT_EQ(uzi->AmmoInCartridgeCount(), 30) << "loaded from the reserve";
    // Leaves 10 + 5 = 15 rounds, so a kit that was pooled without a refill would show 15 and not
    // 60.
    uzi->SetAmmoInCartridgeCount(10);
    uzi->AmmoOutOfCartridgeCount = 5;
    weapons->DeInit();

    weapons->Init(npc);
    ASSERT_EQ(weapons->CurrentInitedWeapons(), kit) << "the pool hands the same copy back";
    EXPECT_EQ(weapons->CurrentWeapon(), uzi);
    EXPECT_EQ(uzi->AmmoCount(), 60) << "the kit's first reserve again, not the 15 left";
}

TEST_F(NpcWeaponsKit, TheAttackStateFollowsTheWeaponInHand) {
    SmartHumanoidWeaponController* weapons = Arm(MakeKit("GangKit", Json::array({Bat()}), Json::array({Uzi()})));
    auto* uzi = Held<RangedWeapon>(weapons, "Uzi");
    auto* bat = Held<MeleeWeapon>(weapons, "Bat");
    Step();
    // Puts the last shot a second back, so the gun is ready to fire and only the wish to attack,
    // the argument below, decides the state.
    uzi->lastAttackTime = Time::time() - 1;

    auto state = weapons->UpdateAttackState(false);
    EXPECT_EQ(state.RangedWeaponType, Game::Weapons::RangedWeaponType::SemiRiffle) << "the gun's kind even at rest";
    EXPECT_EQ(state.RangedAttackState, RangedAttackState::None);
    EXPECT_EQ(state.MeleeAttackState, MeleeAttackState::None);
    EXPECT_FALSE(state.Aim);
    EXPECT_FALSE(state.CanAttack);

    state = weapons->UpdateAttackState(true);
    EXPECT_TRUE(state.Aim);
    EXPECT_EQ(state.RangedAttackState, RangedAttackState::Shoot);
    EXPECT_TRUE(state.CanAttack);
    // A shot at this very moment makes the gun wait. The NPC still wants to attack, but the state
    // falls from Shoot to Idle.
    uzi->lastAttackTime = Time::time();
    state = weapons->UpdateAttackState(true);
    EXPECT_EQ(state.RangedAttackState, RangedAttackState::Idle) << "between shots";
    EXPECT_FALSE(state.CanAttack);

    weapons->ChangeWeapon(bat);
    // Two seconds back, so the bat's cool-down is over and the first blow can be offered.
    bat->lastAttackTime = Time::time() - 2;
    state = weapons->UpdateAttackState(true);
    EXPECT_EQ(state.RangedWeaponType, Game::Weapons::RangedWeaponType::None);
    EXPECT_EQ(state.MeleeWeaponType, Game::Weapons::MeleeWeaponType::DoubleHand);
    EXPECT_EQ(state.MeleeAttackState, MeleeAttackState::DoubleArmHit1);
    EXPECT_FALSE(state.Aim);
    EXPECT_TRUE(state.CanAttack);

    // UpdateAttackState only proposes a blow; this call carries it out and starts the cool-down
    // that the next update has to respect.
    weapons->MeleeWeaponAttack(static_cast<int>(MeleeAttackState::DoubleArmHit1));
    EXPECT_TRUE(bat->IsOnCooldown()) << "the blow is noted";
    state = weapons->UpdateAttackState(true);
    EXPECT_EQ(state.MeleeAttackState, MeleeAttackState::Idle) << "on cool-down, however much it wants to hit";
    EXPECT_FALSE(state.CanAttack);
}

}  // namespace
