// The projectile that leaves an effect area where it lands.
#include "gun_fixture.h"

#include "combat/effect_area.h"
#include "combat/effect_area_projectile.h"
#include "combat/explosion.h"
#include "combat/range_weapon_projectile.h"

using namespace gun_test;

namespace {

// These two repeat the EffectDuration and ReturnToPoolDelay written in the templates below. Change
// them together, or the waits in the tests no longer match the area's life.
constexpr float kAreaDuration = 2;
constexpr float kReturnDelay = 1;

class EffectAreaProjectileTest : public GunRange {
protected:
    EffectAreaProjectileTest() {
        // The counter records where each blast is taken from the pool, which gives the tests both
        // the number of explosions and their position.
        blast = Template(R"({"name":"Blast","components":[{"type":"Explosion"},{"type":"TakenCounter"}]})");
        area = Template(R"({"name":"Puddle","components":[
            {"type":"SphereCollider","radius":2},
            {"type":"EffectArea","EffectDuration":2}]})");
        GameObject* made = Template(R"({"name":"FireFlask","components":[
            {"type":"Rigidbody","mass":1,"useGravity":false},
            {"type":"SphereCollider","radius":0.2},
            {"type":"EffectAreaProjectile","ExplosionRange":6,"ExplosionDamage":80,"ExplosionForce":800,
             "ProjectileDamage":30,"MaxFlightTime":5,"ReturnToPoolDelay":1}]})");
        flask = made->GetComponent<EffectAreaProjectile>();
        // The prefabs are set on the flask's template, the same object the launcher is given as
        // its projectile.
        flask->ExplosionPrefab = blast;
        flask->AreaEffectPrefab = area;
        shooter = MakeTarget("Shooter", Faction::Gang, Vector3::zero);
        // The launcher's 50 differs from the flask's own ProjectileDamage of 30, so the health
        // check can tell which of the two was applied.
        launcher = GiveGun<RangeWeaponProjectile>(shooter, 50);
        launcher->Projectile = made;
        launcher->ProjectileSpeedRate = 10;
        launcher->WeaponDamageType = DamageType::Bullet;
    }

    template <class T>
    int InUse() const {
        T* found[8] = {};
        return pools->GetItemInUse<T>(found);
    }

    // Gives the first area in use, or null when none is out of the pool. The tests take at most
    // one at a time.
    EffectArea* TakenArea() const {
        EffectArea* found[8] = {};
        return pools->GetItemInUse<EffectArea>(found) > 0 ? found[0] : nullptr;
    }

    GameObject* blast = nullptr;
    GameObject* area = nullptr;
    EffectAreaProjectile* flask = nullptr;
    HitEntity* shooter = nullptr;
    RangeWeaponProjectile* launcher = nullptr;
};

TEST_F(EffectAreaProjectileTest, ALandingDamagesExplodesAndLeavesAnActiveAreaThatGoesBackAfterItsTime) {
    HitEntity* target = MakeTarget("Target", Faction::Police, {0, 0, 6});
    launcher->Attack(shooter, Vector3::forward);
    ASSERT_EQ(InUse<EffectAreaProjectile>(), 1);
    double elapsed = 0;
    // Stops in the step in which the flask is back. The limit of 2 seconds makes a flask that does
    // not land fail the assertion below instead of looping for ever.
    while (InUse<EffectAreaProjectile>() > 0 && elapsed < 2) {
        Step(1, 0.02);
        elapsed += 0.02;
    }
    ASSERT_EQ(InUse<EffectAreaProjectile>(), 0) << "the flask went back to its pool at once";
    EXPECT_FLOAT_EQ(target->Health.Current, 50) << "the touch does the launcher's damage";
    EXPECT_EQ(target->LastDamageType, DamageType::Bullet);
    ASSERT_EQ(TakenCounter::Taken().size(), 1u) << "one explosion";

    EffectArea* puddle = TakenArea();
    ASSERT_NE(puddle, nullptr);
    EXPECT_TRUE(puddle->IsActive());
    const Vector3 at = puddle->transform()->position();
    EXPECT_NEAR(Vector3::Distance(at, TakenCounter::Taken()[0]), 0, 1e-4f) << "where the flask exploded";
    // The flask has a radius of 0.2 and touches the near side of the target, so it lands short of
    // the target's centre at z = 6.
    EXPECT_NEAR(at.z, 5.3f, 0.5f);
    EXPECT_NEAR(Vector3::Dot(puddle->transform()->forward(), (Vector3::zero - at).normalized()), 1, 1e-3f)
        << "it faces the world's origin";

    // Back once its effect and the delay have run, not before.
    Step(static_cast<int>((kAreaDuration + kReturnDelay - 0.2f) / 0.02f), 0.02);
    EXPECT_TRUE(puddle->gameObject()->activeSelf());
    EXPECT_FALSE(puddle->IsActive()) << "its effect is over";
    // The steps above cover 2 + 1 − 0.2 = 2.8 seconds. Another 20 steps add 0.4, which passes the
    // 3 seconds after which the area goes back.
    Step(20, 0.02);
    EXPECT_FALSE(puddle->gameObject()->activeSelf());
    EXPECT_EQ(TakenArea(), nullptr);
}

TEST_F(EffectAreaProjectileTest, TheDelayedReturnSparesAnAreaTakenAgainByAnotherUser) {
    MakeTarget("Target", Faction::Police, {0, 0, 6});
    launcher->Attack(shooter, Vector3::forward);
    // One second is enough for the flask to land, yet well before the delayed return is due.
    Step(50, 0.02);
    EffectArea* puddle = TakenArea();
    ASSERT_NE(puddle, nullptr);
    // Returned early and taken again, so the pending return now refers to an object with a new
    // user. The assertion that it is the same object keeps the test meaningful.
    pools->ReturnToPool(puddle->gameObject());
    GameObject* again = pools->GetFromPool(area);
    ASSERT_EQ(again, puddle->gameObject());
    // Waits 4 seconds, one more than effect and delay together, so the old return has had its
    // chance to act.
    Step(static_cast<int>((kAreaDuration + kReturnDelay + 1) / 0.02f), 0.02);
    EXPECT_TRUE(again->activeSelf());
}

TEST_F(EffectAreaProjectileTest, AFlightThatTouchesNothingExplodesWithoutAnArea) {
    launcher->Attack(shooter, Vector3::up);
    // Six seconds of flight outlast the MaxFlightTime of 5, so the flask explodes by time and not
    // by touch.
    Step(300, 0.02);
    EXPECT_EQ(InUse<EffectAreaProjectile>(), 0);
    EXPECT_EQ(TakenCounter::Taken().size(), 1u);
    EXPECT_EQ(TakenArea(), nullptr);
}

}  // namespace
