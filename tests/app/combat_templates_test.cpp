// The weapon and explosion templates load, carry the identity and slot kind of their name, and
// have what their kind needs to work: a delay above 0, a muzzle for a gun, and the blast of the
// table for an explosion.
#include "combat/ballistic_projectile.h"
#include "combat/blood_hit_effect.h"
#include "combat/energy_ammo_ranged_weapon.h"
#include "combat/explosion.h"
#include "combat/homing_projectile.h"
#include "combat/joint_ammo_container.h"
#include "combat/laser_tracer.h"
#include "combat/melee_damage_trigger.h"
#include "combat/melee_weapon.h"
#include "combat/minigun_ranged_weapon.h"
#include "combat/range_weapon_projectile.h"
#include "combat/ranged_weapon.h"
#include "combat/trace_sfx.h"
#include "combat/weapon_manager.h"
#include "hero/gun_sfx.h"
#include "hero/hit_entity.h"
#include "progression/game_item_ammo.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace engine;
using Game::Effects::Explosion;
using Game::Shop::WeaponNameList;
using Game::Weapons::AmmoTypes;
using Game::Weapons::MeleeDamageTrigger;
using Game::Weapons::MeleeWeapon;
using Game::Weapons::MeleeWeaponType;
using Game::Weapons::RangedWeapon;
using Game::Weapons::RangedWeaponType;
using Game::Weapons::Weapon;
using Game::Weapons::WeaponTypes;

namespace {

// One expected gun. The name does double duty: it completes the resource path after "Weapons/" and
// becomes the suffix of the test's name, so it has to be unique among the rows and hold nothing
// but letters, digits and underscores, as GoogleTest demands.
struct WeaponRow {
    const char* name;
    WeaponNameList id;
    WeaponTypes type;
    RangedWeaponType kind;
    AmmoTypes ammo;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as the row type. Without it a failing parameter would be printed as raw bytes instead
// of the weapon's name.
void PrintTo(const WeaponRow& row, std::ostream* out) { *out << row.name; }

class WeaponTemplate : public ::testing::TestWithParam<WeaponRow> {};

// A laser gun draws its line from a pooled line template, in segments of a length above 0.
void ExpectLaserLine(const GameObject& gun) {
    // The assertions here leave this helper alone, not the test that called it. They come first
    // because the lines below them read through the tracer pointer.
    const auto* tracer = gun.GetComponent<Game::Weapons::LaserTracer>();
    ASSERT_NE(tracer, nullptr) << gun.name();
    ASSERT_TRUE(tracer->LaserPrefab) << gun.name();
    EXPECT_GT(tracer->SegmentLength, 0) << gun.name();
    EXPECT_GT(tracer->LifeTime, 0) << gun.name();
}

TEST_P(WeaponTemplate, LoadsAsItsKindWithItsIdentity) {
    const WeaponRow row = GetParam();
    // The data folder is declared before the runtime, so it is destroyed after it: the runtime
    // still has its folder while it shuts down. The other tests here keep the same order.
    const TestDataFolder data;
    Runtime runtime;
    // The template is looked at as loaded, with no instance made from it, so the values below are
    // the stored ones and not what a running weapon might have changed.
    GameObject* prefab = Resources::Load<GameObject>(std::string("Weapons/") + row.name);
    ASSERT_NE(prefab, nullptr);
    auto* weapon = prefab->GetComponent<RangedWeapon>();
    ASSERT_NE(weapon, nullptr);
    // From here on mostly expectations that carry on after a mismatch, so one run reports each
    // wrong field of a gun. Assertions are kept for pointers that a later line follows.
    EXPECT_EQ(weapon->WeaponNameInList, row.id);
    EXPECT_EQ(weapon->Type, row.type);
    EXPECT_EQ(weapon->RangedWeaponType, row.kind);
    EXPECT_EQ(weapon->AmmoType, row.ammo);
    EXPECT_GT(weapon->AttackDelay, 0);
    EXPECT_GT(weapon->Damage, 0);
    EXPECT_GT(weapon->AmmoCartridgeCapacity, 0);
    ASSERT_TRUE(weapon->Muzzle);
    EXPECT_EQ(weapon->Muzzle->name(), "Muzzle");
    EXPECT_TRUE(weapon->Tracer);
    EXPECT_TRUE(weapon->SoundAttack && weapon->SoundHit && weapon->RechargeSound);
    // Three rows are of this kind: Shotgun, ShortShotgun and SPAS. The test goes by the firing
    // kind, not the slot, and each of them must send out 8 pellets per shot.
    if (row.kind == RangedWeaponType::Shotgun) {
        EXPECT_EQ(weapon->ShotgunBulletsCount, 8);
    }
    // Stands last because a failed assertion in the helper comes back here and the test would run
    // on.
    if (row.kind == RangedWeaponType::Lasergun) ExpectLaserLine(*prefab);
}

using enum WeaponTypes;
using Kind = RangedWeaponType;
using Ammo = AmmoTypes;
using Id = WeaponNameList;
// Slot and firing kind are separate columns and need not agree: PKM sits in the Heavy slot but
// fires as an AssaultRifle, and Magnum is a Pistol by slot and a Revolver by kind. The bare names
// in the third column come from the using enum above. Each row becomes its own test, ending in
// "/Glock" for the first, with a fresh runtime.
INSTANTIATE_TEST_SUITE_P(Guns, WeaponTemplate,
                         ::testing::Values(WeaponRow{"Glock", Id::Glock, Pistol, Kind::Pistol, Ammo::mm9},
                                           WeaponRow{"Magnum", Id::Magnum, Pistol, Kind::Revolver, Ammo::Magnum357},
                                           WeaponRow{"DesertEagle", Id::DesertEagle, Pistol, Kind::Pistol, Ammo::Magnum357},
                                           WeaponRow{"Ak74", Id::Ak74, Rifle, Kind::AssaultRifle, Ammo::mm762},
                                           WeaponRow{"M4A1", Id::M4A1, Rifle, Kind::AssaultRifle, Ammo::NATO556mm},
                                           WeaponRow{"PKM", Id::PKM, Heavy, Kind::AssaultRifle, Ammo::mm762},
                                           WeaponRow{"Shotgun", Id::Shotgun, Shotgun, Kind::Shotgun, Ammo::cal12},
                                           WeaponRow{"ShortShotgun", Id::ShortShotgun, Shotgun, Kind::Shotgun, Ammo::cal12},
                                           WeaponRow{"SPAS", Id::SPAS, Shotgun, Kind::Shotgun, Ammo::cal12},
                                           WeaponRow{"Uzi", Id::Uzi, SMG, Kind::SemiRiffle, Ammo::mm9},
                                           WeaponRow{"Blaster", Id::Blaster, Rifle, Kind::Lasergun, Ammo::Battery},
                                           WeaponRow{"Lasergun", Id::Lasergun, Rifle, Kind::Lasergun, Ammo::Battery},
                                           WeaponRow{"Railgun", Id::Railgun, Heavy, Kind::Lasergun, Ammo::HVBattery}),
                         [](const ::testing::TestParamInfo<WeaponRow>& info) { return std::string(info.param.name); });

// Gives null in two cases: the template is absent, which is recorded here with its path, or it
// lacks the component, which is not recorded. Callers therefore assert on the result themselves.
// It needs a live Runtime in the caller. The check inside is an expectation because GoogleTest's
// fatal assertions can't be used in a function that returns a value.
template <class T>
T* Loaded(const std::string& path) {
    GameObject* prefab = Resources::Load<GameObject>(path);
    EXPECT_NE(prefab, nullptr) << path;
    return prefab ? prefab->GetComponent<T>() : nullptr;
}

// The guns of their own kind: the energy gun, both launchers with their shells, the minigun.
TEST(GunTemplates, EachSpecialKindCarriesWhatItNeeds) {
    const TestDataFolder data;
    Runtime runtime;
    const auto* flash = Loaded<Game::Weapons::EnergyAmmoRangedWeapon>("Weapons/FLASH");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->WeaponNameInList, WeaponNameList::FLASH);
    EXPECT_GT(flash->EnergyPerShot, 0);
    ExpectLaserLine(*flash->gameObject());

    // The homing flag decides which of two projectile components the shell must carry.
    struct Launcher {
        const char* name;
        WeaponNameList id;
        RangedWeaponType kind;
        AmmoTypes ammo;
        bool homing;
    };
    // An assertion that fails for one launcher ends the whole test, so the second launcher and the
    // minigun below would go unchecked in that run.
    for (const Launcher& row : {Launcher{"Launcher", WeaponNameList::Launcher, RangedWeaponType::Launcher, AmmoTypes::Grenade, false},
                                Launcher{"RPG", WeaponNameList::RPG, RangedWeaponType::RocketLauncher, AmmoTypes::HomingRocket, true}}) {
        const auto* launcher = Loaded<Game::Weapons::RangeWeaponProjectile>(std::string("Weapons/") + row.name);
        ASSERT_NE(launcher, nullptr) << row.name;
        EXPECT_EQ(launcher->WeaponNameInList, row.id) << row.name;
        EXPECT_EQ(launcher->RangedWeaponType, row.kind) << row.name;
        EXPECT_EQ(launcher->AmmoType, row.ammo) << row.name;
        EXPECT_GT(launcher->ProjectileSpeedRate, 0) << row.name;
        ASSERT_TRUE(launcher->Projectile) << row.name;
        const GameObject* shell = launcher->Projectile.Get();
        // Presence is compared with the flag, so the pair of checks demands exactly one of the two
        // components. For RPG the flag is true: the homing one must be there and the ballistic one
        // must not. For Launcher it is the other way round.
        EXPECT_EQ(shell->GetComponent<Game::Weapons::HomingProjectile>() != nullptr, row.homing) << row.name;
        EXPECT_EQ(shell->GetComponent<Game::Weapons::BallisticProjectile>() != nullptr, !row.homing) << row.name;
    }

    const auto* minigun = Loaded<Game::Weapons::MinigunRangedWeapon>("Weapons/Minigun");
    ASSERT_NE(minigun, nullptr);
    EXPECT_EQ(minigun->RangedWeaponType, RangedWeaponType::Minigun);
    EXPECT_TRUE(minigun->RotatedObject);
    EXPECT_GT(minigun->CrankingCounter, 0) << "the barrels spin up";
}

// Follows the chain from shell to blast: the explosion a shell refers to must itself hold an
// Explosion component, since a reference to some other object would pass the plain non-null check.
TEST(ProjectileTemplates, EachExplodesWithItsBlast) {
    const TestDataFolder data;
    Runtime runtime;
    for (const char* name : {"Grenade", "TankShell", "RPGRocket", "HeliRocket", "MechMissile"}) {
        const auto* shell = Loaded<Game::Weapons::Projectile>(std::string("Projectiles/") + name);
        ASSERT_NE(shell, nullptr) << name;
        ASSERT_TRUE(shell->ExplosionPrefab) << name;
        EXPECT_NE(shell->ExplosionPrefab->GetComponent<Explosion>(), nullptr) << name;
        EXPECT_TRUE(shell->Trail) << name;
        EXPECT_GT(shell->ExplosionRange, 0) << name;
    }
}

// Has no slot or ammunition column, unlike the gun rows: the slot is Melee for each row and is
// checked as a constant.
struct MeleeRow {
    const char* name;
    WeaponNameList id;
    MeleeWeaponType kind;
};

void PrintTo(const MeleeRow& row, std::ostream* out) { *out << row.name; }

class MeleeTemplate : public ::testing::TestWithParam<MeleeRow> {};

// Every attack opens a trigger on the sensor layer, shut until its window.
TEST_P(MeleeTemplate, LoadsWithItsAttacksAndTheirTriggers) {
    const MeleeRow row = GetParam();
    const TestDataFolder data;
    Runtime runtime;
    GameObject* prefab = Resources::Load<GameObject>(std::string("Weapons/") + row.name);
    ASSERT_NE(prefab, nullptr);
    auto* weapon = prefab->GetComponent<MeleeWeapon>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->WeaponNameInList, row.id);
    EXPECT_EQ(weapon->Type, WeaponTypes::Melee);
    EXPECT_EQ(weapon->MeleeType, row.kind);
    EXPECT_EQ(weapon->WeaponDamageType, Game::Character::CharacterController::DamageType::MeleeHit);
    EXPECT_GT(weapon->AttackDelay, 0);
    // An empty list would let the loop below pass without having checked a single attack.
    ASSERT_FALSE(weapon->MeleeAnimations.empty());
    for (const MeleeWeapon::MeleeAnim& attack : weapon->MeleeAnimations) {
        EXPECT_GT(attack.AnimationLength, 0);
        ASSERT_TRUE(attack.DamageTrigger);
        // Two members share one name: the attack's DamageTrigger is the component that deals the
        // damage, and that component's own DamageTrigger is the collider it listens to.
        const Collider* trigger = attack.DamageTrigger->DamageTrigger.Get();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
        EXPECT_EQ(trigger->gameObject()->layer(), LayerMask::NameToLayer("Sensor"));
    }
}

using Blow = MeleeWeaponType;
INSTANTIATE_TEST_SUITE_P(Melee, MeleeTemplate,
                         ::testing::Values(MeleeRow{"Fists", Id::Fists, Blow::Hand}, MeleeRow{"Baton", Id::Baton, Blow::DoubleHand},
                                           MeleeRow{"Bat", Id::Bat, Blow::DoubleHand}, MeleeRow{"SmallKnife", Id::SmallKnife, Blow::Knife},
                                           MeleeRow{"Crowbar", Id::Crowbar, Blow::DoubleHand}, MeleeRow{"GolfClub", Id::GolfClub, Blow::DoubleHand},
                                           MeleeRow{"Knife", Id::Knife, Blow::Knife}, MeleeRow{"Axe", Id::Axe, Blow::BattleAxe},
                                           MeleeRow{"PlasmaBlades", Id::PlasmaBlades, Blow::Knife}),
                         [](const ::testing::TestParamInfo<MeleeRow>& info) { return std::string(info.param.name); });

// The expected numbers of one blast. They are small whole numbers, which a float holds exactly, so
// the test compares them with plain equality and no tolerance.
struct BlastRow {
    const char* name;
    float range;
    float damage;
    float force;
};

TEST(ExplosionTemplates, CarryTheRangeDamageAndForceOfTheirTable) {
    const TestDataFolder data;
    Runtime runtime;
    for (const BlastRow& row : {BlastRow{"ExplosionSmall", 6, 80, 800}, BlastRow{"ExplosionRocket", 8, 120, 1200},
                                BlastRow{"ExplosionCar", 8, 100, 1500}, BlastRow{"LandingExplosion", 6, 50, 800},
                                BlastRow{"HeroSmash", 4, 40, 600}, BlastRow{"RobotSmash", 4, 30, 500}}) {
        GameObject* prefab = Resources::Load<GameObject>(std::string("Explosions/") + row.name);
        ASSERT_NE(prefab, nullptr) << row.name;
        const auto* explosion = prefab->GetComponent<Explosion>();
        ASSERT_NE(explosion, nullptr) << row.name;
        EXPECT_EQ(explosion->ExplosionRange, row.range) << row.name;
        EXPECT_EQ(explosion->MaxDamage, row.damage) << row.name;
        EXPECT_EQ(explosion->MaxForce, row.force) << row.name;
        EXPECT_TRUE(explosion->ChangeHumanOnRagdoll) << row.name;
        EXPECT_TRUE(explosion->ExplosionFxPrefab) << row.name;
        // Bodies, props and characters are thrown; the city's ground and buildings shield them.
        EXPECT_NE(explosion->AffectedLayerMask & (1 << LayerMask::NameToLayer("Character")), 0) << row.name;
        // A mask has one bit per layer, at the layer's index. For a layer with index 9 the bit is
        // 1 << 9 = 512, and the AND gives 512 when the mask includes the layer and 0 when it
        // doesn't.
        EXPECT_NE(explosion->AffectedLayerMask & (1 << LayerMask::NameToLayer("SmallDynamic")), 0) << row.name;
        // This reads the second mask, the one for blockers, not the one for affected bodies.
        EXPECT_NE(explosion->ExplosionBlockerLayerMask & (1 << LayerMask::NameToLayer("SimpleStaticObject")), 0) << row.name;
    }
}

// The Game managers: one reserve per kind of ammunition (a second one would save its stale
// count over the first), every shot and trace effect of the gun manager, and the blood's bursts.
TEST(ManagerTemplates, TheGameManagersHoldOneReservePerKindAndEveryGunEffect) {
    const TestDataFolder data;
    Runtime runtime;
    GameObject* managers = Resources::Load<GameObject>("Managers/GameManagers");
    ASSERT_NE(managers, nullptr);
    // The set drops repeats while the counter doesn't, so the two together expose a duplicate. Ten
    // containers with one kind repeated give 10 reserves but 9 kinds; an eleventh container of a
    // known kind gives 11 and 10.
    std::set<AmmoTypes> kinds;
    int reserves = 0;
    for (const auto* container : managers->GetComponentsInChildren<Game::Weapons::JointAmmoContainer>(true)) {
        ++reserves;
        ASSERT_TRUE(container->GameItemAmmo);
        kinds.insert(container->GameItemAmmo->AmmoType);
    }
    // Adding a kind of ammunition with its own reserve means raising both numbers.
    EXPECT_EQ(reserves, 10);
    EXPECT_EQ(kinds.size(), 10u);

    const auto* guns = managers->GetComponent<Game::Weapons::WeaponManager>();
    ASSERT_NE(guns, nullptr);
    EXPECT_TRUE(guns->FlashLight);
    EXPECT_TRUE(guns->GunShotSfx && guns->LaserShotSfx && guns->AlternativeLaserShotSfx);
    // The braces copy the three references into a temporary list that lives as long as the loop.
    for (const auto& trace : {guns->GunTraceSfx, guns->LaserTraceSfx, guns->AlternativeLaserTraceSfx}) {
        ASSERT_TRUE(trace);
        const auto particles = trace->gameObject()->GetComponentsInChildren<ParticleSystem>(true);
        // Guards the loop below, which would pass on a trace that has no particle system at all.
        ASSERT_FALSE(particles.empty()) << trace->name();
        for (const ParticleSystem* puff : particles) EXPECT_FALSE(puff->playOnAwake) << trace->name() << ": plays only when a shot asks";
    }
    // Searched for through the children too, whereas the gun manager above has to sit on the
    // managers' root object.
    const auto* blood = managers->GetComponentInChildren<BloodHitEffect>(true);
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(blood->BloodSFXPrefabs.size(), 3u);
}

}  // namespace
