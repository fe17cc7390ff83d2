// One fixed step of combat on a small world.
//
// Minigun: the hero holds a spun-up minigun in its weapon controller and fires every step, as its
// shooting state asks, at a row of ten targets: the attack state, the shot cast through the
// crosshair, scatter, damage routing, the flash light, the trace, the camera kick, reloads.
// Explosion: one pooled blast a step among 50 bodies (boxes with rigid bodies) within its range,
// with its point sound: the collider search, the blocker casts, the damage and the pushes. The
// bodies are put back in place after each step, so every blast meets all fifty.
//
// Each reports the allocations of a steady step (after the pools are warm).
#include "bench/measure_steps.h"
#include "combat/explosion.h"
#include "combat/explosion_sfx.h"
#include "combat/melee_weapon.h"
#include "combat/minigun_ranged_weapon.h"
#include "combat/trace_sfx.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_manager.h"
#include "core/point_sound_manager.h"
#include "core/pool_manager.h"
#include "hero/factions_manager.h"
#include "hero/player.h"
#include "hero/target_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;
using namespace Game::Weapons;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::FactionsManager;
using Game::Character::CharacterController::HitEntity;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::TargetManager;
using Game::Effects::Explosion;
using Game::Effects::ExplosionSFX;
using Game::GlobalComponent::AudioClipConfig;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::TypeOfSound;

constexpr float kStep = 0.02f;
// Long enough for the pools (one refill copy per 0.6 s) to reach what the step keeps in use.
constexpr int kWarmSteps = 2000;
constexpr int kTargets = 10;
constexpr int kBodies = 50;
constexpr int kPointSoundCopies = 80;

// The managers every shot and blast reaches: pools, factions, the aiming service through a
// camera behind the hero, the gun effects and the point sounds.
struct Arena {
    Runtime runtime;

    Arena() {
        Debug::SetConsoleEnabled(false);
        GameObject::Create("Pools")->AddComponent<PoolManager>();
        GameObject::Create("Factions")->AddComponent<FactionsManager>();

        GameObject* eye = GameObject::Create("Camera");
        eye->transform()->SetPosition({0, 1.5f, -4});
        auto* aim = GameObject::Create("Aim")->AddComponent<TargetManager>();
        aim->Camera = eye->AddComponent<Camera>();
        aim->ShootingLayerMask = Physics::AllLayers;

        auto* effects = GameObject::Create("WeaponManager")->AddComponent<WeaponManager>();
        effects->FlashLight = GameObject::Create("Flash")->AddComponent<Light>();
        effects->GunTraceSfx = GameObject::Create("Trace")->AddComponent<TraceSFX>();

        GameObject* sounds = GameObject::Create("PointSounds");
        sounds->SetActive(false);
        auto* pointSounds = sounds->AddComponent<PointSoundManager>();
        pointSounds->pointSound =
            runtime.CreateTemplate(Json::parse(R"({"name":"PointSound","components":[{"type":"AudioSource"}]})"), "bench");
        AudioClipConfig blast;
        blast.clip = AudioClip::Load("shot");
        blast.type = TypeOfSound::Explosion;
        pointSounds->AudioClips.push_back(blast);
        sounds->SetActive(true);
        // Room for the sounds still playing when a blast goes off every step.
        PoolManager::Instance().InitPoolingPrefab(pointSounds->pointSound.Get(), kPointSoundCopies);
        GameObject::Create("ExplosionSFX")->AddComponent<ExplosionSFX>();
    }

    static HitEntity* Body(const char* name, Vector3 position, bool withRigidbody) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(LayerMask::NameToLayer("Character"));
        object->transform()->SetPosition(position);
        object->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
        if (withRigidbody) object->AddComponent<Rigidbody>()->SetMass(10);
        auto* body = object->AddComponent<HitEntity>();
        body->Faction = Faction::Gang;
        body->Immortal = true;  // every step meets the same living bodies
        body->Initialization(true);
        return body;
    }
};

struct MinigunRange : Arena {
    WeaponController* controller = nullptr;

    MinigunRange() {
        for (int i = 0; i < kTargets; ++i) Body("Target", {static_cast<float>(i - kTargets / 2) * 0.8f, 0, 20}, false);

        GameObject* body = GameObject::Create("Hero");
        body->SetActive(false);
        body->SetLayer(LayerMask::NameToLayer("Character"));
        body->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
        Player* hero = body->AddComponent<Player>();
        hero->SetRemote(true);
        hero->Faction = Faction::Player;
        controller = body->AddComponent<WeaponController>();

        GameObject* fists = GameObject::Create("Fists", body->transform());
        auto* hands = fists->AddComponent<MeleeWeapon>();
        hands->Archetype = WeaponArchetype::Melee;
        WeaponSlot fistsSlot;
        fistsSlot.WeaponSlotType = WeaponSlotTypes::None;
        fistsSlot.WeaponPrefab = hands;
        fistsSlot.WeaponInstance = hands;
        controller->WeaponSet.Slots.push_back(fistsSlot);

        GameObject* gunObject = GameObject::Create("Minigun", body->transform());
        gunObject->transform()->SetLocalPosition({0.3f, 1, 0.5f});
        GameObject::Create("Muzzle", gunObject->transform())->transform()->SetLocalPosition({0, 0, 1});
        auto* gun = gunObject->AddComponent<MinigunRangedWeapon>();
        gun->RotatedObject = GameObject::Create("Barrels", gunObject->transform());
        gun->Damage = 5;
        gun->AttackDelay = 0.05f;
        gun->AttackDistance = 100;
        gun->ScatterAngle = 2;
        gun->AmmoCartridgeCapacity = 100;
        gun->IsFiniteAmmo = false;
        gun->Tracer = gunObject;
        gunObject->SetActive(false);
        WeaponSlot heavy;
        heavy.WeaponSlotType = WeaponSlotTypes::Heavy;
        heavy.WeaponPrefab = gun;
        heavy.WeaponInstance = gun;
        controller->WeaponSet.Slots.push_back(heavy);

        body->SetActive(true);
        hero->Initialization(true);
        controller->Initialization();
        controller->ChooseSlot(1);
    }

    void Step() {
        controller->Attack();
        controller->AttackWithWeapon();
        runtime.Frame(kStep);
    }
};

struct BlastYard : Arena {
    GameObject* explosion = nullptr;
    Rigidbody* bodies[kBodies] = {};

    static Vector3 Place(int i) { return {static_cast<float>(i % 10) - 4.5f, 0, static_cast<float>(i / 10) * 1.5f - 3}; }

    BlastYard() {
        for (int i = 0; i < kBodies; ++i) bodies[i] = Body("Body", Place(i), true)->GetComponent<Rigidbody>();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -1.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
        explosion = GameObject::Create("ExplosionRocket");
        explosion->SetActive(false);
        auto* blast = explosion->AddComponent<Explosion>();
        blast->AffectedLayerMask = Physics::AllLayers;
        blast->ExplosionRange = 8;
        blast->MaxDamage = 120;
        blast->MaxForce = 1200;
        blast->ChangeHumanOnRagdoll = true;
    }

    void Step() {
        PoolManager::Instance().GetFromPool(explosion, {0, 0, 0}, Quaternion::identity)->GetComponent<Explosion>()->Init(nullptr);
        runtime.Frame(kStep);
        for (int i = 0; i < kBodies; ++i) {
            bodies[i]->SetPosition(Place(i));
            bodies[i]->SetRotation(Quaternion::identity);
            bodies[i]->SetVelocity(Vector3::zero);
            bodies[i]->SetAngularVelocity(Vector3::zero);
        }
    }
};

void BM_MinigunFiringStep(benchmark::State& state) {
    MinigunRange range;
    bench::MeasureSteps(state, kWarmSteps, [&] { range.Step(); });
}

void BM_ExplosionAmong50Bodies(benchmark::State& state) {
    BlastYard yard;
    bench::MeasureSteps(state, kWarmSteps, [&] { yard.Step(); });
}

BENCHMARK(BM_MinigunFiringStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ExplosionAmong50Bodies)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
