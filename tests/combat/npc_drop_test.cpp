/*
 * Tests what a dying NPC leaves on the ground: money, a health pack for a hero low on health, or
 * nothing. The helper spawns a walker, kills it and looks for an active pickup one metre to its
 * right, so a test only sets up the scene and the hero's health and then compares the type it gets
 * back.
 */
#include "combat/npc_world.h"

#include "combat/energy_pickup.h"
#include "combat/health_pickup.h"
#include "combat/money_pickup.h"
#include "combat/pick_up.h"
#include "combat/pick_up_manager.h"
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace npc_test;
using Game::Managers::GameManager;
using Game::PickUps::EnergyPickup;
using Game::PickUps::HealthPickup;
using Game::PickUps::MoneyPickup;
using Game::PickUps::PickUp;
using Game::PickUps::PickUpManager;

// Walkers facing +z, the hero and, where the test makes it, the scene's pickup manager.
class NpcDropTest : public NpcWorld {
protected:
    void MakeManager() {
        GameObject* object = GameObject::Create("PickUpManager");
        // Inactive while the list is filled, so that the manager wakes with all its pickups and
        // not with an empty list.
        object->SetActive(false);
        auto* made = object->AddComponent<PickUpManager>();
        for (const char* path : {"PickUps/Money", "PickUps/HealthPack_Small", "PickUps/HealthPack_Medium",
                                 "PickUps/HealthPack_Large", "PickUps/Energy"}) {
            made->Pickups.emplace_back(runtime.LoadTemplate(path)->GetComponent<PickUp>());
        }
        object->SetActive(true);
    }

    // The pickup lying at the right of a walker that died, or none; each walker dies somewhere new.
    PickUp* DropAtDeath() {
        // Deaths lie at z 0, 5, 10 and so on, so a pickup left by an earlier walker cannot match
        // the spot of the next.
        const Vector3 at{0, 0, 5.0f * static_cast<float>(deaths++)};
        HumanoidStatusNPC* npc = Spawn(at);
        npc->Die();
        EXPECT_TRUE(InPool(npc->gameObject()));
        for (PickUp* pickup : FindObjectsOfType<PickUp>()) {
            if (pickup->gameObject()->activeInHierarchy() && pickup->transform()->position() == at + Vector3::right) return pickup;
        }
        return nullptr;
    }

    int deaths = 0;
};

TEST_F(NpcDropTest, TheDeadDropMoneyAndAHealthPackWhileTheHeroIsLow) {
    MakeManager();
    Human* hero = MakeHero({0, 0, -10});
    EXPECT_NE(dynamic_cast<MoneyPickup*>(DropAtDeath()), nullptr);
    // 26 of 100 still gives money and 25 gives the health pack, so the limit itself counts as low.
    hero->Health.Setup(26, 100);
    EXPECT_NE(dynamic_cast<MoneyPickup*>(DropAtDeath()), nullptr);
    hero->Health.Setup(25, 100);
    EXPECT_NE(dynamic_cast<HealthPickup*>(DropAtDeath()), nullptr);
}

TEST_F(NpcDropTest, InATransformersGameAnOrdinaryNpcDropsOnlyForALowHero) {
    MakeManager();
    GameObject::Create("Game")->AddComponent<GameManager>()->IsTransformersGame = true;
    Human* hero = MakeHero({0, 0, -10});
    EXPECT_EQ(DropAtDeath(), nullptr);
    hero->Health.Setup(10, 100);
    EXPECT_NE(dynamic_cast<HealthPickup*>(DropAtDeath()), nullptr);
}

TEST_F(NpcDropTest, ASceneWithoutPickupsDropsNothingAndMakesNoManager) {
    MakeHero({0, 0, -10});
    LogCapture log;
    EXPECT_EQ(DropAtDeath(), nullptr);
    EXPECT_EQ(FindObjectOfType<PickUpManager>(), nullptr);
    // Having no manager is a normal scene, so the death must not log an error either.
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
