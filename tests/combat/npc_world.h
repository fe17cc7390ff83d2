// A small world of pooled NPCs: a humanoid template with a simple, a pedestrian and a smart
// controller, a ragdoll with hips and a wake-up object, taken from the pool as the game takes them.
#pragma once

#include "combat/base_controller_npc.h"
#include "combat/humanoid_npc.h"
#include "combat/humanoid_status_npc.h"
#include "combat/smart_humanoid_controller.h"
#include "core/pool_manager.h"
#include "hero/hero_fixture.h"
#include "platform/json.h"

#include <string>

namespace npc_test {

using namespace hero_test;
using Game::Enemy::BaseControllerNPC;
using Game::Enemy::BaseNPC;
using Game::Enemy::HumanoidNPC;
using Game::Enemy::HumanoidStatusNPC;
using Game::Enemy::SmartHumanoidController;
using Game::GlobalComponent::PoolManager;
using Kind = BaseNPC::NPCControllerType;

// Tests derive from this fixture, get finished templates from its constructor and take live copies
// through Spawn. The walker is built last because its controller list and its status store
// pointers to the templates made before it.
class NpcWorld : public HeroWorld {
protected:
    explicit NpcWorld(const std::string& statusType = "HumanoidStatusNPC") {
        Time::SetFixedDeltaTime(0.02f);
        // With gravity off, rigid bodies such as the ragdoll's hips keep their height although no
        // floor is built here.
        Physics::SetGravity(Vector3::zero);
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        simple = Controller("SimpleController", "BaseControllerNPC");
        smart = Controller("SmartController", "SmartHumanoidController");
        ragdoll = Template(R"({"name": "NpcRagdoll", "children": [{"name": "metarig", "children": [{"name": "hips",
            "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 10}]}]}]})");
        wakeUper = Template(R"({"name": "NpcWakeUper", "components": [{"type": "RagdollWakeUper"}]})");
        // The refs are matched by id within this template: "root" ties the NPC to the status and
        // links on its own object, "model" to the child below. The status type is pasted in as a
        // component name and has to be HumanoidStatusNPC or derive from it, since the lookup
        // further down asks for that type and uses the result at once.
        walker = Template(R"({"name": "Walker", "id": "root", "components": [
            {"type": "Game::Enemy::HumanoidNPC", "QuietControllerType": 0,
             "StatusNpc": {"ref": "root"}, "SpecificNpcLinks": {"ref": "root"}, "RootModel": {"ref": "model"}},
            {"type": "SpecificNPCLinks"},
            {"type": ")" + statusType + R"(", "Faction": 2}],
            "children": [{"name": "Model", "id": "model", "children": [{"name": "metarig", "children": [{"name": "hips",
                "position": [0, 1, 0]}]}]}]})");
        auto* root = walker->GetComponent<HumanoidNPC>();
        root->Controllers.push_back({Kind::Simple, simple});
        root->Controllers.push_back({Kind::Smart, smart});
        auto* status = walker->GetComponent<HumanoidStatusNPC>();
        status->Ragdoll = ragdoll;
        status->RagdollWakeUper = wakeUper;
    }

    GameObject* Template(const std::string& json) { return runtime.CreateTemplate(Json::parse(json), "test"); }

    BaseControllerNPC* Controller(const std::string& name, const std::string& type) {
        return Template(R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"("}]})")
            ->GetComponent<BaseControllerNPC>();
    }

    // A walker taken from its pool at `position`, facing +z.
    template <class Status = HumanoidStatusNPC>
    Status* Spawn(Vector3 position = Vector3::zero, float health = 100) {
        GameObject* npc = pools->GetFromPool(walker, position, Quaternion::identity);
        auto* status = npc->GetComponent<Status>();
        // Current and maximum health get the same value, so a walker starts unhurt whatever its
        // pooled copy went through before.
        status->Health.Setup(health, health);
        return status;
    }

    // Tells a returned object from one in use by its parent: the test holds at any depth below the
    // pools object.
    bool InPool(const GameObject* object) const { return object->transform()->IsChildOf(pools->transform()); }

    PoolManager* pools = nullptr;
    BaseControllerNPC* simple = nullptr;
    BaseControllerNPC* smart = nullptr;
    GameObject* ragdoll = nullptr;
    GameObject* wakeUper = nullptr;
    GameObject* walker = nullptr;
};

}  // namespace npc_test
