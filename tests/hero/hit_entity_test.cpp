/*
 * Pins down how a hit passes through an entity's defence into its health, its last-hit record and
 * its events, and how death, resurrection and healing change what later calls do. Most tests build
 * a fresh target with 100 health, call OnHit or Die directly and read the result without stepping
 * frames. The last tests work on Defence values alone, covering limits, operators and repeated
 * entries.
 */
#include "hero_fixture.h"

using namespace hero_test;

ENGINE_TYPE(hero_test::CountingNPC, Game::Enemy::BaseStatusNPC)

namespace {

class HitEntityTest : public HeroWorld {};

// The reduction is taken off the multiplier, not below zero, and the rest is the share of damage
// absorbed. For 0.8 and 0.5 the share is 0.3, so a hit of 50 costs 35 and leaves 65.
struct DefenceCase {
    DamageType type;
    float multiplier;
    float defenceReduction;
    float expectedHealth;  // after a hit of 50 on 100
};

TEST_F(HitEntityTest, EveryDamageTypeIsReducedByItsOwnMultiplierOnly) {
    const DamageType all[] = {DamageType::Instant, DamageType::MeleeHit, DamageType::Bullet, DamageType::Explosion,
                              DamageType::Water, DamageType::Collision, DamageType::Energy};
    for (DamageType protectedType : all) {
        for (DamageType hitType : all) {
            // Each of the 49 pairs needs its own target, since health carries over between hits. A
            // matching type costs 50 × 0.6 = 30 and leaves 70; a hit of another type costs the
            // full 50.
            HitEntity* e = Make("Target", Faction::Civilian);
            e->Defence.SetValue(protectedType, 0.4f);
            e->OnHit(hitType, nullptr, 50, Vector3::zero, Vector3::forward, 0);
            const float expected = hitType == protectedType ? 70.0f : 50.0f;
            EXPECT_FLOAT_EQ(e->Health.Current, expected)
                << "defence for " << static_cast<int>(protectedType) << ", hit " << static_cast<int>(hitType);
            EXPECT_EQ(e->LastDamageType, hitType);
        }
    }
}

TEST_F(HitEntityTest, DefenceAndArmourPiercing) {
    const DefenceCase cases[] = {
        {DamageType::Bullet, 0.8f, 0.5f, 65.0f},     // 50 × 0.7
        {DamageType::Bullet, 0.3f, 0.5f, 50.0f},     // piercing beyond the multiplier: full damage
        {DamageType::Explosion, 1.0f, 0.0f, 100.0f}, // absorbs everything
        {DamageType::Energy, 0.0f, 0.0f, 50.0f},
    };
    for (const DefenceCase& c : cases) {
        HitEntity* e = Make("Target", Faction::Civilian);
        e->Defence.SetValue(c.type, c.multiplier);
        e->OnHit(c.type, nullptr, 50, Vector3::zero, Vector3::zero, c.defenceReduction);
        EXPECT_FLOAT_EQ(e->Health.Current, c.expectedHealth) << c.multiplier << " / " << c.defenceReduction;
    }
}

TEST_F(HitEntityTest, AFullyAbsorbedHitStillRaisesItsEventsWithZero) {
    HitEntity* e = Make("Target", Faction::Civilian);
    HitEntity* shooter = Make("Shooter", Faction::Gang);
    e->Defence.SetValue(DamageType::Bullet, 1);
    int hits = 0;
    // Starting at -1 tells an event raised with zero damage from one that was never raised.
    float damage = -1;
    e->OnHitEvent.Subscribe([&](HitEntity* by) { hits += by == shooter; });
    e->DamageEvent.Subscribe([&](float d, HitEntity*) { damage = d; });
    e->OnHit(DamageType::Bullet, shooter, 30, Vector3::zero, Vector3::right, 0);
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(damage, 0);
    EXPECT_EQ(e->LastHitOwner.Get(), shooter);
    EXPECT_EQ(e->LastHitVector, Vector3::right);
}

// Adding defences also adds their limits, so 0.8 and 0.9 give 1.7 instead of stopping at 1. Taken
// as it is, that would turn a hit of 40 into 40 × (1 - 1.7) = -28, a gain of health. The damage
// must stop at zero.
TEST_F(HitEntityTest, StackedDefencesNeverHeal) {
    HitEntity* e = Make("Target", Faction::Civilian);
    Defence buff;
    buff.SetValue(DamageType::MeleeHit, 0.9f);
    e->Defence.SetValue(DamageType::MeleeHit, 0.8f);
    e->Defence.Add(buff);
    EXPECT_FLOAT_EQ(e->Defence.MaxLimit, 2);
    EXPECT_FLOAT_EQ(e->Defence.GetValue(DamageType::MeleeHit), 1.7f);
    // Health starts below its maximum so that wrongful healing would have room to show.
    e->Health.Setup(60, 100);
    e->OnHit(DamageType::MeleeHit, nullptr, 40, Vector3::zero, Vector3::zero, 0);
    EXPECT_FLOAT_EQ(e->Health.Current, 60);
    EXPECT_FLOAT_EQ(e->LastDamage, 0);
}

TEST_F(HitEntityTest, ImmortalRecordsTheHitButKeepsItsHealthAndEvents) {
    HitEntity* e = Make("Target", Faction::Civilian);
    HitEntity* shooter = Make("Shooter", Faction::Gang);
    e->Immortal = true;
    // Both events share one counter, so zero at the end means that neither was raised.
    int events = 0;
    e->OnHitEvent.Subscribe([&](HitEntity*) { ++events; });
    e->DamageEvent.Subscribe([&](float, HitEntity*) { ++events; });
    e->OnHit(DamageType::Explosion, shooter, 500, Vector3::zero, Vector3::up, 0);
    EXPECT_FLOAT_EQ(e->Health.Current, 100);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(e->LastHitOwner.Get(), shooter);
    EXPECT_EQ(e->LastDamageType, DamageType::Explosion);
    EXPECT_FLOAT_EQ(e->LastDamage, 500);
    EXPECT_FALSE(e->IsDead());
}

// Die is itself a hit of type Instant and can be survived. The numbers fit a hit of 200 on 100
// health: a defence of 0.5 still lets 100 through and kills, while 0.6 lets 80 through and leaves
// 20.
TEST_F(HitEntityTest, DieGoesThroughTheInstantDefence) {
    struct Case {
        float instantDefence;
        bool dies;
        float healthLeft;
    };
    for (const Case& c : {Case{0, true, 0}, Case{0.5f, true, 0}, Case{0.6f, false, 20}}) {
        HitEntity* e = Make("Target", Faction::Civilian);
        e->Defence.SetValue(DamageType::Instant, c.instantDefence);
        e->Die();
        EXPECT_EQ(e->IsDead(), c.dies) << c.instantDefence;
        EXPECT_NEAR(e->Health.Current, c.healthLeft, 1e-4f);
    }
}

TEST_F(HitEntityTest, DeathHappensOnceAndDeadEntitiesIgnoreHits) {
    HitEntity* e = Make("Target", Faction::Civilian);
    int deaths = 0;
    e->DiedEvent.Subscribe([&] { ++deaths; });
    e->OnHit(DamageType::Bullet, nullptr, 150, Vector3::zero, Vector3::zero, 0);
    // The entity is already dead, so this direct call must not raise the event a second time.
    e->OnDie();
    e->OnHit(DamageType::Bullet, nullptr, 10, Vector3::zero, Vector3::left, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(e->IsDead());
    EXPECT_FLOAT_EQ(e->Health.Current, 0);
    // The later hit came with another direction; the zero vector of the deadly hit shows that a
    // dead entity does not even record it.
    EXPECT_EQ(e->LastHitVector, Vector3::zero);
    EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(e));
}

TEST_F(HitEntityTest, ResurrectionRefillsAndRegistersAgain) {
    HitEntity* e = Make("Target", Faction::Civilian);
    int resurrections = 0;
    e->ResurrectedEvent.Subscribe([&] { ++resurrections; });
    e->Resurrect();  // alive: nothing
    EXPECT_EQ(resurrections, 0);
    e->Die();
    e->Resurrect();
    EXPECT_EQ(resurrections, 1);
    EXPECT_FALSE(e->IsDead());
    EXPECT_FLOAT_EQ(e->Health.Current, 100);
    EXPECT_FALSE(EntityManager::Instance().EntityWasKilled(e));
    // The revived entity must be open to damage again, not just marked as alive.
    e->OnHit(DamageType::MeleeHit, nullptr, 25, Vector3::zero, Vector3::zero, 0);
    EXPECT_FLOAT_EQ(e->Health.Current, 75);
}

// Initialization(true) clears the death subscribers, so the second death goes unheard and the
// count stays at 1. Whoever still wants the event has to subscribe again afterwards.
TEST_F(HitEntityTest, InitializationDropsDeathSubscribersAndHeals) {
    HitEntity* e = Make("Target", Faction::Civilian);
    int deaths = 0;
    e->DiedEvent.Subscribe([&] { ++deaths; });
    e->Die();
    e->Initialization(true);
    e->Die();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(e->LastDamageType, DamageType::Instant);
}

TEST_F(HitEntityTest, HealthPickUpHealsOnlyTheLivingAndHurt) {
    HitEntity* e = Make("Target", Faction::Civilian);
    e->OnHealthPickUp(30);
    EXPECT_FLOAT_EQ(e->Health.Current, 100);
    e->Health.Setup(40, 100);
    // 40 + 80 would be 120, so the result shows the cap at the maximum.
    e->OnHealthPickUp(80);
    EXPECT_FLOAT_EQ(e->Health.Current, 100);
    e->Die();
    e->OnHealthPickUp(30);
    EXPECT_FLOAT_EQ(e->Health.Current, 0);
}

// GetValue takes the last matching entry and SetValue changes the first. With two entries for one
// type, writing 0.9 therefore leaves the value read at 0.6; HasDuplicateEntries reports such a
// list.
TEST(DefenceRules, DuplicateEntriesReadTheLastAndWriteTheFirst) {
    Defence d;
    d.defencePrimitives = {{DamageType::Bullet, 0.2f}, {DamageType::Bullet, 0.6f}};
    EXPECT_TRUE(d.HasDuplicateEntries());
    EXPECT_FLOAT_EQ(d.GetValue(DamageType::Bullet), 0.6f);
    d.SetValue(DamageType::Bullet, 0.9f);
    EXPECT_FLOAT_EQ(d.defencePrimitives[0].DefenceMultiplier, 0.9f);
    EXPECT_FLOAT_EQ(d.GetValue(DamageType::Bullet), 0.6f);
}

TEST(DefenceRules, LimitsClampAndOperatorsCombine) {
    Defence a;
    a.SetValue(DamageType::Bullet, 1.7f);
    EXPECT_FLOAT_EQ(a.GetValue(DamageType::Bullet), 1);
    a.SetValue(DamageType::Bullet, 0.5f);
    Defence b;
    b.SetValue(DamageType::Bullet, 0.2f);
    b.SetValue(DamageType::Energy, 0.3f);

    // A type that only one operand lists counts as zero in the other, so Energy gives 0 + 0.3 here
    // and 0 - 0.3 in the difference below.
    const Defence sum = a + b;
    EXPECT_FLOAT_EQ(sum.GetValue(DamageType::Bullet), 0.7f);
    EXPECT_FLOAT_EQ(sum.GetValue(DamageType::Energy), 0.3f);
    const Defence difference = a - b;
    EXPECT_FLOAT_EQ(difference.GetValue(DamageType::Bullet), 0.3f);
    EXPECT_FLOAT_EQ(difference.GetValue(DamageType::Energy), 0);  // clamped at MinLimit
    EXPECT_FLOAT_EQ(difference.MaxLimit, 2);                        // Sub adds the limits too
    // 0.5 × 4 would be 2, but scaling keeps the limit of 1, unlike adding and subtracting.
    const Defence scaled = a * 4;
    EXPECT_FLOAT_EQ(scaled.GetValue(DamageType::Bullet), 1);
    EXPECT_FLOAT_EQ(a.GetValue(DamageType::Bullet), 0.5f);  // operands untouched
}

}  // namespace
