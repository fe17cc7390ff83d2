/*
 * Checks projectiles from launch to explosion, both the thrown kind and the homing kind. A
 * launcher takes a copy of its projectile template from the pool and sets it off; on contact, or
 * when its flight time runs out, the copy goes back and a blast is taken in its place. Tests fire,
 * step the world and look at three things: the projectile still in flight, the recorded blasts and
 * the target's health. The expected times follow from steps of 0.02 s, a speed of 10 and a flight
 * time of 5 s.
 */
#include "gun_fixture.h"

#include "combat/ballistic_projectile.h"
#include "combat/explosion.h"
#include "combat/homing_projectile.h"
#include "combat/range_weapon_projectile.h"

#include <string>

using namespace gun_test;

ENGINE_TYPE(gun_test::TakenCounter, engine::Behaviour)

namespace {

class ProjectileTest : public GunRange {
protected:
    ProjectileTest() {
        // The counter sits on the blast template beside the explosion, so a blast taken from the
        // pool leaves its position in a shared list.
        blast = Template(R"({"name":"Blast","components":[{"type":"Explosion"},{"type":"TakenCounter"}]})");
    }

    // A projectile template of `kind` without gravity: 80 blast damage, 30 touch damage.
    GameObject* ProjectileTemplate(const std::string& kind, const std::string& name, bool gravity = false) {
        // The three damage figures differ from the launcher's 50, so a test can tell from the
        // health lost which source applied.
        GameObject* made = Template(R"({"name":")" + name + R"(","components":[
            {"type":"Rigidbody","mass":1,"useGravity":)" + (gravity ? "true" : "false") + R"(},
            {"type":"SphereCollider","radius":0.2},
            {"type":")" + kind + R"(","ExplosionRange":6,"ExplosionDamage":80,"ExplosionForce":800,
             "ProjectileDamage":30,"MaxFlightTime":5}]})");
        // The prefab is an object pointer and is set here, once the template exists.
        made->GetComponent<Projectile>()->ExplosionPrefab = blast;
        return made;
    }

    RangeWeaponProjectile* GiveLauncher(HitEntity* owner, GameObject* projectile, float speed = 10) {
        // The 50 is the weapon's damage. It replaces the template's 30 on a normal thrown shot but
        // not on a point-blank one.
        auto* launcher = GiveGun<RangeWeaponProjectile>(owner, 50);
        launcher->Projectile = projectile;
        launcher->ProjectileSpeedRate = speed;
        // This share is taken off the target's defence before damage is worked out.
        launcher->DefenceIgnorence = 0.25f;
        launcher->WeaponDamageType = DamageType::Bullet;
        return launcher;
    }

    template <class T>
    T* InFlight() const {
        // Room for four is enough, since the callers have one projectile in flight at a time. With
        // several, the first one reported is returned.
        T* found[4] = {};
        const int count = pools->GetItemInUse<T>(found);
        return count > 0 ? found[0] : nullptr;
    }

    // The list behind this is static and keeps growing, so a test that repeats its shot clears it
    // before each round.
    static int Explosions() { return static_cast<int>(TakenCounter::Taken().size()); }

    GameObject* blast = nullptr;
};

TEST_F(ProjectileTest, AGrenadeTouchesItsTargetWithTheLaunchersDamageAndExplodes) {
    HitEntity* shooter = MakeTarget("Shooter", Faction::Gang, Vector3::zero);
    HitEntity* target = MakeTarget("Target", Faction::Police, {0, 0, 6});
    // Half of bullet damage is blocked, less the launcher's 0.25 of piercing.
    target->Defence.SetValue(DamageType::Bullet, 0.5f);
    RangeWeaponProjectile* launcher = GiveLauncher(shooter, ProjectileTemplate("BallisticProjectile", "Grenade"));
    launcher->Attack(shooter, Vector3::forward);
    auto* grenade = InFlight<BallisticProjectile>();
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(launcher->ammoInCartridgeCount, 9);
    // The touch is the launcher's, the blast the template's.
    EXPECT_FLOAT_EQ(grenade->ProjectileDamage, 50);
    EXPECT_FLOAT_EQ(grenade->FinalExplosionDamage(), 80);
    EXPECT_FLOAT_EQ(grenade->FinalExplosionForce(), 800);
    // One second of flight covers 10 units, enough to reach the target at 6.
    Step(50, 0.02);
    // 50 × (1 − (0.5 − 0.25))
    EXPECT_FLOAT_EQ(target->Health.Current, 62.5f);
    EXPECT_EQ(target->LastDamageType, DamageType::Bullet);
    EXPECT_EQ(Explosions(), 1);
    EXPECT_NEAR(TakenCounter::Taken()[0].z, 5.3f, 0.5f);
    EXPECT_EQ(InFlight<BallisticProjectile>(), nullptr);
    // The pointer is still usable because a spent grenade is switched off and kept by its pool,
    // not destroyed.
    EXPECT_FALSE(grenade->gameObject()->activeSelf());
}

TEST_F(ProjectileTest, AProjectileThatTouchesAWallStillExplodes) {
    for (const bool homing : {false, true}) {
        TakenCounter::Taken().clear();
        HitEntity* shooter = MakeTarget("Shooter", Faction::Gang, Vector3::zero);
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 0, 6});
        wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.5f});
        RangeWeaponProjectile* launcher =
            GiveLauncher(shooter, ProjectileTemplate(homing ? "HomingProjectile" : "BallisticProjectile", homing ? "Rocket" : "Grenade"));
        // The homing shot is aimed at z = 12, well behind the wall at 6, so it meets the wall
        // before its goal.
        if (homing) launcher->HomingAttack(shooter, Vector3{0, 0, 12});
        else launcher->Attack(shooter, Vector3::forward);
        // Two seconds is less than the flight time of 5 s, so an explosion by now comes from the
        // contact and not from the clock.
        Step(100, 0.02);
        EXPECT_EQ(Explosions(), 1) << homing;
        EXPECT_EQ(InFlight<Projectile>(), nullptr) << homing;
        // The shooter and the wall are switched off, as the second round puts new ones in the same
        // places.
        shooter->gameObject()->SetActive(false);
        wall->SetActive(false);
    }
}

TEST_F(ProjectileTest, APointBlankShotExplodesAtOnceWithTheTemplatesValues) {
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 1, -3});
    aim->Camera = eye->AddComponent<Camera>();
    Player* hero = MakeHero();
    HitEntity* close = MakeTarget("Close", Faction::Police, {0, 0, 0.9f});
    RangeWeaponProjectile* launcher = GiveLauncher(hero, ProjectileTemplate("BallisticProjectile", "Grenade"));
    // No direction is given, so the shot follows the hero's aim, which is why the camera was set
    // up first.
    launcher->Attack(hero);
    // No step has run since the attack, so the explosion happened inside that call and no
    // projectile was left flying.
    EXPECT_EQ(InFlight<Projectile>(), nullptr);
    ASSERT_EQ(Explosions(), 1);
    EXPECT_NEAR(Vector3::Distance(TakenCounter::Taken()[0], {0, 1, 0.4f}), 0, 1e-3f);
    // The template's touch (30, an explosion's), not the launcher's 50.
    EXPECT_FLOAT_EQ(close->Health.Current, 70);
    EXPECT_EQ(close->LastDamageType, DamageType::Explosion);
    // The shot still costs one of the ten rounds.
    EXPECT_EQ(launcher->ammoInCartridgeCount, 9);
}

TEST_F(ProjectileTest, TheThrowAddsTheCurveAndTheCarriersVelocity) {
    struct Case {
        float curve;
        Vector3 carrier;
        Vector3 expected;
    };
    // The curve is a share of the speed, added upwards: 0.3 × 10 = 3. The carrier's velocity is
    // simply added: (2, 0, 5) + (0, 0, 10) = (2, 0, 15).
    const Case cases[] = {
        {0, Vector3::zero, {0, 0, 10}},
        {0.3f, Vector3::zero, {0, 3, 10}},
        {0, {2, 0, 5}, {2, 0, 15}},
    };
    for (const Case& c : cases) {
        HitEntity* shooter = MakeTarget("Shooter", Faction::Gang, Vector3::zero);
        RangeWeaponProjectile* launcher = GiveLauncher(shooter, ProjectileTemplate("BallisticProjectile", "Grenade"));
        launcher->CurveRate = c.curve;
        if (c.carrier != Vector3::zero) {
            GameObject* vehicle = GameObject::Create("Vehicle");
            // The vehicle is put 20 below the line of fire, so its body lends its velocity without
            // touching the grenade.
            vehicle->transform()->SetPosition({0, -20, 0});
            auto* body = vehicle->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            body->SetVelocity(c.carrier);
            launcher->BaseRigidbody = body;
        }
        launcher->Attack(shooter, Vector3::forward);
        auto* grenade = InFlight<BallisticProjectile>();
        ASSERT_NE(grenade, nullptr);
        Step(1, 0.02);  // the change shows after the step; nothing else pulls at it
        const Vector3 velocity = grenade->GetComponent<Rigidbody>()->velocity();
        EXPECT_NEAR(Vector3::Distance(velocity, c.expected), 0, 1e-3f) << c.curve;
        // Ends the flight by hand, so that InFlight finds the next case's grenade and not this
        // one.
        grenade->DeInit();
        shooter->gameObject()->SetActive(false);
    }
}

TEST_F(ProjectileTest, ShortInitFormsKeepTheTemplatesDamage) {
    GameObject* grenadeTemplate = ProjectileTemplate("BallisticProjectile", "Grenade");
    GameObject* rocketTemplate = ProjectileTemplate("HomingProjectile", "Rocket");
    HitEntity* owner = MakeTarget("Owner", Faction::Gang, Vector3::zero);
    // Taken straight from the pool with no launcher involved, so the template's own values are all
    // the projectile has to go by.
    auto* grenade = pools->GetFromPool(grenadeTemplate)->GetComponent<BallisticProjectile>();
    grenade->Init(owner);
    EXPECT_FLOAT_EQ(grenade->ExplosionDamage, 80);
    EXPECT_FLOAT_EQ(grenade->ProjectileDamage, 30);
    EXPECT_FLOAT_EQ(grenade->FinalExplosionDamage(), 80);
    EXPECT_EQ(grenade->HitDamageType, DamageType::Explosion);
    auto* rocket = pools->GetFromPool(rocketTemplate)->GetComponent<HomingProjectile>();
    rocket->Init(owner);
    EXPECT_FLOAT_EQ(rocket->ProjectileDamage, 30);
    EXPECT_FLOAT_EQ(rocket->ExplosionDamage, 80);
    EXPECT_TRUE(rocket->IsSimple());
}

TEST_F(ProjectileTest, AShotAtTheSkyExplodesWhenItsFlightTimeIsUp) {
    HitEntity* shooter = MakeTarget("Shooter", Faction::Gang, Vector3::zero);
    RangeWeaponProjectile* launcher = GiveLauncher(shooter, ProjectileTemplate("BallisticProjectile", "Grenade"));
    launcher->Attack(shooter, Vector3::up);
    // 240 steps are 4.8 s, just short of the 5 s limit; the 20 that follow make 5.2 s.
    Step(240, 0.02);
    EXPECT_NE(InFlight<BallisticProjectile>(), nullptr);
    EXPECT_EQ(Explosions(), 0);
    Step(20, 0.02);
    EXPECT_EQ(InFlight<BallisticProjectile>(), nullptr);
    EXPECT_EQ(Explosions(), 1);
}

TEST_F(ProjectileTest, RepeatedShotsAtTheSkyNeverFillTheirPool) {
    HitEntity* shooter = MakeTarget("Shooter", Faction::Gang, Vector3::zero);
    RangeWeaponProjectile* launcher = GiveLauncher(shooter, ProjectileTemplate("BallisticProjectile", "Grenade"));
    // Endless ammunition is needed, since ten rounds would be gone long before the minute of
    // firing below ends.
    launcher->IsFiniteAmmo = false;
    launcher->AttackDelay = 0.1f;
    for (int frame = 0; frame < 3000; ++frame) {
        // Firing waits until the launcher reports it is ready, so AttackDelay sets the rate and
        // not the frame.
        if (launcher->GetRangedAttackState() == RangedAttackState::Shoot) launcher->Attack(shooter, Vector3::up);
        Step(1, 0.02);
    }
    BallisticProjectile* flying[128] = {};
    // One shot in 0.1 s with 5 s in the air allows at most 51 at once. The array holds 128, so the
    // count is not cut short by its size.
    EXPECT_LE(pools->GetItemInUse<BallisticProjectile>(flying), 5 / 0.1 + 1);
    // Shows that shots kept being fired and finished, without which the bound above would hold for
    // an idle launcher.
    EXPECT_GT(Explosions(), 200);
}

TEST_F(ProjectileTest, AHomingShotFliesToItsFirstPointThenRestsAtItsEnd) {
    GameObject* rocketTemplate = ProjectileTemplate("HomingProjectile", "Rocket");
    // The point is an offset from the muzzle. The waypoint checked below is (0, 2, 2), which puts
    // the muzzle at (0, 0, 1).
    rocketTemplate->GetComponent<HomingProjectile>()->FirstPoint = {0, 2, 1};
    HitEntity* shooter = MakeTarget("Shooter", Faction::Gang, Vector3::zero);
    RangeWeaponProjectile* launcher = GiveLauncher(shooter, rocketTemplate);
    launcher->HomingAttack(shooter, Vector3{0, 2, 20});
    auto* rocket = InFlight<HomingProjectile>();
    ASSERT_NE(rocket, nullptr);
    auto* contact = rocket->GetComponent<SphereCollider>();
    // The contact is off on the first leg and comes on when the waypoint is reached, so the shot
    // cannot explode on something beside the muzzle.
    EXPECT_FALSE(contact->enabled());
    EXPECT_TRUE(rocket->HomingToFirstPos());
    // The first point is √5 ≈ 2.24 m off the muzzle: 11.2 steps of 0.2 m at 10 m/s.
    Step(12, 0.02);
    EXPECT_FALSE(rocket->HomingToFirstPos());
    EXPECT_TRUE(rocket->HomingToTarget());
    EXPECT_TRUE(contact->enabled());
    // At most one step of the second leg past the waypoint.
    EXPECT_LE(Vector3::Distance(rocket->transform()->position(), {0, 2, 2}), 0.1f + 0.2f);
    // The second leg is 18 units, about 90 steps, so 100 bring the rocket to its end. Having hit
    // nothing, it stays there without exploding.
    Step(100, 0.02);
    EXPECT_FALSE(rocket->HavePosition());
    EXPECT_NEAR(Vector3::Distance(rocket->transform()->position(), {0, 2, 20}), 0, 0.011f);
    EXPECT_EQ(Explosions(), 0);
    // Resting, it explodes when its flight time is up.
    Step(150, 0.02);
    EXPECT_EQ(InFlight<HomingProjectile>(), nullptr);
    EXPECT_EQ(Explosions(), 1);
}

TEST_F(ProjectileTest, AHomingShotFollowsAMovingTargetAndExplodesOnContact) {
    GameObject* rocketTemplate = ProjectileTemplate("HomingProjectile", "Rocket");
    rocketTemplate->GetComponent<HomingProjectile>()->FirstPoint = {0, 0, 1};
    HitEntity* shooter = MakeTarget("Shooter", Faction::Gang, Vector3::zero);
    HitEntity* target = MakeTarget("Target", Faction::Police, {0, 0, 8});
    RangeWeaponProjectile* launcher = GiveLauncher(shooter, rocketTemplate);
    launcher->HomingAttack(shooter, target);
    auto* rocket = InFlight<HomingProjectile>();
    ASSERT_NE(rocket, nullptr);
    int frames = 0;
    // The limit of 200 frames is 4 s, less than the flight time, so the loop cannot end because
    // the rocket timed out.
    while (InFlight<HomingProjectile>() && frames < 200) {
        // The target drifts sideways at 2.5 units a second while the rocket flies.
        target->transform()->SetPosition(target->transform()->position() + Vector3{0.05f, 0, 0});
        Step(1, 0.02);
        ++frames;
    }
    EXPECT_LT(frames, 200);
    // The touch is always an explosion's, without piercing.
    EXPECT_FLOAT_EQ(target->Health.Current, 50);
    EXPECT_EQ(target->LastDamageType, DamageType::Explosion);
    EXPECT_EQ(Explosions(), 1);
    // The target began at x = 0, so a blast beyond 1 shows that the rocket followed it and did not
    // fly to the place first aimed at.
    EXPECT_GT(TakenCounter::Taken()[0].x, 1.0f);
}

TEST_F(ProjectileTest, AHomingShotAtItsOwnOwnerSpendsTheShotAndLaunchesNothing) {
    HitEntity* shooter = MakeTarget("Shooter", Faction::Gang, Vector3::zero);
    RangeWeaponProjectile* launcher = GiveLauncher(shooter, ProjectileTemplate("HomingProjectile", "Rocket"));
    int performed = 0;
    launcher->PerformAttackEvent.Subscribe([&](Weapon*) { ++performed; });
    launcher->HomingAttack(shooter, shooter);
    // The launcher treats this as a normal attack: its event fires once and the count falls from
    // ten to nine, yet no rocket is in flight.
    EXPECT_EQ(performed, 1);
    EXPECT_EQ(launcher->ammoInCartridgeCount, 9);
    EXPECT_EQ(InFlight<HomingProjectile>(), nullptr);
}

}  // namespace
