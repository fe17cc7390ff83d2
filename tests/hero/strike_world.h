// A hero standing at the origin facing +z, with its skill controller and a kick volume, among the
// kinds of things a strike reacts to. No gravity: a push shows as the velocity after one step.
#pragma once

#include "combat/body_part_damage_reciever.h"
#include "combat/humanoid_status_npc.h"
#include "core/pool_manager.h"
#include "hero/hero_fixture.h"
#include "hero/player_controller.h"
#include "hero/super_kick.h"
#include "vehicles/drivable_car.h"
#include "vehicles/vehicle_status.h"

#include <string>
#include <vector>

namespace strike_test {

using namespace engine;
using namespace Game::Character::CharacterController;

// A human whose first knock-down gives out a plain ragdoll body, as the pool would.
class FallingHuman : public Human {
public:
    std::vector<bool> wakeUps;
    Ref<Rigidbody> ragdollBody;
    void ReplaceOnRagdoll(bool canWakeUp, GameObject*& initRagdoll, bool) override {
        wakeUps.push_back(canWakeUp);
        initRagdoll = nullptr;
        if (ragdollBody) return;
        GameObject* ragdoll = GameObject::Create("Ragdoll");
        ragdoll->transform()->SetPosition(transform()->position());
        GameObject* hips = GameObject::Create("hips", ragdoll->transform());
        hips->AddComponent<SphereCollider>();
        ragdollBody = hips->AddComponent<Rigidbody>();
        initRagdoll = ragdoll;
    }
};

// An NPC whose knock-down only notes the health the ragdoll would start with.
class FallingNPC : public Game::Enemy::HumanoidStatusNPC {
public:
    std::vector<float> ragdollHealth;
    void ReplaceOnRagdoll(float health, GameObject*& initedRagdoll) override {
        ragdollHealth.push_back(health);
        initedRagdoll = nullptr;
    }
};

// A body that takes every strike standing: its health tells how many reached it.
class Dummy : public Human {
public:
    void ReplaceOnRagdoll(bool, GameObject*& initRagdoll, bool) override { initRagdoll = nullptr; }
};

class StrikeWorld : public hero_test::HeroWorld {
protected:
    static constexpr float kStep = 0.02f;

    StrikeWorld() {
        Physics::SetGravity(Vector3::zero);
        GameObject::Create("Pools")->AddComponent<Game::GlobalComponent::PoolManager>();
        hero = GameObject::Create("Hero");
        hero->SetTag("Player");
        controller = hero->AddComponent<PlayerController>();
        GameObject* volume = GameObject::Create("SuperKick", hero->transform());
        kick = volume->AddComponent<Game::Character::SuperKick>();
        Step();
    }

    // The kick at `target` as the delayed call runs it.
    void KickAt(GameObject* target) {
        kick->lastTarget = target;
        kick->isAbleToKick = true;
        kick->Kick();
    }

    GameObject* Box(const std::string& name, Vector3 at, Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        if (parent) {
            object->transform()->SetLocalPosition(Vector3::zero);
        } else {
            object->transform()->SetPosition(at);
        }
        object->AddComponent<BoxCollider>();
        return object;
    }

    Rigidbody* Body(GameObject* object, float mass) {
        auto* body = object->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }

    // A car of 1000 kg with braked wheels and its damage entity on the hull, the struck collider.
    GameObject* Car(Vector3 at, Rigidbody*& body, WheelCollider*& wheel) {
        GameObject* root = GameObject::Create("Car");
        root->transform()->SetPosition(at);
        auto* car = root->AddComponent<Game::Vehicle::DrivableCar>();
        body = Body(root, 1000);
        GameObject* hull = Box("Hull", at, root->transform());
        hull->AddComponent<Game::Vehicle::VehicleStatus>()->Initialization(true);
        GameObject* axle = GameObject::Create("Wheel", root->transform());
        axle->transform()->SetLocalPosition({0, -0.5f, 1});
        wheel = axle->AddComponent<WheelCollider>();
        wheel->SetBrakeTorque(500);
        car->wheels.push_back(wheel);
        return hull;
    }

    // A pedestrian reached through its body part, as the kick volume finds it.
    GameObject* Pedestrian(Vector3 at, FallingNPC*& npc, float health) {
        npc = Make<FallingNPC>("Pedestrian", Faction::Civilian, at);
        npc->Health.Setup(health, health);
        GameObject* part = Box("Spine", at, npc->transform());
        part->AddComponent<Game::Enemy::BodyPartDamageReciever>()->RerouteEntity = npc;
        return part;
    }

    // The velocity a push of factor k gives along `along`, with the hero's up lift, in one step.
    static Vector3 PushVelocity(Vector3 along, float k) { return (along * 700 + Vector3::up * 250) * k * kStep; }

    static void ExpectVelocity(const Rigidbody& body, Vector3 expected, const std::string& what) {
        EXPECT_NEAR(body.velocity().x, expected.x, 0.05f) << what;
        EXPECT_NEAR(body.velocity().y, expected.y, 0.05f) << what;
        EXPECT_NEAR(body.velocity().z, expected.z, 0.05f) << what;
    }

    GameObject* hero = nullptr;
    PlayerController* controller = nullptr;
    Game::Character::SuperKick* kick = nullptr;
};

}  // namespace strike_test
