/*
 * Tests the way from a weapon's attack state through the animator to the shot or blow. Arm has to
 * come first in a test: it builds the gangster, its kit and the foe, and counts each
 * PerformAttackEvent of the current weapon in `attacks`. Drive, mostly through Fight, then updates
 * the attack state, attacks when allowed, moves the body and runs a frame. The animator's
 * NPCShootingAssistant must refer to the weapon controller its NPC has now, so some tests swap the
 * controller or return the NPC to its pool.
 */
#include "smart_body_world.h"

#include "combat/melee_weapon.h"
#include "combat/npc_shooting_assistant.h"
#include "combat/ranged_weapon.h"
#include "hero/shooting_assistant.h"
#include "platform/allocations.h"

#include <gtest/gtest.h>

namespace {

using namespace smart_body_test;
using Game::Enemy::NPCShootingAssistant;
using Game::Weapons::MeleeWeapon;
using Game::Weapons::RangedWeapon;
using Game::Weapons::Weapon;

// A gangster with a kit, on the ground, a foe standing 10 m in front of it.
class SmartBodyShooting : public SmartBodyWorld {
protected:
    // `pooled`: the gangster is a copy taken from its pool.
    void Arm(const Json& right, const Json& left, bool pooled = false) {
        MakeGround();
        npc = MakeNpc("Gangster", Vector3::zero, MakeKit("Kit", right, left));
        if (pooled) {
            // The original is switched off and serves as the pattern for the pool; from here on
            // `npc` means the copy.
            npc->gameObject()->SetActive(false);
            npc = pools->GetFromPool(npc->gameObject())->GetComponent<BaseNPC>();
        }
        smart = TurnSmart(npc);
        smart->AnimationController->Init(npc);
        smart->WeaponController->Init(npc);
        foe = GameObject::Create("Foe")->AddComponent<HitEntity>();
        foe->transform()->SetPosition({0, 0, 10});
        foe->Faction = Faction::Player;
        foe->Initialization(true);
        weapon = smart->WeaponController->CurrentWeapon();
        ASSERT_NE(weapon, nullptr);
        // The subscription belongs to this one weapon, so a test that gets a new controller copy
        // has to subscribe again.
        weapon->PerformAttackEvent.Subscribe([this](Weapon*) { ++attacks; });
        Step();
        // Ten seconds back is longer than the delays of the weapons used here, 0.25 and 1 s.
        weapon->lastAttackTime = Time::time() - 10;  // ready at once
    }

    // Drives the body as the smart controller would, attacking the foe, for `seconds`.
    void Fight(float seconds, double dt) {
        const float start = Time::time();
        while (Time::time() - start < seconds) Drive(smart, true, foe, Vector3::zero, {0, 1.4f, 10}, dt);
    }

    BaseNPC* npc = nullptr;
    SmartHumanoidController* smart = nullptr;
    HitEntity* foe = nullptr;
    Weapon* weapon = nullptr;
    int attacks = 0;
};

class SmartBodyShootingAtRate : public SmartBodyShooting, public ::testing::WithParamInterface<double> {};

TEST_P(SmartBodyShootingAtRate, AGunOfAQuarterSecondPlaysAtFourAndFiresOncePerLoop) {
    const double dt = GetParam();
    {
        // A pistol's state carries the animator's first shooting assistant.
        Arm(Json::array(), Json::array({Uzi(1000, 0)}));
        auto* uzi = static_cast<RangedWeapon*>(weapon);
        // With a cartridge of 1000 and as many in reserve, no reload falls into the measured
        // loops.
        uzi->AmmoCartridgeCapacity = 1000;
        uzi->RechargeFinish();
        Fight(0.2f, dt);
        Animator* animator = npc->NPCAnimator.Get();
        ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("ShootPistol"));
        // One loop has to last the weapon's delay of 0.25 s, so a speed of 1 / 0.25 = 4 is
        // expected.
        EXPECT_FLOAT_EQ(animator->GetFloat(Game::Character::ShootingAssistant::ShootSpeedName), 4);
        auto* assistant = animator->GetBehaviour<NPCShootingAssistant>();
        ASSERT_NE(assistant, nullptr);
        EXPECT_EQ(assistant->WeaponController(), smart->WeaponController.Get());
        const int before = attacks;
        // The whole part of normalizedTime counts finished loops, so the difference of two
        // readings is the number played: 3 s at four a second make 12.
        const float loops = animator->GetCurrentAnimatorStateInfo(1).normalizedTime;
        Fight(3, dt);
        const float played = animator->GetCurrentAnimatorStateInfo(1).normalizedTime - loops;
        EXPECT_NEAR(played, 12, 0.2f) << "four loops a second";
        // The measured span may begin and end in the middle of a loop, so the count of shots can
        // be one off.
        EXPECT_NEAR(attacks - before, played, 1.01f) << "a shot per loop";
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SmartBodyShootingAtRate, ::testing::Values(1.0 / 30, 1.0 / 60, 1.0 / 144));

TEST_F(SmartBodyShooting, NothingIsFiredWhileTheGameIsPaused) {
    Arm(Json::array(), Json::array({Uzi()}));
    Fight(0.2f, 0.02);
    const int before = attacks;
    Time::SetTimeScale(0);
    // The frames are counted here instead of calling Fight, which waits for the game clock: at
    // time scale 0 that clock stands still and the loop would not end.
    for (int i = 0; i < 20; ++i) Drive(smart, true, foe, Vector3::zero, {0, 1.4f, 10}, 0.02);
    Time::SetTimeScale(1);
    EXPECT_EQ(attacks, before);
}

TEST_F(SmartBodyShooting, AMeleeStateStrikesOnceAsItStarts) {
    Arm(Json::array({Bat()}), Json::array());
    auto* bat = static_cast<MeleeWeapon*>(weapon);
    bat->lastAttackTime = Time::time() - 2;
    Fight(0.1f, 0.02);
    EXPECT_TRUE(npc->NPCAnimator->GetCurrentAnimatorStateInfo(1).IsName("DoubleArmHit1"));
    EXPECT_EQ(attacks, 1);
    // The blow fell within the first 0.1 s and the bat's delay is 1 s, so at 1.0 s it is still
    // cooling down; half a second later the second blow has fallen.
    Fight(0.9f, 0.02);
    EXPECT_EQ(attacks, 1) << "on cool-down for the bat's second";
    Fight(0.5f, 0.02);
    EXPECT_EQ(attacks, 2);
}

TEST_F(SmartBodyShooting, TheStatesFollowTheControllerTheNpcHasNow) {
    Arm(Json::array(), Json::array({Uzi(60, 0)}));
    Fight(0.2f, 0.02);
    auto* assistant = npc->NPCAnimator->GetBehaviour<NPCShootingAssistant>();
    ASSERT_EQ(assistant->WeaponController(), smart->WeaponController.Get());

    // Calmed down, its controller copy goes to another gangster; turned smart again, it gets a new copy.
    smart->WeaponController->DeInit();
    smart->AnimationController->DeInit();
    npc->ChangeController(BaseNPC::NPCControllerType::Simple);
    Step(2);
    EXPECT_TRUE(npc->NPCAnimator->GetCurrentAnimatorStateInfo(1).IsName("Ready")) << "the fight is over for the body too";
    BaseNPC* other = MakeNpc("Other", {5, 0, 0});
    // The other gangster must turn smart first. Otherwise the pool could give `npc` its old copy
    // back, and a stale reference would go unnoticed.
    SmartHumanoidController* taken = TurnSmart(other);
    ASSERT_EQ(taken, smart) << "the pool hands the copy on";
    SmartHumanoidController* again = TurnSmart(npc);
    ASSERT_NE(again, smart);
    again->AnimationController->Init(npc);
    again->WeaponController->Init(npc);
    smart = again;
    attacks = 0;
    smart->WeaponController->CurrentWeapon()->PerformAttackEvent.Subscribe([this](Weapon*) { ++attacks; });
    Fight(1, 0.02);
    // The assistant was fetched before the swap and is not fetched again: the same object has to
    // point to the new weapon controller.
    EXPECT_EQ(assistant->WeaponController(), again->WeaponController.Get());
    // A delay of 0.25 s allows about four shots in the second; three leave room for the start.
    EXPECT_GE(attacks, 3) << "it shoots with the weapons in its hands now";
}

TEST_F(SmartBodyShooting, ASteadyFightAllocatesNothing) {
    Arm(Json::array({Bat()}), Json::array({Uzi(1000)}));
    const auto fight = [&](float seconds) {
        const float start = Time::time();
        while (Time::time() - start < seconds) Drive(smart, true, foe, {0, 0, 0.5f}, {0, 1.4f, 10}, 1.0 / 60);
    };
    // The first second is a warm-up, so that one-time allocations at the start of the fight are
    // not counted.
    fight(1);
    const int before = attacks;
    const std::uint64_t allocations = AllocationCount();
    fight(1);
    EXPECT_EQ(AllocationCount() - allocations, 0u) << "walking, aiming, shooting";
    // Without this check a fight that had come to a halt would pass as free of allocations.
    EXPECT_GT(attacks, before);
}

TEST_F(SmartBodyShooting, AnNpcBackInItsPoolIsForgotten) {
    Arm(Json::array(), Json::array({Uzi(60, 0)}), true);
    Fight(0.2f, 0.02);
    auto* assistant = npc->NPCAnimator->GetBehaviour<NPCShootingAssistant>();
    // The link is checked before the return, so that the null afterwards is known to come from the
    // pool.
    ASSERT_EQ(assistant->WeaponController(), smart->WeaponController.Get());
    EXPECT_TRUE(pools->ReturnToPool(npc->gameObject()));
    EXPECT_EQ(assistant->WeaponController(), nullptr);
}

}  // namespace
