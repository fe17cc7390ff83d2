/*
 * Tests how a humanoid NPC is hurt, knocked down, killed and handed back to its pool, and how a
 * vehicle driver's status takes its damage. A knock-down hides the NPC and puts a pooled ragdoll
 * in its place: a living one carries a wake-uper that can give the body back, a dead one stays
 * behind with a mark while the NPC returns to its pool. Much of the checking concerns that link
 * between NPC and ragdoll, which must be made once, cleared on hand-back and kept apart between
 * two lives of the same copy. Time is moved by Step, at 50 steps a second.
 */
#include "combat/npc_world.h"

#include "combat/body_part_damage_reciever.h"
#include "combat/driver_status.h"
#include "combat/ragdoll_drowning.h"
#include "combat/ragdoll_mark.h"
#include "combat/ragdoll_status.h"
#include "combat/ragdoll_wake_uper.h"
#include "platform/allocations.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/dummy_driver.h"
#include "vehicles/vehicle_status.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace npc_test {

// A status that counts its drops and may fail them as a scene without the template does.
class DroppingNPC : public HumanoidStatusNPC {
public:
    int drops = 0;
    bool failDrop = false;
    void DropPickup() override {
        // Counted ahead of the throw, so a drop that fails still counts as one attempt.
        ++drops;
        if (failDrop) throw std::runtime_error("Pickup Money not assigned!");
    }
    static void Describe(TypeBuilder<DroppingNPC>&) {}
};

}  // namespace npc_test

ENGINE_TYPE(npc_test::DroppingNPC, Game::Enemy::HumanoidStatusNPC)

namespace {

using namespace npc_test;
using Game::Enemy::BodyPartDamageReciever;
using Game::Enemy::DriverStatus;
using Game::Enemy::RagdollDrowning;
using Game::Enemy::RagdollMark;
using Game::Enemy::RagdollWakeUper;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::VehicleStatus;

class NpcStatusTest : public NpcWorld {
protected:
    // Makes the walkers carry the counting status defined above, which is why Spawn<DroppingNPC>()
    // can return it.
    NpcStatusTest() : NpcWorld("npc_test::DroppingNPC") {}

    // One contact on the walker, as the physics reports it: the other side moving at
    // `relativeVelocity`, the normal pointing from it into the walker.
    void Contact(HumanoidStatusNPC* npc, Vector3 relativeVelocity, Vector3 normal, GameObject* other = nullptr) {
        contact[0] = {npc->transform()->position(), normal, nullptr, nullptr, 0};
        Collision col;
        col.gameObject = other;
        col.relativeVelocity = relativeVelocity;
        col.contactCount = 1;
        col.contacts = contact;
        npc->OnCollisionEnter(col);
    }

    // Both conditions are needed: a ragdoll can be out while the body is showing, as one test
    // below arranges on purpose.
    static bool KnockedDown(const HumanoidStatusNPC* npc) {
        return npc->CurrentRagdoll() && !npc->gameObject()->activeSelf();
    }

    static Rigidbody* Hips(GameObject* ragdoll) { return ragdoll->transform()->Find("metarig/hips")->GetComponent<Rigidbody>(); }

    std::array<ContactPoint, 1> contact{};
};

TEST_F(NpcStatusTest, AHardCollisionHurtsByItsStrengthAndKnocksDown) {
    GameObject* car = GameObject::Create("Car");
    car->SetLayer(LayerMask::NameToLayer("BigDynamic"));
    struct Case {
        const char* what;
        Vector3 relativeVelocity;
        Vector3 normal;
        GameObject* other;
        float damage;
    };
    // Without another object the limit is 10 and includes it: 10 costs 10 health, 9.99 costs
    // nothing. A car in the BigDynamic layer already hurts at 3.4, and by more: 3.4 × 3 × 2 =
    // 20.4, leaving 79.6. The last row turns the normal round, which flips the sign of the speed
    // along it; the walker must still lose 10 and not gain it.
    const Case cases[] = {
        {"head-on at 10", {0, 0, -10}, {0, 0, -1}, nullptr, 10},
        {"head-on at 9.99", {0, 0, -9.99f}, {0, 0, -1}, nullptr, 0},
        {"a car from behind at 3.4", {0, 0, 3.4f}, {0, 0, 1}, car, 3.4f * 3 * 2},
        {"a normal pointing out of the walker", {0, 0, -10}, {0, 0, 1}, nullptr, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HumanoidStatusNPC* npc = Spawn();
        Contact(npc, c.relativeVelocity, c.normal, c.other);
        EXPECT_NEAR(npc->Health.Current, 100 - c.damage, 1e-4f) << "a collision never heals";
        // In these cases a collision that costs health also knocks down, and one that costs
        // nothing leaves the walker standing.
        EXPECT_EQ(KnockedDown(npc), c.damage > 0);
    }
}

TEST_F(NpcStatusTest, CollisionDamageGoesThroughTheDefenceAndNamesTheCarsDriver) {
    GameObject* car = GameObject::Create("Car");
    auto* vehicle = car->AddComponent<DrivableVehicle>();
    car->AddComponent<VehicleStatus>();
    auto* driver = Make<DriverStatus>("Driver", Faction::Gang);
    // The contact below names only the car, so the status has to get from the car to its driver to
    // know who caused the damage.
    vehicle->CurrentDriver = driver;
    HumanoidStatusNPC* npc = Spawn();
    npc->Defence.SetValue(DamageType::Collision, 0.5f);
    npc->Ragdollable = false;
    Contact(npc, {0, 0, -12}, {0, 0, -1}, car);
    // 12 less the half that the defence stops is 6, and 100 − 6 = 94. This car was not put in the
    // BigDynamic layer, so the speed counts once.
    EXPECT_FLOAT_EQ(npc->Health.Current, 94);
    EXPECT_EQ(npc->LastHitOwner.Get(), driver);
    EXPECT_EQ(npc->LastDamageType, DamageType::Collision);
    EXPECT_FALSE(KnockedDown(npc)) << "a body that cannot fall stays up";
}

TEST_F(NpcStatusTest, AHeadHitIsMultipliedUnlessItIsAMeleeBlow) {
    HumanoidStatusNPC* npc = Spawn();
    auto* head = GameObject::Create("Head")->AddComponent<BodyPartDamageReciever>();
    // The head is an object of its own here, not a child of the walker; this link alone decides
    // whose health the hit takes.
    head->RerouteEntity = npc;
    head->DamageCounter = 3;
    npc->Defence.SetValue(DamageType::Bullet, 0.5f);
    head->OnHit(DamageType::Bullet, nullptr, 10, Vector3::zero, Vector3::forward, 0);
    EXPECT_FLOAT_EQ(npc->Health.Current, 85) << "10 × 3, half of it stopped";
    // The defence was set for Bullet only and the multiplier does not apply to a melee blow, so
    // the full 10 comes off the 85.
    head->OnHit(DamageType::MeleeHit, nullptr, 10, Vector3::zero, Vector3::forward, 0);
    EXPECT_FLOAT_EQ(npc->Health.Current, 75);
}

TEST_F(NpcStatusTest, TheRagdollTakesThePoseAndAVelocityFromTheLastHitCappedAt30) {
    // With 1000 health the walker survives the hit of 100, so the ragdoll comes from the explicit
    // request below and not from a death.
    HumanoidStatusNPC* npc = Spawn({5, 0, 0}, 1000);
    npc->OnHit(DamageType::Bullet, nullptr, 100, Vector3::zero, {0, 0, 1}, 0);
    GameObject* lying = nullptr;
    npc->ReplaceOnRagdoll(true, lying);
    ASSERT_NE(lying, nullptr);
    EXPECT_EQ(lying->transform()->parent(), nullptr);
    EXPECT_EQ(Hips(lying)->transform()->position(), Vector3(5, 1, 0)) << "the model's hips";
    // The hit of 100 counts as 30, and 30 gives a speed of 6 along the hit's direction; uncapped,
    // the same ratio would give 20.
    EXPECT_EQ(Hips(lying)->velocity(), Vector3(0, 0, 6));
    EXPECT_FLOAT_EQ(npc->LastDamage, 30);
    EXPECT_EQ(lying->transform()->Find("metarig/hips")->gameObject()->layer(), LayerMask::NameToLayer("SmallDynamic"));
}

TEST_F(NpcStatusTest, ASecondKnockDownIsRefusedWhileARagdollLies) {
    HumanoidStatusNPC* npc = Spawn();
    GameObject* first = nullptr;
    npc->ReplaceOnRagdoll(true, first);
    ASSERT_NE(first, nullptr);
    // Kept for comparison after both refused calls, the second of which carries a large push.
    const Vector3 before = Hips(first)->velocity();
    npc->gameObject()->SetActive(true);  // even with the body showing, the ragdoll stands in for it
    GameObject* second = nullptr;
    npc->ReplaceOnRagdoll(true, second);
    EXPECT_EQ(second, nullptr);
    // The form that takes a push is refused as well. If it reached the ragdoll already lying
    // there, the hips would no longer have the velocity noted above.
    npc->ReplaceOnRagdoll(true, Vector3{0, 0, 500});
    EXPECT_EQ(npc->CurrentRagdoll(), first);
    EXPECT_EQ(Hips(first)->velocity(), before) << "nothing is pushed";
}

TEST_F(NpcStatusTest, AKnockedDownNpcLiesOnAWakeUperThatHandsTheBodyBack) {
    // 80 differs from the walker's usual 100, so the check on the wake-uper's status shows that
    // the health was carried over.
    HumanoidStatusNPC* npc = Spawn({0, 0, 0}, 80);
    npc->ReplaceOnRagdoll(true);
    GameObject* lying = npc->CurrentRagdoll();
    ASSERT_NE(lying, nullptr);
    EXPECT_FALSE(npc->gameObject()->activeSelf()) << "deactivated, not returned";
    EXPECT_FALSE(InPool(npc->gameObject()));
    RagdollWakeUper* getUp = npc->CurrentWakeUper();
    ASSERT_NE(getUp, nullptr);
    EXPECT_EQ(getUp->transform()->parent(), Hips(lying)->transform());
    EXPECT_EQ(getUp->OriginHitEntity(), npc);
    EXPECT_FLOAT_EQ(getUp->status->Health.Current, 80);
    // The mark belongs to the bodies of the dead, as the death test below checks; this one is
    // going to get up.
    EXPECT_EQ(Hips(lying)->GetComponent<RagdollMark>(), nullptr);

    // The hand-back must do three things together: show the body, return the ragdoll to its pool
    // and clear the link to it. A link left behind would make the NPC refuse its next knock-down.
    getUp->DeInitRagdoll(false, true, false);
    EXPECT_TRUE(npc->gameObject()->activeSelf());
    EXPECT_TRUE(InPool(lying));
    EXPECT_EQ(npc->CurrentRagdoll(), nullptr);
    EXPECT_FALSE(npc->IsDead());
}

TEST_F(NpcStatusTest, TheHealthFormStartsTheRagdollWithThatHealth) {
    HumanoidStatusNPC* npc = Spawn({0, 0, 0}, 80);
    GameObject* lying = nullptr;
    // The number replaces the NPC's own 80 as the health the ragdoll starts with.
    npc->ReplaceOnRagdoll(25.0f, lying);
    ASSERT_NE(npc->CurrentWakeUper(), nullptr);
    EXPECT_FLOAT_EQ(npc->CurrentWakeUper()->status->Health.Current, 25);
}

TEST_F(NpcStatusTest, NoSpeedKnockDownInTheFirstTwoSeconds) {
    HumanoidStatusNPC* npc = Spawn();
    // 95 steps are 1.9 s, just inside the two seconds of grace, at a speed that does cause a fall
    // later on.
    for (int i = 0; i < 95; ++i) {
        npc->transform()->SetPosition(npc->transform()->position() + Vector3{0.2f, 0, 0});  // 10 m/s
        Step();
    }
    EXPECT_FALSE(KnockedDown(npc));
    // Allows up to two more seconds and stops as soon as the body is hidden, so the walker is not
    // pushed on after its fall.
    for (int i = 0; i < 100 && npc->gameObject()->activeSelf(); ++i) {
        npc->transform()->SetPosition(npc->transform()->position() + Vector3{0.2f, 0, 0});
        Step();
    }
    EXPECT_TRUE(KnockedDown(npc));

    HumanoidStatusNPC* walkerAt7 = Spawn({0, 0, 20});
    // 250 steps are 5 s, far beyond the grace period, so only the lower speed can be what keeps
    // this walker up.
    for (int i = 0; i < 250; ++i) {
        walkerAt7->transform()->SetPosition(walkerAt7->transform()->position() + Vector3{0.14f, 0, 0});
        Step();
    }
    EXPECT_FALSE(KnockedDown(walkerAt7)) << "7 m/s is a run, not a fall";
}

// The ragdoll a walker lay down as when it died.
GameObject* RagdollAtDeath(HumanoidStatusNPC* npc, GameObject*& lying) {
    // `lying` is captured by reference and filled when the event fires, so the caller's variable
    // must live until the NPC has died.
    npc->DiedEvent.Subscribe([npc, &lying] { lying = npc->CurrentRagdoll(); });
    return lying;
}

TEST_F(NpcStatusTest, DeathDropsOnceAndReturnsTheNpcAsKilledLeavingItsRagdoll) {
    Human* hero = MakeHero();
    // Zero means the body is not cleared away by time; 2 means it goes back after two seconds.
    for (const float destroyTime : {0.0f, 2.0f}) {
        SCOPED_TRACE(destroyTime);
        auto* npc = Spawn<DroppingNPC>();
        npc->RagdollDestroyTime = destroyTime;
        // The second pass can get the copy that died in the first, with its count still at 1.
        npc->drops = 0;
        GameObject* lying = nullptr;
        RagdollAtDeath(npc, lying);
        npc->OnHit(DamageType::Bullet, hero, 500, Vector3::zero, Vector3::forward, 0);
        EXPECT_TRUE(npc->IsDead());
        EXPECT_EQ(npc->drops, 1);
        EXPECT_TRUE(InPool(npc->gameObject()));
        EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(npc));
        ASSERT_NE(lying, nullptr);
        EXPECT_FALSE(InPool(lying)) << "the dead body stays in the world";
        EXPECT_NE(Hips(lying)->GetComponent<RagdollMark>(), nullptr);
        EXPECT_EQ(lying->GetComponentInChildren<RagdollWakeUper>(true), nullptr) << "the dead do not get up";
        // 110 steps are 2.2 s, just over the longer of the two times, so one body must have gone
        // back and the other must still lie there.
        Step(110);
        EXPECT_EQ(InPool(lying), destroyTime > 0);
    }
}

TEST_F(NpcStatusTest, AnNpcWithoutARagdollNeverFallsButStillDropsAndGoesBackWhenItDies) {
    auto* npc = Spawn<DroppingNPC>({0, 0, 0}, 30);
    npc->Ragdoll = nullptr;
    npc->drops = 0;
    // At 20 this is well above the limit for a fall, so the walker stays up only because it has no
    // ragdoll. The damage still counts: 30 − 20 = 10.
    Contact(npc, {0, 0, -20}, {0, 0, -1});
    EXPECT_FLOAT_EQ(npc->Health.Current, 10);
    EXPECT_TRUE(npc->gameObject()->activeSelf());
    npc->Die();
    EXPECT_EQ(npc->drops, 1);
    EXPECT_TRUE(InPool(npc->gameObject()));
}

TEST_F(NpcStatusTest, AKnockedDownNpcThatDiesOnTheGroundGoesBackAsKilled) {
    auto* npc = Spawn<DroppingNPC>();
    npc->ReplaceOnRagdoll(true);
    RagdollWakeUper* getUp = npc->CurrentWakeUper();
    ASSERT_NE(getUp, nullptr);
    // The hit lands on the wake-uper's own status. The death has to pass from there to the hidden
    // NPC, which must drop its pickup and return just as if it had died standing.
    getUp->status->OnHit(DamageType::Bullet, nullptr, 500, Vector3::zero, Vector3::forward, 0);
    EXPECT_TRUE(npc->IsDead());
    EXPECT_EQ(npc->drops, 1);
    EXPECT_TRUE(InPool(npc->gameObject()));
    EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(npc));
}

TEST_F(NpcStatusTest, AFailedDropIsReportedAndTheDeadNpcStillGoesBack) {
    auto* npc = Spawn<DroppingNPC>();
    npc->failDrop = true;
    LogCapture log;
    // The exception must not get out of Die(): it would end the test here and leave the dead NPC
    // outside its pool.
    npc->Die();
    EXPECT_TRUE(log.Contains(LogType::Error, "Walker(Clone): Pickup Money not assigned!"));
    EXPECT_TRUE(InPool(npc->gameObject()));
}

TEST_F(NpcStatusTest, ALethalCollisionLaysTheBodyDownOnce) {
    auto* npc = Spawn<DroppingNPC>({0, 0, 0}, 5);
    GameObject* lying = nullptr;
    RagdollAtDeath(npc, lying);
    // Read after the spawn, so the walker and its controller are both included as items in use.
    const int before = pools->ItemInUseCount;
    // 20 against 5 health, so one contact is both lethal and hard enough to knock down. Only one
    // of the two may lay a ragdoll.
    Contact(npc, {0, 0, -20}, {0, 0, -1});
    EXPECT_TRUE(InPool(npc->gameObject()));
    ASSERT_NE(lying, nullptr);
    // The walker and its controller went back and only the dead body's ragdoll came out: no
    // second one for the knock-down.
    EXPECT_EQ(pools->ItemInUseCount, before - 2 + 1);
}

TEST_F(NpcStatusTest, DrowningHurtsTwelveACallAndADrownedBodySinksAtTheSurface) {
    auto* npc = Spawn<DroppingNPC>({0, 0, 0}, 30);
    npc->Drowning(4, 1);
    EXPECT_TRUE(npc->IsInWater);
    EXPECT_FLOAT_EQ(npc->Health.Current, 18);
    EXPECT_EQ(npc->LastDamageType, DamageType::Water);
    GameObject* lying = nullptr;
    RagdollAtDeath(npc, lying);
    // 18 health is left, and another 12 would leave 6. The body is expected to be dead after this
    // call, so the second argument, now 2 and not 1, has to raise the damage.
    npc->Drowning(2.5f, 2);
    ASSERT_NE(lying, nullptr);
    auto* drowning = lying->GetComponent<RagdollDrowning>();
    ASSERT_NE(drowning, nullptr);
    // The first call gave a surface of 4; the body must use the 2.5 of the last one.
    EXPECT_FLOAT_EQ(drowning->SurfaceHeight(), 2.5f) << "the surface of the drowning that killed";
    pools->ReturnToPool(lying);
    Step();
    // The component may be gone or still be there. Either is fine, as long as it is neither
    // enabled nor set up; otherwise the next NPC to use this ragdoll would sink on dry land. The
    // Step above gives a delayed removal time to happen.
    const RagdollDrowning* kept = lying->GetComponent<RagdollDrowning>();
    EXPECT_FALSE(kept && (kept->enabled() || kept->IsInit())) << "a copy taken again is dry";
}

TEST_F(NpcStatusTest, ABodyLeftFromAnEarlierLifeGoingBackDoesNotFreeTheNextOne) {
    auto* npc = Spawn<DroppingNPC>();
    GameObject* dead = nullptr;
    RagdollAtDeath(npc, dead);
    npc->Die();
    ASSERT_NE(dead, nullptr);
    ASSERT_TRUE(InPool(npc->gameObject()));

    auto* again = Spawn<DroppingNPC>();
    ASSERT_EQ(again, npc) << "the same copy, taken again";
    npc->ReplaceOnRagdoll(true);
    GameObject* lying = npc->CurrentRagdoll();
    ASSERT_NE(lying, nullptr);
    ASSERT_NE(lying, dead);
    // The old body goes back late, when the NPC already has a new ragdoll. Its return may only
    // clear a link to itself; clearing whatever is current would leave the new ragdoll lying with
    // no NPC attached.
    pools->ReturnToPool(dead);
    EXPECT_EQ(npc->CurrentRagdoll(), lying);
    EXPECT_NE(npc->CurrentWakeUper(), nullptr);
}

TEST_F(NpcStatusTest, AHitRaisesTheAlarmThatTurnsACowardlyVictimOnItsAttacker) {
    MakeOnlooker({-5, 0, 0});
    // The wall at 0 divides the scene: hero and first victim stand at x −5 and −3, the second
    // victim at x 5 on the other side.
    MakeWall(0);
    Human* hero = MakeHero({-5, 0, 0});
    HumanoidStatusNPC* victim = Spawn({-3, 0, 3});
    victim->OnHit(DamageType::Bullet, nullptr, 5, Vector3::zero, Vector3::forward, 0);
    EXPECT_EQ(victim->BaseNPC->CurrentControllerType(), Kind::Simple) << "a hit from nobody alarms nobody";
    victim->OnHit(DamageType::Bullet, hero, 5, Vector3::zero, Vector3::forward, 0);
    EXPECT_EQ(victim->BaseNPC->CurrentControllerType(), Kind::Smart);
    // Both hits hurt, also the one from nobody: 100 − 5 − 5 = 90.
    EXPECT_FLOAT_EQ(victim->Health.Current, 90);

    Step(110);  // the hero's next alarm
    HumanoidStatusNPC* unseen = Spawn({5, 0, 0});
    unseen->OnHit(DamageType::Bullet, hero, 5, Vector3::zero, Vector3::forward, 0);
    EXPECT_EQ(unseen->BaseNPC->CurrentControllerType(), Kind::Simple) << "behind a wall the hero cannot see through";
}

TEST_F(NpcStatusTest, NoStepOfWalkingLyingOrGettingUpAllocates) {
    HumanoidStatusNPC* npc = Spawn();
    // The first knock-down makes the copies and the callback lists, as the pools do at load.
    npc->ReplaceOnRagdoll(true);
    Step(60);
    npc->CurrentWakeUper()->DeInitRagdoll(false, true, false);
    Step(60);

    std::uint64_t before = AllocationCount();
    Step(120);
    EXPECT_EQ(AllocationCount() - before, 0u) << "walking";
    // The count is read afresh before each phase, so an allocation is blamed on the phase that
    // made it and those of the checks in between are left out.
    before = AllocationCount();
    npc->ReplaceOnRagdoll(true);
    EXPECT_EQ(AllocationCount() - before, 0u) << "the knock-down";
    before = AllocationCount();
    Step(60);
    EXPECT_EQ(AllocationCount() - before, 0u) << "lying";
    before = AllocationCount();
    npc->CurrentWakeUper()->DeInitRagdoll(false, true, false);
    EXPECT_EQ(AllocationCount() - before, 0u) << "the hand-back";
}

// A vehicle's dummy driver whose NPC template has 70 of 90 health and a gang's defence.
class DriverStatusTest : public NpcWorld {
protected:
    // The values are set on the NPC template, which the dummy driver points to. They differ from a
    // plain 100 of 100, so a driver that failed to take them over would be noticed.
    DriverStatusTest() {
        auto* status = walker->GetComponent<HumanoidStatusNPC>();
        status->Health.Setup(70, 90);
        status->Faction = Faction::Gang;
        status->Defence.SetValue(DamageType::Bullet, 0.5f);
        seat = GameObject::Create("Seat");
        dummy = seat->AddComponent<Game::Vehicle::DummyDriver>();
        dummy->DriverNPC = walker;
        driverTemplate = Template(R"({"name": "DriverStatus", "components": [{"type": "DriverStatus"}]})");
    }

    DriverStatus* Seat(bool vulnerable) {
        auto* driver = pools->GetFromPool(driverTemplate)->GetComponent<DriverStatus>();
        // Passing false for `vulnerable` puts the driver in an armoured vehicle.
        driver->Init(seat, vulnerable);
        return driver;
    }

    GameObject* seat = nullptr;
    Game::Vehicle::DummyDriver* dummy = nullptr;
    GameObject* driverTemplate = nullptr;
};

TEST_F(DriverStatusTest, ASeatedDriverTakesTheNpcsHealthDefenceAndFaction) {
    DriverStatus* driver = Seat(true);
    EXPECT_FALSE(driver->IsPlayer());
    EXPECT_FALSE(driver->InArmoredVehicle());
    EXPECT_FLOAT_EQ(driver->Health.Current, 70);
    EXPECT_FLOAT_EQ(driver->Health.Max, 90);
    EXPECT_EQ(driver->Faction, Faction::Gang);
    // The template's defence stops half of the bullet: 20 becomes 10, and 70 − 10 = 60.
    driver->OnHit(DamageType::Bullet, nullptr, 20, Vector3::zero, Vector3::zero, 0);
    EXPECT_FLOAT_EQ(driver->Health.Current, 60);

    // The defence covers Bullet alone, so the full 100 meets the 60 left and kills.
    driver->OnHit(DamageType::Explosion, nullptr, 100, Vector3::zero, Vector3::zero, 0);
    EXPECT_TRUE(driver->IsDead());
    EXPECT_TRUE(dummy->DriverDead) << "the driver dies in the seat";
    EXPECT_TRUE(InPool(driver->gameObject()));
}

TEST_F(DriverStatusTest, AnArmouredVehiclesDriverTakesOnlyInstantDamage) {
    DriverStatus* driver = Seat(false);
    EXPECT_TRUE(driver->InArmoredVehicle());
    // Unarmoured, these four would take 15 + 30 + 30 + 30 = 105, more than the driver's 70, so any
    // that got through would show.
    for (const DamageType type : {DamageType::Bullet, DamageType::Explosion, DamageType::MeleeHit, DamageType::Collision}) {
        driver->OnHit(type, nullptr, 30, Vector3::zero, Vector3::zero, 0);
    }
    EXPECT_FLOAT_EQ(driver->Health.Current, 70);
    driver->OnHit(DamageType::Instant, nullptr, 30, Vector3::zero, Vector3::zero, 0);
    EXPECT_FLOAT_EQ(driver->Health.Current, 40);
}

TEST_F(DriverStatusTest, TheHerosSeatPassesItsHitsToTheHeroAndArmourStopsThemUnlessTheHeroTransforms) {
    auto* hero = GameObject::Create("Hero")->AddComponent<Player>();
    hero->Faction = Faction::Player;
    hero->Health.Setup(50, 100);
    auto* driver = pools->GetFromPool(driverTemplate)->GetComponent<DriverStatus>();
    // The hero's own object is given as the seat, which is how the status comes to treat its
    // driver as the player.
    driver->Init(hero->gameObject(), false);
    EXPECT_TRUE(driver->IsPlayer());
    EXPECT_EQ(driver->Faction, Faction::Player);
    EXPECT_FLOAT_EQ(driver->Health.Current, 50);

    driver->OnHit(DamageType::Bullet, nullptr, 10, Vector3::zero, Vector3::zero, 0);
    EXPECT_FLOAT_EQ(hero->Health.Current, 50) << "armour";
    driver->OnHit(DamageType::Instant, nullptr, 10, Vector3::zero, Vector3::zero, 0);
    EXPECT_FLOAT_EQ(hero->Health.Current, 40);
    EXPECT_FLOAT_EQ(driver->Health.Current, 50) << "the hero's own health takes the hit";
    hero->IsTransformer = true;
    // The same bullet that the armour stopped above now goes through, and the hero drops from 40
    // to 30.
    driver->OnHit(DamageType::Bullet, nullptr, 10, Vector3::zero, Vector3::zero, 0);
    EXPECT_FLOAT_EQ(hero->Health.Current, 30);
}

}  // namespace
