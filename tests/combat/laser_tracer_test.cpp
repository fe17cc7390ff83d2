/*
 * Checks the line a laser gun draws for a shot: where its points lie, how long it stays and when
 * it returns to the pool. The geometry tests write the gun's last hit by hand and call ShootLaser,
 * while the others fire the gun and let the tracer follow the attack. One line is taken from the
 * pool and redrawn shot after shot, and disabling the tracer gives it back.
 */
#include "gun_fixture.h"

#include "combat/fire_eyes.h"
#include "combat/fire_eyes_tracer.h"
#include "combat/laser_tracer.h"

using namespace gun_test;

namespace {

class LaserTracerTest : public GunRange {
protected:
    // The gun comes back through the reference and the tracer as the result, because the tests
    // need both. Each call also makes a new shooter at the origin.
    template <class Gun = RangedWeapon, class Tracer = LaserTracer>
    Tracer* GiveLaser(Gun*& gun) {
        HitEntity* shooter = MakeTarget("Shooter", Faction::Gang, Vector3::zero);
        gun = GiveGun<Gun>(shooter);
        auto* tracer = gun->gameObject()->template AddComponent<Tracer>();
        tracer->LaserPrefab = line->GetComponent<LineRenderer>();
        tracer->LifeTime = 0.1f;
        return tracer;
    }

    // This initializer runs after the GunRange constructor, so the pool manager already exists
    // when the template is built.
    GameObject* line = Template(R"({"name":"Laser","components":[{"type":"LineRenderer"}]})");
};

TEST_F(LaserTracerTest, TheLineRunsFromTheMuzzleToTheRaysEndInSegments) {
    struct Case {
        float segment;
        float length;
        int points;
    };
    // Points stand one segment apart, with the ray's end as the last one. 3.5 m in 1 m segments
    // gives 0, 1, 2, 3 and 3.5, five points; exactly 3 m gives four, with no doubled end. A zero
    // or negative segment, or one longer than the ray, leaves just the two ends.
    const Case cases[] = {{1, 3.5f, 5}, {1, 3, 4}, {0.5f, 3, 7}, {0, 3, 2}, {-1, 3, 2}, {5, 3, 2}};
    for (const Case& c : cases) {
        RangedWeapon* gun = nullptr;
        LaserTracer* tracer = GiveLaser(gun);
        tracer->SegmentLength = c.segment;
        const Vector3 muzzle = gun->Muzzle->position();
        // The direction has length 2, so the inner points land in the right place only if that
        // length does not stretch the spacing.
        gun->LastHitDirectionVector = {0, 0, 2};
        gun->LastHitPosition = muzzle + Vector3{0, 0, c.length};
        tracer->ShootLaser();
        LineRenderer* laser = tracer->CurrentLaser();
        ASSERT_NE(laser, nullptr);
        ASSERT_EQ(laser->positionCount(), c.points) << c.segment << " " << c.length;
        EXPECT_EQ(laser->GetPosition(0), muzzle);
        EXPECT_NEAR(Vector3::Distance(laser->GetPosition(c.points - 1), gun->LastHitPosition), 0, 1e-4f);
        for (int k = 1; k < c.points - 1; ++k) EXPECT_NEAR(laser->GetPosition(k).z, muzzle.z + k * c.segment, 1e-4f);
        // Switching off the shooter takes its gun and tracer along before the next case puts
        // another shooter on the same spot.
        gun->transform()->parent()->gameObject()->SetActive(false);
    }
}

TEST_F(LaserTracerTest, ARayThatEndedNowhereDrawsAHundredMetres) {
    RangedWeapon* gun = nullptr;
    LaserTracer* tracer = GiveLaser(gun);
    tracer->SegmentLength = 0;
    gun->LastHitDirectionVector = Vector3::up;
    // A zero hit position means that the ray met nothing, so the end is worked out from the muzzle
    // and the direction instead.
    gun->LastHitPosition = Vector3::zero;
    tracer->ShootLaser();
    EXPECT_EQ(tracer->CurrentLaser()->GetPosition(1), gun->Muzzle->position() + Vector3::up * 100);
}

TEST_F(LaserTracerTest, EachShotDrawsTheLineWhichHidesAfterItsLifeAndGoesBackWhenDisabled) {
    RangedWeapon* gun = nullptr;
    LaserTracer* tracer = GiveLaser(gun);
    tracer->LaserScatter = 0.05f;
    gun->Attack(gun->WeaponOwner(), Vector3::forward);
    LineRenderer* laser = tracer->CurrentLaser();
    ASSERT_NE(laser, nullptr);
    // Nothing stands in the way, so the ray ends at the gun's AttackDistance of 50 m: 50 segments
    // of 1 m, 51 points.
    EXPECT_EQ(laser->positionCount(), 51);
    // Only the points between the two ends are checked for scatter. The shot runs along z from x =
    // y = 0, so x and y are the scatter itself.
    for (int k = 1; k < 50; ++k) {
        EXPECT_LE(std::abs(laser->GetPosition(k).x), 0.05f + 1e-5f);
        EXPECT_LE(std::abs(laser->GetPosition(k).y), 0.05f + 1e-5f);
    }
    // Three frames are 0.06 s, inside the 0.1 s life; three more make 0.12 s. The line is then
    // hidden by dropping its points while the tracer keeps hold of it.
    Step(3, 0.02);
    EXPECT_EQ(laser->positionCount(), 51);
    Step(3, 0.02);
    EXPECT_EQ(laser->positionCount(), 0);
    // The next shot takes no second line from the pool.
    Ready(gun);
    gun->Attack(gun->WeaponOwner(), Vector3::forward);
    EXPECT_EQ(tracer->CurrentLaser(), laser);
    tracer->SetEnabled(false);
    EXPECT_EQ(tracer->CurrentLaser(), nullptr);
    EXPECT_FALSE(laser->gameObject()->activeSelf());
    EXPECT_EQ(laser->positionCount(), 0);
}

TEST_F(LaserTracerTest, TheEyeBeamsDrawASecondLineFromTheSecondMuzzle) {
    FireEyes* eyes = nullptr;
    auto* tracer = GiveLaser<FireEyes, FireEyesTracer>(eyes);
    tracer->SegmentLength = 0;
    GameObject* second = GameObject::Create("SecondMuzzle");
    second->transform()->SetParent(eyes->transform(), false);
    // The 0.1 m offset keeps the two muzzles apart, so a second line drawn from the first muzzle
    // would fail.
    second->transform()->SetLocalPosition({0.1f, 0, 1});
    eyes->SecondMuzzle = second->transform();
    eyes->Attack(eyes->WeaponOwner(), Vector3::forward);
    ASSERT_NE(tracer->SecondLaser(), nullptr);
    EXPECT_EQ(tracer->SecondLaser()->GetPosition(0), second->transform()->position());
    EXPECT_EQ(tracer->CurrentLaser()->positionCount(), 2);
    Step(6, 0.02);
    EXPECT_EQ(tracer->CurrentLaser()->positionCount(), 0);
    EXPECT_EQ(tracer->SecondLaser()->positionCount(), 0);
    // The pointer is kept because SecondLaser() is null once the tracer is disabled.
    LineRenderer* secondLine = tracer->SecondLaser();
    tracer->SetEnabled(false);
    EXPECT_EQ(tracer->SecondLaser(), nullptr);
    EXPECT_FALSE(secondLine->gameObject()->activeSelf());
}

}  // namespace
