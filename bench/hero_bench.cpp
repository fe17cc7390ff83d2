// One fixed step of the hero walking on a flat world, against the same step of the world with the
// hero standing still and of the world alone, and the allocations of a steady step.
//
// The hero is the full body: rigid body, capsule, the hero's animator controller, surface sensor,
// locomotion and input loop. It walks forward at walking speed and turns around every five
// seconds, so it stays on the ground slab.
#include "hero/animation_controller.h"
#include "hero/player.h"
#include "input/input_manager.h"
#include "platform/allocations.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::Player;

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
            Input& move = InputManager::Instance()->GetInput(InputType::Move);
            move.Valid = true;
            move.Value = Vector2(0, (steps / kTurnSteps) % 2 == 0 ? 1.0f : -1.0f);
        }
        runtime.Frame(kStep);
        ++steps;
    }
};

void Run(benchmark::State& state, bool withHero, bool walk) {
    FlatWorld world(withHero, walk);
    for (int i = 0; i < kWarmSteps; ++i) world.Step();
    const auto before = AllocationCount();
    long steps = 0;
    for (auto _ : state) {
        world.Step();
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(steps);
}

void BM_FlatWorldStep(benchmark::State& state) { Run(state, false, false); }
void BM_HeroStandingStep(benchmark::State& state) { Run(state, true, false); }
void BM_HeroWalkingStep(benchmark::State& state) { Run(state, true, true); }

BENCHMARK(BM_FlatWorldStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HeroStandingStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HeroWalkingStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
