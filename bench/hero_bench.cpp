// One fixed step of the hero, on a flat world and on the generated city.
//
// Flat world: the hero walking, against the same step of the world with the hero standing still
// and of the world alone. The hero is the full body: rigid body, capsule, the hero's animator
// controller, surface sensor, locomotion and input loop. It walks forward at walking speed and
// turns around every five seconds, so it stays on the ground slab.
//
// City (the "Game" scene): a whole frame (one fixed step) with the hero walking to and fro on the
// sidewalk at z = -159 through the on-screen stick, the same frame with the hero's object
// inactive (the difference is the hero's own cost), and the city's physics step alone. The camera
// is held still in every variant, so all stream the same sectors and none follows a missing hero.
// A city run fails when the hero leaves the sidewalk or the ground, or anything logs a warning.
//
// Each reports the allocations of a steady step.
#include "bench/measure_steps.h"
#include "camera/camera_manager.h"
#include "hero/animation_controller.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "input/input_manager.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace engine;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::PlayerManager;

constexpr int kGroundLayer = 8;
constexpr float kStep = 0.02f;
constexpr long kTurnSteps = 250;
constexpr int kWarmSteps = 100;

struct FlatWorld {
    Runtime runtime;
    long steps = 0;
    bool walking = false;

    explicit FlatWorld(bool withHero, bool walk) : walking(walk) {
        Debug::SetConsoleEnabled(false);
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(kGroundLayer);
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({1000, 1, 1000});
        if (withHero) MakeHero();
    }

    void MakeHero() {
        GameObject* body = GameObject::Create("Hero");
        body->SetLayer(LayerMask::NameToLayer("Character"));
        body->SetActive(false);
        auto* rbody = body->AddComponent<Rigidbody>();
        rbody->SetConstraints(RigidbodyConstraints::FreezeRotation);
        auto* capsule = body->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        auto* animator = body->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(Resources::Load<RuntimeAnimatorController>("Animators/Hero"));
        animator->SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
        auto* sensor = body->AddComponent<SurfaceSensor>();
        sensor->TransformPositionOffset = {0, 0.3f, 0};
        sensor->CheckingRayLenght = 0.45f;
        sensor->SurfaceLayerMask = 1 << kGroundLayer;
        auto* hero = body->AddComponent<Player>();
        auto* controller = body->AddComponent<AnimationController>();
        controller->advancedSettings.GroundLayerMask = 1 << kGroundLayer;
        body->SetActive(true);
        controller->Initialization();
        hero->Initialization(true);
    }

    void Step() {
        if (walking) {
            ::Input& move = InputManager::Instance()->GetInput(InputType::Move);
            move.Valid = true;
            move.Value = Vector2(0, (steps / kTurnSteps) % 2 == 0 ? 1.0f : -1.0f);
        }
        runtime.Frame(kStep);
        ++steps;
    }
};

void Run(benchmark::State& state, bool withHero, bool walk) {
    FlatWorld world(withHero, walk);
    bench::MeasureSteps(state, kWarmSteps, [&] { world.Step(); });
}

void BM_FlatWorldStep(benchmark::State& state) { Run(state, false, false); }
void BM_HeroStandingStep(benchmark::State& state) { Run(state, true, false); }
void BM_HeroWalkingStep(benchmark::State& state) { Run(state, true, true); }

BENCHMARK(BM_FlatWorldStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HeroStandingStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HeroWalkingStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The sidewalk the city hero walks on, west of its spawn at x = 30, and the two points it walks
// between along it.
constexpr float kStreetZ = -159;
constexpr float kStreetWest = -40;
constexpr float kStreetEast = 30.5f;
constexpr float kStreetHalfWidth = 1.5f;
constexpr Vector3 kTurnPoints[2] = {{-30, 0, kStreetZ}, {20, 0, kStreetZ}};
constexpr float kTurnDistance = 1;

struct City {
    LogCapture log;
    Runtime runtime;
    Player* hero = nullptr;
    AnimationController* controller = nullptr;
    Transform* camera = nullptr;
    VirtualAxisRef horizontal;
    VirtualAxisRef vertical;
    int turnPoint = 0;
    bool walking = false;
    bool stayedOnStreet = true;

    explicit City(bool withHero, bool walk) : walking(walk) {
        Debug::SetConsoleEnabled(false);
        runtime.LoadScene("Game", LoadSceneMode::Single);
        runtime.Frame(kStep);  // loads the scene at its end
        runtime.Frame(kStep);
        hero = PlayerManager::Instance()->Player.Get();
        controller = hero->GetComponent<AnimationController>();
        horizontal = VirtualInput::FindAxis("Horizontal");
        vertical = VirtualInput::FindAxis("Vertical");
        CameraManager::Instance()->SetMode(::Type::None, true);
        camera = CameraManager::Instance()->ViewCamera->transform();
        if (!withHero) hero->gameObject()->SetActive(false);
    }

    void Step() {
        if (walking) Steer();
        runtime.Frame(kStep);
        if (walking) {
            const Vector3 at = hero->transform()->position();
            stayedOnStreet = stayedOnStreet && controller->AnimOnGround() && at.x > kStreetWest &&
                             at.x < kStreetEast && std::abs(at.z - kStreetZ) < kStreetHalfWidth;
        }
    }

    // Heads for the turn point, as a player on the stick would: a fixed stick drifts off the
    // street at each turn. The stick is camera-relative, and the camera looks a little across
    // the street.
    void Steer() {
        Vector3 toPoint = kTurnPoints[turnPoint] - hero->transform()->position();
        toPoint.y = 0;
        if (toPoint.magnitude() < kTurnDistance) {
            turnPoint = 1 - turnPoint;
            toPoint = kTurnPoints[turnPoint] - hero->transform()->position();
            toPoint.y = 0;
        }
        const Vector3 heading = toPoint.normalized();
        const Vector3 forward = Vector3(camera->forward().x, 0, camera->forward().z).normalized();
        const Vector3 right = Vector3(camera->right().x, 0, camera->right().z).normalized();
        VirtualInput::SetAxis(horizontal, Vector3::Dot(heading, right));
        VirtualInput::SetAxis(vertical, Vector3::Dot(heading, forward));
    }

    // Why the measured steps do not show what they claim, or null.
    const char* Fault() const {
        if (!stayedOnStreet) return "the hero left the sidewalk or the ground";
        const bool quiet = std::all_of(log.entries().begin(), log.entries().end(),
                                       [](const LogEntry& entry) { return entry.type == LogType::Log; });
        return quiet ? nullptr : "the city logged a warning or an error";
    }
};

void RunCity(benchmark::State& state, bool withHero) {
    City city(withHero, withHero);
    bench::MeasureSteps(state, kWarmSteps, [&] { city.Step(); });
    if (const char* fault = city.Fault()) state.SkipWithError(fault);
}

void BM_CityHeroWalkingStep(benchmark::State& state) { RunCity(state, true); }
void BM_CityWithoutHeroStep(benchmark::State& state) { RunCity(state, false); }

// The hero stands in the world as the scene has it; only the physics world steps.
void BM_CityPhysicsStep(benchmark::State& state) {
    City city(true, false);
    bench::MeasureSteps(state, kWarmSteps, [] { Physics::Simulate(kStep); });
    if (const char* fault = city.Fault()) state.SkipWithError(fault);
}

BENCHMARK(BM_CityHeroWalkingStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CityWithoutHeroStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CityPhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
