// A street for one smart NPC's body and weapons: the pool, factions, the ground, and a gangster
// with the NPC animator, a rigid body, both hands and its own weapon kit, driven by a stand-in
// for the smart controller that does nothing by itself.
#pragma once

#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/npc_model_links.h"
#include "combat/smart_humanoid_animation_controller.h"
#include "combat/smart_humanoid_controller.h"
#include "combat/smart_humanoid_weapon_controller.h"
#include "combat/weapon_for_smart_humanoid_npc.h"
#include "core/pool_manager.h"
#include "hero/factions_manager.h"
#include "platform/animation.h"
#include "platform/engine_test_support.h"
#include "platform/json.h"
#include "platform/physics.h"

#include <string>

namespace smart_body_test {

using namespace engine;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::FactionsManager;
using Game::Character::CharacterController::HitEntity;
using Game::Enemy::BaseNPC;
using Game::Enemy::BaseStatusNPC;
using Game::Enemy::SmartHumanoidAnimationController;
using Game::Enemy::SmartHumanoidController;
using Game::Enemy::SmartHumanoidWeaponController;
using Game::Enemy::SpecificNPCLinks;
using Game::Enemy::WeaponForSmartHumanoidNPC;
using Game::GlobalComponent::PoolManager;

// The controller in charge, without a mind: the test decides what the body and weapons do.
class StandInSmartController : public SmartHumanoidController {
public:
    void Init(BaseNPC* npc) override { BaseControllerNPC::Init(npc); }
    void DeInit() override { BaseControllerNPC::DeInit(); }
    void Update() override {}
    void FixedUpdate() override {}
};

class SmartBodyWorld : public engine::testing::EngineTest {
protected:
    SmartBodyWorld() {
        GameObject::Create("Factions")->AddComponent<FactionsManager>();
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
    }

    static int Layer(const char* name) { return LayerMask::NameToLayer(name); }

    // A slab of ground whose top is at height 0.
    void MakeGround() {
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(Layer("Terrain"));
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    }

    // A gangster standing at `position`, facing +z, with `kit` in its model's links.
    BaseNPC* MakeNpc(const std::string& name, Vector3 position, WeaponForSmartHumanoidNPC* kit = nullptr) {
        GameObject* root = GameObject::Create(name);
        root->SetLayer(Layer("Character"));
        root->transform()->SetPosition(position);
        auto* body = root->AddComponent<Rigidbody>();
        body->SetMass(70);
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        auto* capsule = root->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        auto* animator = root->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(Resources::Load<RuntimeAnimatorController>("Animators/NPC"));
        auto* status = root->AddComponent<BaseStatusNPC>();
        status->Faction = Faction::Gang;
        GameObject* model = GameObject::Create("Model", root->transform());
        auto* links = model->AddComponent<SpecificNPCLinks>();
        links->RightHand = GameObject::Create("hand.R", model->transform());
        links->RightHand->transform()->SetLocalPosition({0.4f, 1.1f, 0});
        links->LeftHand = GameObject::Create("hand.L", model->transform());
        links->LeftHand->transform()->SetLocalPosition({-0.4f, 1.1f, 0});
        links->UsingWeapons = kit;
        auto* npc = root->AddComponent<BaseNPC>();
        npc->NPCRigidbody = body;
        npc->NPCAnimator = animator;
        npc->RootModel = model;
        npc->SpecificNpcLinks = links;
        npc->StatusNpc = status;
        npc->Controllers.push_back({BaseNPC::NPCControllerType::Smart, SmartTemplate()->GetComponent<Game::Enemy::BaseControllerNPC>()});
        npc->Controllers.push_back({BaseNPC::NPCControllerType::Simple, QuietTemplate()->GetComponent<Game::Enemy::BaseControllerNPC>()});
        return npc;
    }

    // The controller now in charge of `npc`, after switching it smart.
    SmartHumanoidController* TurnSmart(BaseNPC* npc) {
        npc->ChangeController(BaseNPC::NPCControllerType::Smart);
        return static_cast<SmartHumanoidController*>(npc->CurrentController());
    }

    // A kit template: `right` and `left` are JSON arrays of weapon objects for each hand.
    WeaponForSmartHumanoidNPC* MakeKit(const std::string& name, const Json& right, const Json& left) {
        const Json description = {
            {"name", name},
            {"components", Json::array({{{"type", "WeaponForSmartHumanoidNPC"},
                                         {"RightHandWeaponPlaceholder", {{"ref", "right"}}},
                                         {"LeftHandWeaponPlaceholder", {{"ref", "left"}}}}})},
            {"children", Json::array({{{"name", "Right"}, {"id", "right"}, {"position", {0, 0.05, 0.1}}, {"children", right}},
                                      {{"name", "Left"}, {"id", "left"}, {"children", left}}})}};
        return runtime.CreateTemplate(description, "test")->GetComponent<WeaponForSmartHumanoidNPC>();
    }

    static Json Bat() {
        return {{"name", "Bat"},
                {"components", Json::array({{{"type", "MeleeWeapon"}, {"Archetype", 2}, {"Damage", 20}, {"AttackDelay", 1},
                                             {"MeleeType", 2},
                                             {"MeleeAnimations", Json::array({{{"AnimationState", 30}, {"AnimationLength", 0.8}}})}}})}};
    }

    // A submachine gun (or another kind) of delay 0.25 with a cartridge of 30 and 60 more in reserve.
    static Json Uzi(int reserve = 60, int rangedType = 3) {
        return {{"name", "Uzi"},
                {"components", Json::array({{{"type", "RangedWeapon"}, {"Archetype", 0}, {"Damage", 10}, {"AttackDelay", 0.25},
                                             {"AttackDistance", 50}, {"RangedWeaponType", rangedType}, {"AmmoCartridgeCapacity", 30},
                                             {"AmmoOutOfCartridgeCount", reserve}}})},
                {"children", Json::array({{{"name", "Muzzle"}, {"position", {0, 0, 0.3}}}})}};
    }

    // One frame of the smart controller's work: the weapons' attack state, the attack on `victim`
    // when allowed, and the body's move along `camMove` looking at `lookPos`.
    SmartHumanoidAnimationController::Input Drive(SmartHumanoidController* smart, bool attack, HitEntity* victim,
                                                  Vector3 camMove, Vector3 lookPos, double dt) {
        SmartHumanoidAnimationController::Input input;
        input.AttackState = smart->WeaponController->UpdateAttackState(attack);
        if (input.AttackState.CanAttack) smart->WeaponController->Attack(victim);
        input.CamMove = camMove;
        input.InputMove = {0, camMove.magnitude(), 0};
        input.LookPos = lookPos;
        smart->AnimationController->Move(input);
        Step(1, dt);
        return input;
    }

    // A smart controller template of the kind `controllerType` with the NPC body and weapons.
    GameObject* ControllerTemplate(const std::string& name, const std::string& controllerType) {
        const Json description = {
            {"name", name},
            {"id", "smart"},
            {"components", Json::array({{{"type", "SmartHumanoidAnimationController"}, {"GroundLayerMask", 1 << Layer("Terrain")}},
                                        {{"type", "SmartHumanoidWeaponController"}},
                                        {{"type", controllerType},
                                         {"AnimationController", {{"ref", "smart"}}},
                                         {"WeaponController", {{"ref", "smart"}}}}})}};
        return runtime.CreateTemplate(description, "test");
    }

    PoolManager* pools = nullptr;

private:
    GameObject* SmartTemplate() {
        if (!smartTemplate) smartTemplate = ControllerTemplate("SmartController", "StandInSmartController");
        return smartTemplate;
    }

    GameObject* QuietTemplate() {
        if (!quietTemplate) {
            const Json description = {{"name", "QuietController"}, {"components", Json::array({{{"type", "BaseControllerNPC"}}})}};
            quietTemplate = runtime.CreateTemplate(description, "test");
        }
        return quietTemplate;
    }

    GameObject* smartTemplate = nullptr;
    GameObject* quietTemplate = nullptr;
};

}  // namespace smart_body_test
