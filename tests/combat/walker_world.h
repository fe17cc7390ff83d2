// A street for the walker tests: flat ground, the pool and sector managers around a camera, a
// traffic manager, and NPC bodies as the templates have them: a capsule on "Character" with a
// rigid body, an animator whose "Walk" state carries the body forward at 1.5 m/s by root motion,
// a status and the front sensor trigger on "CollisionSensor". Their controllers come from pooled
// templates.
#pragma once

#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/dummy_npc_sensor.h"
#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "platform/json.h"
#include "platform/render.h"
#include "tests/platform/engine_test_support.h"
#include "vehicles/road_point.h"
#include "vehicles/traffic_manager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace walker_test {

using namespace engine;
using Game::Character::CharacterController::Faction;
using Game::Enemy::BaseControllerNPC;
using Game::Enemy::BaseNPC;
using Game::Enemy::BaseStatusNPC;
using Game::Enemy::DummyNPCSensor;
using Game::GlobalComponent::PoolManager;
using Game::Traffic::RoadLink;
using Game::Traffic::RoadPoint;
using Game::Traffic::TrafficManager;
using Kind = BaseNPC::NPCControllerType;

inline constexpr float kWalkSpeed = 1.5f;

inline std::unique_ptr<RuntimeAnimatorController> WalkClips() {
    // A state that goes over to `to` at once when "Walk" is `walk`.
    const auto state = [](const char* name, Json clip, const char* to, bool walk) {
        const Json condition = {{"parameter", "Walk"}, {"mode", walk ? "If" : "IfNot"}};
        const Json transition = {{"to", to}, {"conditions", Json::array({condition})}, {"duration", 0}};
        return Json{{"name", name}, {"clip", clip}, {"transitions", Json::array({transition})}};
    };
    const Json idle = {{"name", "Idle"}, {"length", 1}, {"loop", true}};
    const Json walk = {{"name", "Walk"}, {"length", 1}, {"loop", true}, {"velocity", {0, 0, kWalkSpeed}}};
    const Json states = Json::array({state("Idle", idle, "Walk", true), state("Walk", walk, "Idle", false)});
    const Json description = {{"parameters", Json::array({{{"name", "Walk"}, {"type", "Bool"}}})},
                              {"layers", Json::array({{{"name", "Base Layer"}, {"states", states}}})}};
    return RuntimeAnimatorController::Parse(description, "Walker", "walker test");
}

class WalkerWorld : public engine::testing::EngineTest {
protected:
    WalkerWorld() {
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        // The streaming keeps the sectors around the camera, where the walkers are.
        GameObject* camera = GameObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        GameObject::Create("Sectors")->AddComponent<Game::GlobalComponent::SectorManager>();
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(LayerMask::NameToLayer("Terrain"));
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
        traffic = GameObject::Create("TrafficManager")->AddComponent<TrafficManager>();
        clips = WalkClips();
        templates[Kind::Simple] = Controller("SimpleController", "SimpleHumanoidController");
        templates[Kind::Pedestrian] = Controller("PedestrianController", "PedestrianHumanoidController");
        templates[Kind::Smart] = Controller("SmartController", "SmartHumanoidController");
    }

    BaseControllerNPC* Controller(const std::string& name, const std::string& type) {
        const std::string json = R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"("}]})";
        return runtime.CreateTemplate(Json::parse(json), "test")->GetComponent<BaseControllerNPC>();
    }

    // An NPC body standing at `position` (feet), facing +z, with no controller yet; `animations`
    // replaces the test's own walk.
    BaseNPC* MakeBody(const std::string& name, Vector3 position, Faction faction = Faction::Civilian,
                      RuntimeAnimatorController* animations = nullptr) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(LayerMask::NameToLayer("Character"));
        object->transform()->SetPosition(position);
        auto* body = object->AddComponent<Rigidbody>();
        body->SetMass(70);
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        auto* capsule = object->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        auto* animator = object->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(animations ? animations : clips.get());
        auto* npc = object->AddComponent<BaseNPC>();
        npc->NPCRigidbody = body;
        npc->NPCAnimator = animator;
        auto* status = object->AddComponent<BaseStatusNPC>();
        status->Faction = faction;
        status->Initialization(true);
        npc->StatusNpc = status;
        for (const auto& [kind, controller] : templates) npc->Controllers.push_back({kind, controller});

        GameObject* front = GameObject::Create("FrontSensor", object->transform());
        front->SetLayer(LayerMask::NameToLayer("CollisionSensor"));
        // Reaching into the body's own capsule, which it must not count.
        front->transform()->SetLocalPosition({0, 0.9f, 0.55f});
        auto* trigger = front->AddComponent<BoxCollider>();
        trigger->SetSize({0.5f, 1, 0.7f});
        trigger->SetIsTrigger(true);
        front->AddComponent<DummyNPCSensor>();
        return npc;
    }

    // Something standing in the way, as the hero's capsule does.
    GameObject* MakeBlocker(Vector3 position) {
        GameObject* blocker = GameObject::Create("Blocker");
        blocker->SetLayer(LayerMask::NameToLayer("Character"));
        blocker->transform()->SetPosition(position);
        auto* capsule = blocker->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        return blocker;
    }

    // A sidewalk point of the test's own map.
    RoadPoint* Point(Vector3 position, int lineCount = 1) {
        auto& point = points.emplace_back(std::make_unique<RoadPoint>());
        point->Point = position;
        point->LineCount = lineCount;
        return point.get();
    }

    static void Link(RoadPoint* a, RoadPoint* b, float spacer = 1) {
        a->RoadLinks.push_back({b, spacer});
        b->RoadLinks.push_back({a, spacer});
    }

    static float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

    PoolManager* pools = nullptr;
    TrafficManager* traffic = nullptr;
    std::unique_ptr<RuntimeAnimatorController> clips;
    std::map<Kind, BaseControllerNPC*> templates;
    std::vector<std::unique_ptr<RoadPoint>> points;
};

}  // namespace walker_test
