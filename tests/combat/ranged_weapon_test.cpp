/*
 * Checks hitscan guns through their public behaviour: damage, scatter, shot timing, ammunition and
 * reloads, the friendly check, aim, alarms and traces. A test places a shooter and usually a
 * target, gives the shooter a gun, and sets the gun's fields directly. It then fires with Attack,
 * or asks PrepareAttack or GetRangedAttackState what the gun would do. Game time moves through
 * Step, so the frame counts stand for seconds: 45 steps of 0.02 are 0.9 s. The state query is not
 * passive, since it can start a reload or spin up a minigun, and several tests rely on that.
 */
#include "gun_fixture.h"

#include "combat/ammo_manager.h"
#include "combat/base_status_npc.h"
#include "combat/energy_ammo_ranged_weapon.h"
#include "combat/fire_eyes.h"
#include "combat/joint_ammo_container.h"
#include "combat/minigun_ranged_weapon.h"
#include "combat/trace_sfx.h"
#include "combat/weapon_manager.h"
#include "hero/player_manager.h"
#include "ui/helpfull_ads_manager.h"

#include <cmath>
#include <memory>

using namespace gun_test;

namespace gun_test {

// An NPC that counts the alarms it hears.
class AlarmedNPC : public Game::Enemy::BaseStatusNPC {
public:
    int alarms = 0;
    // The base handler is not called, so an alarm changes nothing but the count.
    void OnStatusAlarm(HitEntity*) override { ++alarms; }
};

}  // namespace gun_test

ENGINE_TYPE(gun_test::AlarmedNPC, Game::Enemy::BaseStatusNPC)

namespace {

class RangedWeaponTest : public GunRange {
protected:
    // Stands at the origin. With the default faction, a Police target ahead takes damage and a
    // Gang one counts as a friend.
    HitEntity* Shooter(Faction faction = Faction::Gang) { return MakeTarget("Shooter", faction, Vector3::zero); }
};

// Each kind of hitscan gun, held by an NPC, shooting straight ahead at one target.
struct KindCase {
    const char* kind;
    // A plain function pointer, so the lambdas in the table capture nothing and get the fixture as
    // a parameter.
    RangedWeapon* (*give)(RangedWeaponTest&, HitEntity*);
};

// The piercing is subtracted from the defence before the damage is scaled: 0.5 less 0.2 leaves
// 0.3, so 28 of the 40 damage goes through and 100 health drops to 72.
TEST_F(RangedWeaponTest, EveryGunKindDamagesThroughTheDefenceLessItsPiercing) {
    const KindCase kinds[] = {
        {"pistol", [](RangedWeaponTest& t, HitEntity* o) -> RangedWeapon* { return t.GiveGun(o); }},
        {"energy", [](RangedWeaponTest& t, HitEntity* o) -> RangedWeapon* { return t.GiveGun<EnergyAmmoRangedWeapon>(o); }},
        {"fire eyes", [](RangedWeaponTest& t, HitEntity* o) -> RangedWeapon* { return t.GiveGun<FireEyes>(o); }},
        {"minigun", [](RangedWeaponTest& t, HitEntity* o) -> RangedWeapon* {
             auto* gun = t.GiveGun<MinigunRangedWeapon>(o);
             // Starts one past the spin-up threshold, so that this case measures damage and not
             // the wait for the barrels.
             gun->currentRotateSpeed = gun->RotateToShooting + 1;
             return gun;
         }},
    };
    for (const KindCase& c : kinds) {
        HitEntity* shooter = Shooter();
        HitEntity* target = MakeTarget("Target", Faction::Police, {0, 0, 6});
        target->Defence.SetValue(DamageType::Bullet, 0.5f);
        RangedWeapon* gun = c.give(*this, shooter);
        gun->DefenceIgnorence = 0.2f;
        gun->Attack(shooter, Vector3::forward);
        // 40 × (1 − (0.5 − 0.2))
        EXPECT_FLOAT_EQ(target->Health.Current, 72) << c.kind;
        EXPECT_EQ(target->LastHitOwner.Get(), shooter) << c.kind;
        // The next kind uses the same two positions, so this pair has to leave the scene first or
        // two targets would stand in one line of fire.
        shooter->gameObject()->SetActive(false);
        target->gameObject()->SetActive(false);
    }
}

TEST_F(RangedWeaponTest, OnlyEnemyHitsDoDamageButEveryRayLeavesItsTraceAndEvent) {
    HitEntity* shooter = Shooter();
    // Off the owner's forward line, so that the friendly check does not refuse the shot.
    HitEntity* friendOfShooter = MakeTarget("Friend", Faction::Gang, {3, 0, 6});
    RangedWeapon* gun = GiveGun(shooter);
    int rays = 0;
    // Raised once per ray, whether or not the ray did damage.
    gun->AfterAttackEvent.Subscribe([&](Weapon*) { ++rays; });
    gun->Attack(shooter, (friendOfShooter->transform()->position() - gun->Muzzle->position()).normalized());
    EXPECT_FLOAT_EQ(friendOfShooter->Health.Current, 100);
    EXPECT_EQ(rays, 1);
    // The ray ends on the friend's surface and not at its centre, hence the tolerance of one unit.
    EXPECT_LT(Vector3::Distance(gun->LastHitPosition, friendOfShooter->transform()->position()), 1.0f);

    Ready(gun);
    gun->Attack(shooter, Vector3::up);
    EXPECT_EQ(rays, 2);
    // A ray that meets nothing records the far end of its reach as the hit position.
    EXPECT_EQ(gun->LastHitPosition, gun->Muzzle->position() + Vector3::up * gun->AttackDistance);
}

// With 8 pellets of 5 damage the target falls from 100 to 60, while the cartridge falls only from
// 10 to 9. A pellet count of zero or below fires no ray, yet the shot still costs its cartridge
// and is still reported as performed.
TEST_F(RangedWeaponTest, AShotgunShotSpendsOneCartridgeShotForAllItsRays) {
    struct Case {
        int bullets;
        int rays;
    };
    for (const Case c : {Case{8, 8}, Case{1, 1}, Case{0, 0}, Case{-3, 0}}) {
        HitEntity* shooter = Shooter();
        HitEntity* target = MakeTarget("Target", Faction::Police, {0, 0, 6});
        RangedWeapon* gun = GiveGun(shooter, 5);
        gun->RangedWeaponType = RangedWeaponType::Shotgun;
        gun->ShotgunBulletsCount = c.bullets;
        int rays = 0, performed = 0;
        // The two events differ in scale: AfterAttackEvent comes once per pellet,
        // PerformAttackEvent once per shot.
        gun->AfterAttackEvent.Subscribe([&](Weapon*) { ++rays; });
        gun->PerformAttackEvent.Subscribe([&](Weapon*) { ++performed; });
        gun->Attack(shooter, Vector3::forward);
        EXPECT_EQ(rays, c.rays) << c.bullets;
        EXPECT_EQ(performed, 1) << c.bullets;
        EXPECT_EQ(gun->ammoInCartridgeCount, 9) << c.bullets;
        // Every pellet finds the one victim.
        EXPECT_FLOAT_EQ(target->Health.Current, 100 - 5.0f * c.rays) << c.bullets;
        shooter->gameObject()->SetActive(false);
        target->gameObject()->SetActive(false);
    }
}

TEST_F(RangedWeaponTest, ScatterStaysInsideItsConeAndRepeatsWithTheSeed) {
    HitEntity* shooter = Shooter();
    RangedWeapon* gun = GiveGun(shooter);
    gun->ScatterAngle = 5;
    // Both changes of ScatterAngle in this test are followed by Start before offsets are drawn.
    gun->Start();
    // This local hides the fixture's own aim, whose Camera is set in the crosshair test.
    const Vector3 aim = gun->Muzzle->forward();
    auto draw = [&](int seed) {
        // Seeding inside the lambda makes each batch start from the same point in the random
        // sequence, so the two draws can be compared for exact equality.
        Random::InitState(seed);
        std::vector<Vector3> offsets;
        for (int i = 0; i < 500; ++i) offsets.push_back(gun->GetScatterVector());
        return offsets;
    };
    const std::vector<Vector3> first = draw(7);
    float widest = 0;
    for (const Vector3& offset : first) {
        EXPECT_NEAR(Vector3::Dot(offset, aim), 0, 1e-5f);  // across the aim, in the muzzle's plane
        // The offset is perpendicular to the unit aim, so its length is the tangent of the
        // deviation. At 5 degrees that is about 0.087, and adding it to the aim gives the
        // direction whose angle is measured.
        widest = std::max(widest, Vector3::Angle(aim, aim + offset));
    }
    EXPECT_LE(widest, 5.0f + 1e-3f);
    // A gun that never scattered would also pass the upper bound. This lower bound shows that 500
    // draws really use most of the cone.
    EXPECT_GT(widest, 3.0f);
    EXPECT_EQ(draw(7), first);

    gun->ScatterAngle = 0;
    gun->Start();
    EXPECT_EQ(gun->GetScatterVector(), Vector3::zero);
}

TEST_F(RangedWeaponTest, TheHerosScatterIsScaledByItsStat) {
    Player* hero = MakeHero();
    Game::Character::Stats::StatsMas scatter;
    scatter.stat = Game::Character::Stats::StatsList::ScatterBullets;
    // All six entries are equal, so the expected factor is 0.5 whichever of them is read.
    scatter.values.assign(6, 0.5f);
    hero->stats.upgradeValues.m_Details = {scatter};
    RangedWeapon* gun = GiveGun(hero);
    gun->ScatterAngle = 10;
    gun->Start();
    float widest = 0;
    for (int i = 0; i < 500; ++i) widest = std::max(widest, gun->GetScatterVector().magnitude());
    // The stat scales the offset's length, not the angle: tan 10° is about 0.176, so half of it,
    // 0.088, is the limit. The widest of the 500 draws must also pass 0.071, which rules out a
    // smaller factor.
    EXPECT_LE(widest, std::tan(10 * Mathf::Deg2Rad) * 0.5f + 1e-5f);
    EXPECT_GT(widest, std::tan(10 * Mathf::Deg2Rad) * 0.4f);
}

TEST_F(RangedWeaponTest, TheAttackDelayKeepsShotsApart) {
    HitEntity* shooter = Shooter();
    RangedWeapon* gun = GiveGun(shooter);
    gun->AttackDelay = 0.5f;
    // The first shot is granted at once and starts the delay that the loop then watches.
    ASSERT_TRUE(gun->PrepareAttack());
    int states[3] = {};
    // Thirty frames of 0.02 s cover 0.6 s, enough to see both sides of the 0.5 s delay.
    for (int frame = 0; frame < 30; ++frame) {
        Step(1, 0.02);
        const RangedAttackState state = gun->GetRangedAttackState();
        const float since = Time::time() - gun->lastAttackTime;
        // Within a millisecond of the delay neither state is demanded, because summed float times
        // may land on either side of it.
        if (since < 0.5f - 1e-3f) {
            EXPECT_EQ(state, RangedAttackState::Idle) << since;
        } else if (since > 0.5f + 1e-3f) {
            EXPECT_EQ(state, RangedAttackState::Shoot) << since;
        }
        ++states[static_cast<int>(state)];
    }
    // Without this the loop could pass without ever having reached the end of the delay.
    EXPECT_GT(states[static_cast<int>(RangedAttackState::Shoot)], 0);
    EXPECT_TRUE(gun->PrepareAttack());
    // The granted shot just above restarted the delay, so a second request at the same moment is
    // refused.
    EXPECT_FALSE(gun->PrepareAttack());
}

// The reload's arithmetic, with the hero's shared container and with the gun's own reserve.
struct ReloadCase {
    int capacity, cartridge, reserve;
    // When false, a reload fills the cartridge and leaves the reserve as it was, even at zero.
    bool finite;
    int cartridgeAfter, reserveAfter;
};

// A finite reload moves the smaller of the free space and the reserve: with 3 of 7 loaded and 30
// in reserve, 4 move, leaving 7 and 26. An overfull cartridge of 9 keeps its rounds, and a reserve
// of -3 moves nothing and stays at -3.
TEST_F(RangedWeaponTest, AReloadMovesWhatTheReserveHoldsUpToTheCapacity) {
    const ReloadCase cases[] = {
        {7, 0, 30, true, 7, 23},  {7, 3, 30, true, 7, 26}, {7, 0, 5, true, 5, 0},   {7, 0, 0, true, 0, 0},
        {7, 9, 30, true, 9, 30},  {7, 0, -3, true, 0, -3}, {7, 0, 30, false, 7, 30}, {7, 2, 0, false, 7, 0},
    };
    auto* container = GameObject::Create("Ammo")->AddComponent<JointAmmoContainer>();
    for (bool withContainer : {false, true}) {
        for (const ReloadCase& c : cases) {
            HitEntity* shooter = Shooter();
            RangedWeapon* gun = GiveGun(shooter);
            gun->AmmoCartridgeCapacity = c.capacity;
            gun->ammoInCartridgeCount = c.cartridge;
            gun->IsFiniteAmmo = c.finite;
            gun->AmmoContainer = withContainer ? container : nullptr;
            (withContainer ? container->ammoCount : gun->AmmoOutOfCartridgeCount) = c.reserve;
            int changed = 0, done = 0;
            // Counts only changes that arrive before the success event, so expecting 1 also checks
            // the order: the ammunition change is reported first, then the finished reload.
            gun->AmmoChangedEvent.Subscribe([&](Weapon*) { changed += done == 0; });
            gun->RechargeSuccessfullEvent.Subscribe([&](Weapon*) { ++done; });
            // Called directly, so the arithmetic is checked without waiting out the recharge
            // delay.
            gun->RechargeFinish();
            const int reserve = withContainer ? container->AmmoCount() : gun->AmmoOutOfCartridgeCount;
            EXPECT_EQ(gun->ammoInCartridgeCount, c.cartridgeAfter) << c.cartridge << "+" << c.reserve << " " << withContainer;
            EXPECT_EQ(reserve, c.reserveAfter) << c.cartridge << "+" << c.reserve << " " << withContainer;
            EXPECT_EQ(gun->AmmoCount(), c.cartridgeAfter + c.reserveAfter);
            EXPECT_EQ(changed, 1);
            EXPECT_EQ(done, 1);
            if (withContainer) {
                // With a container attached, the gun's own reserve must stay at its starting 30.
                // Drawing on both would spend the ammunition twice.
                EXPECT_EQ(gun->AmmoOutOfCartridgeCount, 30);
            }
            shooter->gameObject()->SetActive(false);
        }
    }
}

TEST_F(RangedWeaponTest, SpendingUnloadingAndTheAmmunitionText) {
    auto* container = GameObject::Create("Ammo")->AddComponent<JointAmmoContainer>();
    for (bool withContainer : {false, true}) {
        HitEntity* shooter = Shooter();
        RangedWeapon* gun = GiveGun(shooter);
        gun->AmmoContainer = withContainer ? container : nullptr;
        // Both rounds share this one container, so its count is set anew each time.
        container->ammoCount = 30;
        gun->AmmoOutOfCartridgeCount = 30;
        gun->ammoInCartridgeCount = 7;
        EXPECT_EQ(gun->AmmoCountText(), "7 / 30");
        gun->ChangeAmmo(-1);
        EXPECT_EQ(gun->ammoInCartridgeCount, 6);
        // The sign decides where ammunition goes: a negative change is taken from the cartridge, a
        // positive one is added to the reserve. So 7 / 30 becomes 6 / 30 and then 6 / 35.
        gun->ChangeAmmo(5);
        EXPECT_EQ(gun->AmmoCount(), 41);
        EXPECT_EQ(gun->AmmoCountText(), "6 / 35");
        // Unloading returns the 6 rounds to the reserve, 35 becoming 41, so the total does not
        // change.
        gun->Discharge();
        EXPECT_EQ(gun->ammoInCartridgeCount, 0);
        EXPECT_EQ(gun->AmmoCount(), 41);
        EXPECT_TRUE(gun->IsCartridgeEmpty());

        gun->IsFiniteAmmo = false;
        gun->ammoInCartridgeCount = 4;
        EXPECT_EQ(gun->AmmoCountText(), "4");
        // Without finite ammunition the 4 loaded rounds are dropped and not returned: the total is
        // still 41, all of it reserve.
        gun->Discharge();
        EXPECT_EQ(gun->ammoInCartridgeCount, 0);
        EXPECT_EQ(gun->AmmoCount(), 41);
        shooter->gameObject()->SetActive(false);
    }
}

TEST_F(RangedWeaponTest, AnEmptyGunReloadsItselfAfterTheRechargeDelay) {
    HitEntity* shooter = Shooter();
    RangedWeapon* gun = GiveGun(shooter);
    gun->RechargeDelay = 1;
    gun->ammoInCartridgeCount = 0;
    gun->AmmoOutOfCartridgeCount = 4;
    int started = 0, done = 0;
    gun->RechargeStartedEvent.Subscribe([&](Weapon*) { ++started; });
    gun->RechargeSuccessfullEvent.Subscribe([&](Weapon*) { ++done; });
    // The query itself starts the reload when the cartridge is empty and the reserve is not.
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Recharge);
    EXPECT_TRUE(gun->IsRecharging);
    // These 45 frames take 0.9 s, just short of the 1 s delay, so each query still answers
    // Recharge and the progress reads about 0.9.
    for (int frame = 0; frame < 45; ++frame) {
        Step(1, 0.02);
        EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Recharge) << frame;
    }
    EXPECT_NEAR(gun->GetRechargeStatus(), 0.9f, 0.03f);
    Step(10, 0.02);
    EXPECT_FALSE(gun->IsRecharging);
    // The gun holds 10, but the reserve had only 4 to give.
    EXPECT_EQ(gun->ammoInCartridgeCount, 4);
    EXPECT_EQ(gun->AmmoOutOfCartridgeCount, 0);
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Shoot);
    // Repeated queries during the reload must not start it again.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(done, 1);

    // Nothing left to load: no reload, no state but Idle.
    gun->ammoInCartridgeCount = 0;
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Idle);
    EXPECT_FALSE(gun->IsRecharging);
}

TEST_F(RangedWeaponTest, AGunWithoutFiniteAmmunitionRefillsFromNothing) {
    HitEntity* shooter = Shooter();
    RangedWeapon* gun = GiveGun(shooter);
    gun->IsFiniteAmmo = false;
    gun->AmmoCartridgeCapacity = 5;
    gun->ammoInCartridgeCount = 0;
    gun->AmmoOutOfCartridgeCount = 0;
    // An empty reserve would leave a finite gun Idle. Here it does not prevent the reload.
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Recharge);
    Step(60, 0.02);
    EXPECT_EQ(gun->ammoInCartridgeCount, 5);
    EXPECT_EQ(gun->AmmoOutOfCartridgeCount, 0);
    EXPECT_EQ(gun->AmmoCountText(), "5");
}

TEST_F(RangedWeaponTest, TakingUpAnEmptyGunLoadsItAtOnce) {
    HitEntity* shooter = Shooter();
    RangedWeapon* gun = GiveGun(shooter);
    // Putting the gun away unloads it: the 10 loaded rounds join the 30 in reserve. Init then
    // loads 10 of those 40 with no recharge delay.
    gun->DeInit();
    EXPECT_EQ(gun->ammoInCartridgeCount, 0);
    EXPECT_EQ(gun->AmmoOutOfCartridgeCount, 40);
    gun->Init();
    EXPECT_EQ(gun->ammoInCartridgeCount, 10);
    EXPECT_EQ(gun->AmmoOutOfCartridgeCount, 30);
}

TEST_F(RangedWeaponTest, PuttingTheGunAwayDuringAReloadLeavesItReadyToReloadAgain) {
    HitEntity* shooter = Shooter();
    RangedWeapon* gun = GiveGun(shooter);
    gun->ammoInCartridgeCount = 0;
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Recharge);
    // Only 0.2 s, so the gun is switched off in the middle of its reload.
    Step(10, 0.02);
    gun->gameObject()->SetActive(false);
    EXPECT_FALSE(gun->IsRecharging);
    // Two seconds pass while the gun is inactive, and the interrupted reload must not finish in
    // that time.
    Step(100, 0.02);
    EXPECT_EQ(gun->ammoInCartridgeCount, 0);
    gun->gameObject()->SetActive(true);
    // A later query starts a new reload instead of answering Recharge for ever.
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Recharge);
    Step(60, 0.02);
    EXPECT_EQ(gun->ammoInCartridgeCount, 10);
}

TEST_F(RangedWeaponTest, TheFriendlyCheckLooksPastTheOwnersOwnColliders) {
    struct Case {
        Faction ahead;
        RangedAttackState expected;
    };
    // Both factions are tried because a check that stopped at the shooter's own arm would give the
    // same answer for both.
    for (const Case c : {Case{Faction::Gang, RangedAttackState::ShootInFriendly}, Case{Faction::Police, RangedAttackState::Shoot}}) {
        HitEntity* shooter = Shooter();
        // The owner's own body part sits in the ray's way, between the muzzle and the one ahead.
        GameObject* arm = GameObject::Create("Arm");
        arm->SetLayer(CharacterLayer());
        arm->transform()->SetParent(shooter->transform(), false);
        arm->transform()->SetLocalPosition({0, 0, 2});
        arm->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        HitEntity* ahead = MakeTarget("Ahead", c.ahead, {0, 0, 6});
        RangedWeapon* gun = GiveGun(shooter);
        EXPECT_EQ(gun->GetRangedAttackState(), c.expected) << static_cast<int>(c.ahead);
        shooter->gameObject()->SetActive(false);
        ahead->gameObject()->SetActive(false);
    }
}

TEST_F(RangedWeaponTest, AFriendBeyondTheReachDoesNotStopTheShot) {
    HitEntity* shooter = Shooter();
    // Straight ahead as in the test above, but at 60 units instead of 6, so only the distance can
    // make the answer Shoot.
    MakeTarget("Friend", Faction::Gang, {0, 0, 60});
    RangedWeapon* gun = GiveGun(shooter);
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Shoot);
}

TEST_F(RangedWeaponTest, TheMinigunFiresOnlyOnceItsBarrelsHaveSpunUp) {
    HitEntity* shooter = Shooter();
    auto* gun = GiveGun<MinigunRangedWeapon>(shooter);
    GameObject* barrels = GameObject::Create("Barrels");
    barrels->transform()->SetParent(gun->transform(), false);
    gun->RotatedObject = barrels;
    float firstShot = -1;
    const float start = Time::time();
    // The 15 s limit ends the loop if the gun never fires. The shot time then stays at -1 and the
    // check below fails.
    while (firstShot < 0 && Time::time() - start < 15) {
        Step(1, 0.02);
        // Asking for the state each frame is what keeps the barrels cranking, so the query stands
        // in for a held trigger.
        if (gun->GetRangedAttackState() == RangedAttackState::Shoot) firstShot = Time::time() - start;
    }
    // About 10 s of cranking at 1 a second past the 10 it needs, then one attack delay.
    EXPECT_NEAR(firstShot, 10.0f + gun->AttackDelay, 0.1f);
    EXPECT_GT(Quaternion::Angle(barrels->transform()->localRotation(), Quaternion::identity), 1.0f);

    // Released, it keeps spinning until the attack delay and a second have passed since its last
    // spin-up query, then slows down.
    const float spin = gun->currentRotateSpeed;
    // 0.9 s without a query is still inside the grace period, so the speed must not have moved.
    Step(45, 0.02);
    EXPECT_FLOAT_EQ(gun->currentRotateSpeed, spin);
    // Now 2.9 s have passed since the last query, long enough for the grace period to end and the
    // speed to drop by more than 1.5.
    Step(100, 0.02);
    EXPECT_LT(gun->currentRotateSpeed, spin - 1.5f);
    gun->DeInit();
    EXPECT_EQ(gun->currentRotateSpeed, 0);
}

TEST_F(RangedWeaponTest, AnNPCsEnergyGunShootsFromItsOwnCartridgeForFree) {
    HitEntity* shooter = Shooter();
    auto* gun = GiveGun<EnergyAmmoRangedWeapon>(shooter);
    gun->ammoInCartridgeCount = 3;
    // Five shots from a cartridge of 3 show that an NPC's shots spend nothing.
    for (int shot = 0; shot < 5; ++shot) {
        // PrepareAttack refuses a shot inside the attack delay, so the gun is made ready before
        // each one.
        Ready(gun);
        EXPECT_TRUE(gun->PrepareAttack());
    }
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 3);
    EXPECT_EQ(gun->AmmoCount(), 3);
    // With this gun an increase goes into the cartridge, 3 becoming 5, where an ordinary gun would
    // add it to the reserve. DeInit leaves those 5 loaded too.
    gun->ChangeAmmo(2);
    EXPECT_EQ(gun->AmmoCountText(), "5");
    gun->DeInit();
    EXPECT_EQ(gun->ammoInCartridgeCount, 5);
}

TEST_F(RangedWeaponTest, TheHerosEnergyGunPaysEachShotWithStaminaAndNeverReloads) {
    Player* hero = MakeHero();
    auto* gun = GiveGun<EnergyAmmoRangedWeapon>(hero);
    gun->EnergyPerShot = 2.5f;
    hero->stats.stamina.Setup(10, 100);
    // The cartridge count is the number of shots the stamina can pay for: 10 / 2.5 is 4, and after
    // one shot 7.5 / 2.5 is 3.
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 4);
    EXPECT_TRUE(gun->PrepareAttack());
    EXPECT_FLOAT_EQ(hero->stats.stamina.Current, 7.5f);
    EXPECT_EQ(gun->AmmoCountText(), "3");
    // 2 stamina is less than the 2.5 a shot costs, so the gun must answer Idle and not begin a
    // reload.
    hero->stats.stamina.Setup(2, 100);
    Ready(gun);
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Idle);
    EXPECT_FALSE(gun->IsRecharging);
}

TEST_F(RangedWeaponTest, AGunWithAnEnergyCostCountsTheHerosStaminaAsItsCartridge) {
    Player* hero = MakeHero();
    RangedWeapon* gun = GiveGun(hero);
    gun->EnergyCost = 4;
    hero->stats.stamina.Setup(10, 100);
    // Only whole shots count: 10 stamina at 4 each gives 2. Spending one takes 4 stamina and
    // leaves the gun's own 10 rounds untouched.
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 2);
    gun->ChangeAmmo(-1);
    EXPECT_FLOAT_EQ(hero->stats.stamina.Current, 6);
    EXPECT_EQ(gun->ammoInCartridgeCount, 10);
    hero->stats.stamina.Setup(3, 100);
    Ready(gun);
    // An energy gun waits for stamina rather than reloading.
    EXPECT_EQ(gun->GetRangedAttackState(), RangedAttackState::Idle);
}

TEST_F(RangedWeaponTest, ABigGunShowsItsModelOnlyWhileInUse) {
    HitEntity* shooter = Shooter();
    RangedWeapon* gun = GiveGun(shooter);
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(gun->transform(), false);
    // The gun's own object is listed on purpose, to check that hiding skips it.
    gun->WeaponObjects = {model, gun->gameObject()};
    gun->BigGun = true;
    // The query counts as use and starts the time the model stays visible: still shown after 0.5
    // s, hidden by 1.1 s.
    gun->GetRangedAttackState();
    Step(25, 0.02);
    EXPECT_TRUE(model->activeSelf());
    Step(30, 0.02);
    EXPECT_FALSE(model->activeSelf());
    // The gun's own object never hides: it would stop the gun for good.
    EXPECT_TRUE(gun->gameObject()->activeSelf());
    gun->ammoInCartridgeCount = 0;
    // Starting a reload counts as use too, so the hidden model comes back and is still there 0.5 s
    // later.
    gun->RechargeCall();
    EXPECT_TRUE(model->activeSelf());
    Step(25, 0.02);
    EXPECT_TRUE(model->activeSelf());
}

TEST_F(RangedWeaponTest, TheHerosEmptyGunOffersHelpInsteadOfAReload) {
    auto* helps = GameObject::Create("Helps")->AddComponent<HelpfullAdsManager>();
    Step(1, 0.1);
    struct Case {
        bool hero;
        bool finite;
        bool offered;
    };
    // The case that makes an offer comes last, because it leaves the manager not ready and each
    // round begins by requiring that it is.
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        ASSERT_TRUE(helps->IsReady());
        HitEntity* owner = c.hero ? static_cast<HitEntity*>(MakeHero()) : Shooter();
        RangedWeapon* gun = GiveGun(owner);
        gun->IsFiniteAmmo = c.finite;
        // An unlimited gun with room in its cartridge would refill from nothing. A capacity of
        // zero leaves it nothing to load, so no reload begins in that case.
        gun->AmmoCartridgeCapacity = c.finite ? 10 : 0;
        gun->ammoInCartridgeCount = 0;
        gun->AmmoOutOfCartridgeCount = 0;
        gun->GetRangedAttackState();
        EXPECT_EQ(!helps->IsReady(), c.offered) << c.hero << c.finite;
        EXPECT_FALSE(gun->IsRecharging);
        owner->gameObject()->SetActive(false);
        Step(1, 0.1);
    }
}

TEST_F(RangedWeaponTest, TheHerosShotGoesWhereTheCrosshairPoints) {
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 0, -3});
    aim->Camera = eye->AddComponent<Camera>();
    Player* hero = MakeHero();
    HitEntity* target = MakeTarget("Target", Faction::Police, {0, 0, 10});
    RangedWeapon* gun = GiveGun(hero);
    gun->AttackDistance = 30;
    // No direction is passed, so the gun takes it from the camera. The view from z = -3 meets the
    // target's near face at 9.5, half a unit before its centre at 10.
    gun->Attack(hero);
    EXPECT_FLOAT_EQ(target->Health.Current, 60);
    EXPECT_NEAR(gun->LastHitPosition.z, 9.5f, 1e-3f);
    // From the hero's side at gun height to the point under the crosshair, past the hero's own box.
    const Vector3 origin{0, aim->HumanoidWeaponHoldPosition.y, 0};
    EXPECT_NEAR(Vector3::Angle(gun->LastHitDirectionVector, Vector3{0, 0, 9.5f} - origin), 0, 0.5f);
}

TEST_F(RangedWeaponTest, OnlyTheHerosShotsRaiseAnAlarmAroundTheShooter) {
    Player* hero = MakeHero();
    GameObject::Create("Players")->AddComponent<PlayerManager>();
    auto* coward = MakeTarget<AlarmedNPC>("Coward", Faction::Yakuza, {4, 0, 0});
    coward->BaseNPC = coward->gameObject()->AddComponent<Game::Enemy::BaseNPC>();
    coward->BaseNPC->SpecificNpcLinks = coward->gameObject()->AddComponent<Game::Enemy::SpecificNPCLinks>();
    // The alarm test needs an NPC of the Coward kind, reached through BaseNPC and its links, so
    // the whole chain is built by hand.
    coward->BaseNPC->SpecificNpcLinks->SmartActionType = Game::Enemy::ActionType::Coward;
    MakeTarget("Dummy", Faction::Police, {0, 0, 6});
    HitEntity* npc = MakeTarget("Gunman", Faction::Mafia, {-4, 0, 0});

    RangedWeapon* npcGun = GiveGun(npc);
    npcGun->Attack(npc, Vector3::forward);
    EXPECT_EQ(coward->alarms, 0);

    RangedWeapon* gun = GiveGun(hero);
    // The coward stands 4 units away: a range of 0 keeps the hero's shot silent, and the later
    // range of 10 reaches it.
    gun->ShootAlarmRange = 0;
    gun->Attack(hero, Vector3::forward);
    EXPECT_EQ(coward->alarms, 0);
    Ready(gun);
    gun->ShootAlarmRange = 10;
    gun->Attack(hero, Vector3::forward);
    EXPECT_EQ(coward->alarms, 1);
}

TEST_F(RangedWeaponTest, TheHerosGunSharesTheReserveOfItsAmmunitionKind) {
    auto* ammo = GameObject::Create("Ammo")->AddComponent<AmmoManager>();
    GameObject* kind = GameObject::Create("Rifle rounds", ammo->transform());
    auto* container = kind->AddComponent<JointAmmoContainer>();
    container->AmmoType = AmmoTypes::mm762;
    container->ammoCount = 25;
    // The NPC goes first because its gun leaves the container alone, so the hero still finds all
    // 25 rounds. The NPC loads its own 4, the hero takes 10 and leaves 15.
    for (const bool hero : {false, true}) {
        HitEntity* owner = hero ? static_cast<HitEntity*>(MakeHero()) : Shooter();
        GameObject* object = GameObject::Create("Rifle");
        object->transform()->SetParent(owner->transform(), false);
        auto* gun = object->AddComponent<RangedWeapon>();
        // Set before Init, since the kind decides which shared container the hero's gun is tied
        // to.
        gun->AmmoType = AmmoTypes::mm762;
        gun->AmmoCartridgeCapacity = 10;
        gun->AmmoOutOfCartridgeCount = 4;
        Step();
        gun->Init();
        EXPECT_EQ(gun->AmmoContainer.Get(), hero ? container : nullptr);
        // Taken up empty, it loaded from the reserve it draws on.
        EXPECT_EQ(gun->ammoInCartridgeCount, hero ? 10 : 4);
        EXPECT_EQ(container->AmmoCount(), hero ? 15 : 25);
        owner->gameObject()->SetActive(false);
    }
}

TEST_F(RangedWeaponTest, AGunWithATracerLeavesTheTraceOfItsShotKind) {
    auto* effects = GameObject::Create("Effects")->AddComponent<WeaponManager>();
    auto makeTrace = [](const char* name) {
        GameObject* object = GameObject::Create(name);
        GameObject* sparks = GameObject::Create("Sparks", object->transform());
        // Stopped at the start, so that a playing system later can only come from the shot.
        sparks->AddComponent<ParticleSystem>()->Stop();
        return object->AddComponent<TraceSFX>();
    };
    effects->GunTraceSfx = makeTrace("GunTrace");
    effects->LaserTraceSfx = makeTrace("LaserTrace");
    HitEntity* shooter = Shooter();
    // Away from the origin, so that a trace moved to the muzzle can be told from one still at its
    // starting position. The tilted direction does the same for the trace's rotation.
    shooter->transform()->SetPosition({2, 0, 0});
    RangedWeapon* gun = GiveGun(shooter);
    const Vector3 direction = Vector3{0, 1, 1}.normalized();
    gun->Attack(shooter, direction);
    // No tracer set: no trace.
    EXPECT_EQ(effects->GunTraceSfx->transform()->position(), Vector3::zero);
    gun->Tracer = gun->gameObject();
    // The shot kind chooses the trace: the laser one must move and play while the gun one stays
    // still.
    gun->ShotSfx = ShotSFXType::Laser;
    Ready(gun);
    gun->Attack(shooter, direction);
    TraceSFX* laser = effects->LaserTraceSfx.Get();
    EXPECT_EQ(laser->transform()->position(), gun->Muzzle->position());
    EXPECT_NEAR(Vector3::Angle(laser->transform()->forward(), direction), 0, 0.01f);
    // Stops the test here if the particle system on the child object was not collected, before the
    // list is indexed.
    ASSERT_EQ(laser->emmiters.size(), 1u);
    EXPECT_TRUE(laser->emmiters[0]->isPlaying());
    EXPECT_FALSE(effects->GunTraceSfx->emmiters[0]->isPlaying());
}

}  // namespace
