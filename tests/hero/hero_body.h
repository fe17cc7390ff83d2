// A humanoid body on flat ground, driven by one input record per physics step.
#pragma once

#include "hero/animation_controller.h"
#include "hero/attack_state.h"
#include "hero/player.h"
#include "platform/engine_test_support.h"

#include <vector>

namespace hero_testing {

using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::AnimState;

// Hands the test's record to the controller in every physics step, as the hero does.
class StepDriver : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<StepDriver>&) {}
    void FixedUpdate() override {
        record.AttackState = &attack;
        controller->Move(record);
        ++steps;
    }

    engine::Ref<AnimationController> controller;
    AnimationController::Input record;
    Game::Character::CharacterController::AttackState attack;
    int steps = 0;
};

class HeroBodyTest : public engine::testing::EngineTest {
protected:
    static constexpr int kGroundLayer = 8;  // "Terrain"

    // Builds the ground and, unless `withAnimator` is false, a complete body standing on it;
    // `asHero` makes the body the hero's, which turns on the controller's hero-only steps.
    void Build(bool withAnimator = true, float mass = 1.0f, bool asHero = false) {
        using namespace engine;
        ground = GameObject::Create("Ground");
        ground->SetLayer(kGroundLayer);
        ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});

        body = GameObject::Create("Body");
        body->SetLayer(LayerMask::NameToLayer("Character"));
        body->SetActive(false);
        rbody = body->AddComponent<Rigidbody>();
        rbody->SetMass(mass);
        rbody->SetConstraints(RigidbodyConstraints::FreezeRotation);
        auto* capsule = body->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        if (withAnimator) {
            animator = body->AddComponent<Animator>();
            animator->SetRuntimeAnimatorController(Resources::Load<RuntimeAnimatorController>("Animators/Hero"));
            animator->SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
            animator->SetApplyRootMotion(true);
        }
        if (asHero) {
            // A remote hero keeps its own input loop out of the way of the test's records.
            hero = body->AddComponent<Game::Character::CharacterController::Player>();
            hero->SetRemote(true);
        }
        sensor = body->AddComponent<SurfaceSensor>();
        sensor->TransformPositionOffset = {0.0f, 0.3f, 0.0f};
        sensor->CheckingRayLenght = 0.45f;
        sensor->SurfaceLayerMask = 1 << kGroundLayer;
        controller = body->AddComponent<AnimationController>();
        controller->advancedSettings.GroundLayerMask = 1 << kGroundLayer;
        controller->advancedSettings.highFrictionMaterial.staticFriction = 1.0f;
        controller->advancedSettings.zeroFrictionMaterial.staticFriction = 0.0f;
        driver = body->AddComponent<StepDriver>();
        driver->controller = controller;
        body->SetActive(true);
        controller->Initialization();
    }

    // Steps until the body has stood on the ground longer than the jump delay.
    void Settle() { Step(20); }

    // Empties the scene for the next case of a table.
    void ClearScene() {
        const std::vector<engine::GameObject*> roots = engine::SceneManager::GetActiveScene().GetRootGameObjects();
        for (engine::GameObject* root : roots) engine::Destroy(root);
        Step(1);
    }

    engine::GameObject* ground = nullptr;
    engine::GameObject* body = nullptr;
    engine::Rigidbody* rbody = nullptr;
    engine::Animator* animator = nullptr;
    SurfaceSensor* sensor = nullptr;
    Game::Character::CharacterController::Player* hero = nullptr;
    AnimationController* controller = nullptr;
    StepDriver* driver = nullptr;
};

}  // namespace hero_testing
