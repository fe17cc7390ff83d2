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
// City, the powers: a frame with the hero in super flight, to and fro 20 m above the sidewalk
// along the still camera's level look west, and a frame of the hero on the rope: shot from its
// spawn at the downtown tower's face across the street, it takes off, flies to the face and
// ends on it, and is put back at its spawn to shoot again, so that the steps cover every stage
// of the swing. Both against the hero walking. A run fails when the hero never flies or never
// reaches the face, or anything logs a warning.
//
// The skills: a step of each skill's strike among 30 bodies around the hero (see SkillWorld).
//
// Each reports the allocations of a steady step.
#include "bench/measure_steps.h"
#include "camera/camera_manager.h"
#include "hero/dont_go_through_things.h"
#include "hero/animation_controller.h"
#include "hero/effect_gravity.h"
#include "hero/player.h"
#include "hero/player_controller.h"
#include "hero/player_manager.h"
#include "hero/strike_reaction.h"
#include "input/input_manager.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>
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

// The flight: 20 m up, level, west and back along the hero's street.
constexpr float kFlightHeight = 20;
constexpr int kPressFrames = 2;

// The rope: from the spawn at a point of the tower's south face across the street, and back
// once the hero holds the face, after the rope's cooldown.
constexpr Vector3 kRopeTarget{25, 12, -134.5f};
constexpr float kCooldown = 1.2f;
constexpr int kLongestSwingSteps = 300;
// Warmed up over a few whole swings, so that every stage has run before the measured steps.
constexpr int kSwingWarmSteps = 3 * kLongestSwingSteps;

struct Powers : City {
    Vector3 spawn;
    long steps = 0;
    int swings = 0;
    int swingSteps = 0;
    bool flew = false;

    Powers() : City(true, false) { spawn = hero->transform()->position(); }

    void MoveHero(Vector3 to) {
        if (auto* guard = hero->GetComponent<DontGoThroughThings>()) guard->SetPrevPostion(to);
        hero->GetComponent<Rigidbody>()->SetPosition(to);
        hero->transform()->SetPosition(to);
    }

    void Press(const char* button, int frames) {
        VirtualInput::PressButton(button);
        for (int i = 0; i < frames; ++i) runtime.Frame(kStep);
        VirtualInput::ReleaseButton(button);
    }

    void StartFlying() {
        camera->SetRotation(Quaternion::Euler(0, -90, 0));
        // The flight switch takes no press in the first moments of the scene.
        for (int i = 0; i * kStep < kCooldown; ++i) runtime.Frame(kStep);
        MoveHero(spawn + Vector3(0, kFlightHeight, 0));
        Press("Fly", kPressFrames);
    }

    void FlyStep() {
        VirtualInput::SetAxis(vertical, (steps / kTurnSteps) % 2 == 0 ? 1.0f : -1.0f);
        runtime.Frame(kStep);
        flew = flew || controller->IsSuperFlying;
        ++steps;
    }

    // The camera stands behind the hero and looks at the face, so that the rope's crosshair,
    // a little above the screen's middle, is on it too. The camera modes the swing and the
    // landings switch to would move it: it is put back before every frame.
    void AimAtTheFace() {
        const Vector3 eye = spawn + Vector3(0, 1.6f, -3);
        camera->SetPosition(eye);
        camera->SetRotation(Quaternion::LookRotation(kRopeTarget - eye));
    }

    // One frame of the swing's cycle: the wait for the rope's cooldown at the spawn, the shot,
    // the take-off and flight, and the return once the hero holds the face.
    void SwingStep() {
        ++swingSteps;
        const bool held = controller->IsWallClimbing();
        if (held || swingSteps > kLongestSwingSteps) {
            swings += held ? 1 : 0;
            MoveHero(spawn);
            controller->Reset();
            swingSteps = 0;
        }
        AimAtTheFace();
        const int shot = static_cast<int>(kCooldown / kStep);
        if (swingSteps == shot) VirtualInput::PressButton("ShootRope");
        if (swingSteps == shot + kPressFrames) VirtualInput::ReleaseButton("ShootRope");
        runtime.Frame(kStep);
    }
};

void BM_CityHeroFlyingStep(benchmark::State& state) {
    Powers city;
    city.StartFlying();
    bench::MeasureSteps(state, kWarmSteps, [&] { city.FlyStep(); });
    if (const char* fault = city.Fault()) state.SkipWithError(fault);
    if (!city.controller->IsSuperFlying || !city.flew) state.SkipWithError("the hero is not in super flight");
}

void BM_CityHeroRopeSwingStep(benchmark::State& state) {
    Powers city;
    // The rope flies the hero to a wall only when it can hold one.
    city.controller->EnableClimbWalls = true;
    city.AimAtTheFace();
    bench::MeasureSteps(state, kSwingWarmSteps, [&] { city.SwingStep(); });
    if (const char* fault = city.Fault()) state.SkipWithError(fault);
    if (city.swings == 0) state.SkipWithError("the rope never took the hero to the face");
    state.counters["swings"] = city.swings;
}

// The skills: one fixed step of a skill's strike among 30 bodies standing round the hero (boxes
// with their own rigid body on the "Character" layer, as the yard's dummies), each put back where
// it stood before the step so that every step strikes all of them: the spheres of the spider, the
// flame and the storm skills, the fire ball's two boxes, the ground slam's sphere, and the gravity
// effect's pull with its strike once a second (for its lifetime, so a fixed number of steps).
constexpr int kSkillBodies = 30;
constexpr float kRingRadius = 8;

enum class SkillShape { Sphere40, Sphere30, FireBallBoxes, Slam, Gravity };

struct SkillWorld {
    LogCapture log;
    Runtime runtime;
    PlayerController* skills = nullptr;
    std::vector<Rigidbody*> bodies;
    std::vector<Vector3> stands;
    std::array<Collider*, PlayerController::StrikeRoom> found{};
    SkillShape shape;

    explicit SkillWorld(SkillShape kind) : shape(kind) {
        Debug::SetConsoleEnabled(false);
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(LayerMask::NameToLayer("Terrain"));
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
        GameObject* hero = Instantiate(runtime.LoadTemplate("Heroes/PlayerCaptain"));
        hero->GetComponent<AnimationController>()->Initialization();
        hero->GetComponent<Player>()->Initialization(true);
        skills = hero->GetComponent<PlayerController>();
        for (int i = 0; i < kSkillBodies; ++i) {
            const float angle = 360.0f * static_cast<float>(i) / kSkillBodies;
            const Vector3 at = Quaternion::Euler(0, angle, 0) * Vector3(0, 0.9f, kRingRadius + static_cast<float>(i % 3));
            GameObject* body = GameObject::Create("Body");
            body->SetLayer(LayerMask::NameToLayer("Character"));
            body->transform()->SetPosition(at);
            body->transform()->SetLocalScale({0.6f, 1.8f, 0.4f});
            body->AddComponent<BoxCollider>();
            auto* rigidbody = body->AddComponent<Rigidbody>();
            rigidbody->SetMass(40);
            bodies.push_back(rigidbody);
            stands.push_back(at);
        }
        if (shape == SkillShape::Gravity) {
            // Among the ring's first bodies: it pulls them all and strikes those within reach.
            GameObject* effect = GameObject::Create("Gravity");
            effect->transform()->SetPosition(stands.front());
            auto* gravity = effect->AddComponent<EffectGravity>();
            gravity->layerCanAttack = skills->layerCanAttack;
            gravity->controller = skills;
        }
    }

    void Strike(std::span<Collider* const> colliders) { skills->IESlamSkill(colliders); }
    void StrikeSphere(float radius) {
        const int count = Physics::OverlapSphereNonAlloc(Vector3::zero, radius, found, skills->layerCanAttack);
        Strike(std::span(found).first(static_cast<std::size_t>(count)));
    }
    void StrikeBox(Vector3 halfExtents) {
        const int count = Physics::OverlapBoxNonAlloc(Vector3(0, 0, 20), halfExtents, found, Quaternion::identity, skills->layerCanAttack);
        Strike(std::span(found).first(static_cast<std::size_t>(count)));
    }

    void Step() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->SetPosition(stands[i]);
            bodies[i]->SetRotation(Quaternion::identity);
            bodies[i]->SetVelocity(Vector3::zero);
            bodies[i]->SetAngularVelocity(Vector3::zero);
        }
        switch (shape) {
            case SkillShape::Sphere40:
                StrikeSphere(40);
                break;
            case SkillShape::Sphere30:
                StrikeSphere(30);
                break;
            case SkillShape::FireBallBoxes:
                StrikeBox({20, 20, 60});
                StrikeBox({10, 20, 40});
                break;
            case SkillShape::Slam:
                StrikeSphere(skills->radiusSlam);
                break;
            case SkillShape::Gravity:
                break;
        }
        runtime.Frame(kStep);
    }
};

void RunSkill(benchmark::State& state, SkillShape shape) {
    SkillWorld world(shape);
    long struck = 0;
    long steps = 0;
    const EventToken token = Game::Character::StruckEvent().Subscribe([&](bool) { ++struck; });
    bench::MeasureSteps(state, kWarmSteps, [&] {
        world.Step();
        ++steps;
    });
    Game::Character::StruckEvent().Unsubscribe(token);
    state.counters["struck_per_step"] = static_cast<double>(struck) / static_cast<double>(steps);
    if (world.log.Count(LogType::Warning) + world.log.Count(LogType::Error) > 0) state.SkipWithError("the skill's world logged a warning");
}

void BM_SkillSphere40Step(benchmark::State& state) { RunSkill(state, SkillShape::Sphere40); }
void BM_SkillSphere30Step(benchmark::State& state) { RunSkill(state, SkillShape::Sphere30); }
void BM_SkillFireBallBoxesStep(benchmark::State& state) { RunSkill(state, SkillShape::FireBallBoxes); }
void BM_SkillGroundSlamStep(benchmark::State& state) { RunSkill(state, SkillShape::Slam); }
void BM_SkillGravityStep(benchmark::State& state) { RunSkill(state, SkillShape::Gravity); }

BENCHMARK(BM_SkillSphere40Step)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SkillSphere30Step)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SkillFireBallBoxesStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SkillGroundSlamStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
// Within the effect's lifetime: 4.5 s of steps, after the warm-up's 2.
BENCHMARK(BM_SkillGravityStep)->Unit(benchmark::kMicrosecond)->Iterations(120);

BENCHMARK(BM_CityHeroWalkingStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CityHeroFlyingStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CityHeroRopeSwingStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CityWithoutHeroStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CityPhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
