#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/smart_humanoid_controller.h"
#include "core/pool_manager.h"
#include "hero/factions_manager.h"
#include "platform/json.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace engine;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::FactionsManager;
using Game::Character::CharacterController::HitEntity;
using Game::Enemy::BaseControllerNPC;
using Game::Enemy::BaseNPC;
using Game::Enemy::BaseStatusNPC;
using Game::Enemy::SmartHumanoidController;
using Game::GlobalComponent::PoolManager;
using Kind = BaseNPC::NPCControllerType;

// An NPC whose table has a smart and a simple controller.
class NpcControllerTest : public engine::testing::EngineTest {
protected:
    NpcControllerTest() {
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        GameObject* object = GameObject::Create("Gangster");
        npc = object->AddComponent<BaseNPC>();
        status = object->AddComponent<BaseStatusNPC>();
        status->Faction = Faction::Gang;
        npc->Controllers.push_back({Kind::Smart, Controller("Smart", "SmartHumanoidController")});
        npc->Controllers.push_back({Kind::Simple, Controller("Simple", "BaseControllerNPC")});
    }

    BaseControllerNPC* Controller(const std::string& name, const std::string& type) {
        const std::string json = R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"("}]})";
        return runtime.CreateTemplate(Json::parse(json), "test")->GetComponent<BaseControllerNPC>();
    }

    PoolManager* pools = nullptr;
    BaseNPC* npc = nullptr;
    BaseStatusNPC* status = nullptr;
};

TEST_F(NpcControllerTest, TheNpcSwitchesToAPooledCopySetUpForItAndBackAgain) {
    BaseControllerNPC* smart = nullptr;
    npc->ChangeController(Kind::Smart, smart);
    ASSERT_NE(dynamic_cast<SmartHumanoidController*>(smart), nullptr);
    EXPECT_TRUE(smart->IsInited());
    EXPECT_EQ(smart->CurrentControlledNpc(), npc);
    EXPECT_EQ(smart->transform()->parent(), npc->transform());
    EXPECT_EQ(npc->CurrentControllerType(), Kind::Smart);

    BaseControllerNPC* again = nullptr;
    npc->ChangeController(Kind::Smart, again);
    EXPECT_EQ(again, smart) << "the same kind keeps its copy";

    npc->ChangeController(Kind::Simple);
    EXPECT_FALSE(smart->IsInited()) << "the old copy is torn down";
    EXPECT_TRUE(smart->transform()->IsChildOf(pools->transform())) << "and back in its pool";
    EXPECT_EQ(npc->CurrentControllerType(), Kind::Simple);
}

TEST_F(NpcControllerTest, AKindTheTableLacksIsAnError) {
    try {
        npc->ChangeController(Kind::Pedestrian);
        FAIL() << "no throw";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Controller type 'Pedestrian' for NPC 'Gangster' not assigned!");
    }
}

TEST_F(NpcControllerTest, TheFightingControllerTakesEachFoeOnceAndNoFriend) {
    GameObject::Create("Factions")->AddComponent<FactionsManager>();
    BaseControllerNPC* controller = nullptr;
    npc->ChangeController(Kind::Smart, controller);
    auto* smart = static_cast<SmartHumanoidController*>(controller);
    auto* foe = GameObject::Create("Foe")->AddComponent<HitEntity>();
    foe->Faction = Faction::Player;
    auto* mate = GameObject::Create("Mate")->AddComponent<HitEntity>();
    mate->Faction = Faction::Gang;

    smart->AddTarget(foe, false);
    smart->AddTarget(foe, false);
    smart->AddTarget(mate, false);
    smart->AddTarget(foe, true);
    ASSERT_EQ(smart->TargetInSightSensor().size(), 1u);
    EXPECT_EQ(smart->TargetInSightSensor()[0].Get(), foe);
    EXPECT_EQ(smart->SecondaryTargetInSightSensor().size(), 1u);

    smart->InitBackToDummyLogic();
    EXPECT_TRUE(smart->BackToDummyLogic());
    npc->ChangeController(Kind::Simple);
    EXPECT_TRUE(smart->TargetInSightSensor().empty()) << "a copy back in the pool forgets its fight";
    EXPECT_FALSE(smart->BackToDummyLogic());
    smart->AddTarget(foe, false);
    EXPECT_TRUE(smart->TargetInSightSensor().empty()) << "nothing is taken before set-up";
}

}  // namespace
