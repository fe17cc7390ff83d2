/*
 * Runs the quest tasks that deal with the hero, the hero's weapons and the shop: teleport,
 * massacre, purchase and race. Each test puts one task into a quest, starts it and reads
 * Current(), which stays on that task while it waits and becomes done when it finishes or is
 * skipped. The hero is not part of the fixture's setup; a test calls AddHero() when it wants one,
 * so tasks can also be started before there is anybody to act on.
 */
#include "quests/buy_game_item_task.h"
#include "quests/massacre_task.h"
#include "quests/race_task.h"
#include "quests/teleport_player_to_position_task.h"

#include "hero/entity_manager.h"
#include "hero/factions_manager.h"
#include "hero/hero_fixture.h"
#include "hero/player_manager.h"
#include "platform/temp_folder.h"
#include "combat/weapon_controller.h"
#include "progression/game_item.h"
#include "progression/game_item_weapon.h"
#include "progression/items_manager.h"
#include "progression/player_info_manager.h"
#include "progression/shop_manager.h"
#include "quests/task_world.h"

#include <gtest/gtest.h>

namespace {

using namespace quests_testing;
using Game::Character::CharacterController::Faction;
using Game::Character::CharacterController::FactionsManager;
using Game::Character::CharacterController::HitEntity;
using Game::Character::CharacterController::PlayerManager;
using Game::Character::Extras::EntityManager;
using Game::Items::GameItem;

class HeroTasksTest : public TaskWorld {
protected:
    // Starts a quest whose one task of its own is the given one. The task lives on the test's
    // stack, and its fields must be filled in before this call.
    template <class Kind>
    void StartAlone(Kind& task) {
        Quest({&task});
        Start();
    }
    // The hero on the street, as the scene's hero manager takes it.
    void AddHero() {
        factions = GameObject::Create("Factions")->AddComponent<FactionsManager>();
        hero_test::HeroOnStreet(runtime);
        players = GameObject::Create("Players")->AddComponent<PlayerManager>();
        // Comes last, when the hero already stands in the scene to be picked up. Tests later clear
        // and restore Player and DefaulPlayer to make the hero unavailable.
        players->SetDefualtPlayer();
    }

    // The outside services the hero's parts ask keep their files in the test's own folder.
    const engine::TestDataFolder data;
    FactionsManager* factions = nullptr;
    PlayerManager* players = nullptr;
};

TEST_F(HeroTasksTest, ATeleportWithoutAHeroTriesAgainEachFrameAndStopsWithTheTask) {
    TeleportPlayerToPositionTask teleport;
    teleport.targetPosition = {30, 0.5f, 40};
    StartAlone(teleport);
    Step(3);
    EXPECT_EQ(Current(), &teleport) << "nothing to move yet";
    AddHero();
    Step(2);
    EXPECT_EQ(Current(), &done);

    TeleportPlayerToPositionTask left;
    // Clearing Player leaves this teleport waiting. The quest is then moved on by hand and the
    // hero put back, so a retry left over from the finished task would now have somebody to move.
    players->Player = nullptr;
    StartAlone(left);
    Step();
    qwest->MoveToTask(&done);
    players->Player = players->DefaulPlayer;
    Step(2);
    EXPECT_EQ(Current(), &done) << "a finished task tries no more";
}

TEST_F(HeroTasksTest, AMassacreStartedInAnotherBodyBeginsOnceTheHeroIsBack) {
    AddHero();
    // Set away from zero, so that the 0 read at the end shows the task's run has reset the
    // relation.
    factions->ChangePlayerRelations(Faction::Police, -30.0f);
    MassacreTask massacre;
    massacre.TaskText = "Clear the square";
    massacre.RequiredVictimsCount = 2;
    massacre.MarksCount = 5;
    massacre.MarksTypeNPC = "Kill";
    players->DefaulPlayer = nullptr;  // the hero plays another body
    StartAlone(massacre);
    Step(2);
    EXPECT_FALSE(massacre.Running());
    // The massacre waits while the default player and the current player differ, and begins within
    // two steps once they match again.
    players->DefaulPlayer = players->Player;
    Step(2);
    ASSERT_TRUE(massacre.Running());
    EXPECT_TRUE(hub->MassacreTaskActive);
    EXPECT_NE(GameObject::Find("SearchProcessing_MassacreTask"), nullptr);

    // Kills are raised straight on the entity manager, so nothing has to die. The person counts on
    // both raises: 1/2 after the first, and the second completes the task. The wreck in between
    // leaves the count at 1.
    HitEntity* person = GameObject::Create("Person")->AddComponent<HitEntity>();
    auto* wreck = MakeCar("Wreck")->GetVehicleStatus();
    ASSERT_NE(wreck, nullptr);
    EntityManager& entities = EntityManager::Instance();
    entities.PlayerKillEvent.Raise(person);
    entities.PlayerKillEvent.Raise(wreck);
    EXPECT_EQ(massacre.VictimsCount(), 1) << "a destroyed vehicle is no victim";
    EXPECT_EQ(massacre.TaskStatus(), "Clear the square\nKilled  1/2");
    entities.PlayerKillEvent.Raise(person);
    EXPECT_EQ(Current(), &done);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 0);
    EXPECT_FALSE(hub->MassacreTaskActive);
    // Finishing also sets the count back to zero, so the extra kill below would show as 1 if the
    // task were still subscribed.
    EXPECT_EQ(massacre.VictimsCount(), 0);
    entities.PlayerKillEvent.Raise(person);
    EXPECT_EQ(massacre.VictimsCount(), 0) << "no longer listening";
}

// The task's weapon goes into the first slot of its kind for the task, chosen and locked; the
// finish takes it out and gives the slot the hero's own weapon back.
TEST_F(HeroTasksTest, AMassacreHandsOutItsWeaponForTheTaskOnly) {
    AddHero();
    auto* catalogue = GameObject::Create("Items")->AddComponent<Game::Items::ItemsManager>();
    auto* minigun = runtime.LoadTemplate("Items/Weapon_Minigun")->GetComponent<Game::Items::GameItemWeapon>();
    auto* own = runtime.LoadTemplate("Items/Weapon_PKM")->GetComponent<Game::Items::GameItemWeapon>();
    ASSERT_TRUE(minigun && own);
    catalogue->AddItem(minigun);
    catalogue->AddItem(own);
    auto* weapons = players->DefaultWeaponController.Get();
    ASSERT_NE(weapons, nullptr);
    // The slot is looked up by the minigun's kind and the hero's own weapon is put into that same
    // slot, so the task has to displace it and later bring it back.
    const int slot = weapons->WeaponSet.FirstSlotOfType(Game::Weapons::WeaponController::GetTargetSlot(minigun->Weapon.Get()));
    ASSERT_GE(slot, 0);
    weapons->EquipWeapon(own, slot, false);

    MassacreTask massacre;
    massacre.WeaponItemID = minigun->ID;
    StartAlone(massacre);
    EXPECT_EQ(weapons->WeaponSet.Slots.at(slot).WeaponPrefab.Get(), minigun->Weapon.Get());
    EXPECT_EQ(weapons->CurrentSlotIndex(), slot);
    EXPECT_TRUE(weapons->WeaponSet.Locked);
    // Moving the quest on by hand ends the task without a single kill: the weapon is handed back
    // on any finish, not just on success.
    qwest->MoveToTask(&done);
    EXPECT_FALSE(weapons->WeaponSet.Locked);
    EXPECT_EQ(weapons->WeaponSet.Slots.at(slot).WeaponPrefab.Get(), own->Weapon.Get());
}

// No items manager exists in this test, so the task can go by the ID alone. A null item and one
// with ID 108 are ignored; 4242 completes it.
TEST_F(HeroTasksTest, ABuyTaskCompletesOnAPurchaseOfItsItemEvenOutsideTheCatalogue) {
    BuyGameItemTask buy;
    buy.ItemID = 4242;
    StartAlone(buy);
    EXPECT_EQ(Current(), &buy);
    auto* other = GameObject::Create("Other")->AddComponent<GameItem>();
    other->ID = 108;
    buy.BuyItemEvent(nullptr);
    buy.BuyItemEvent(other);
    EXPECT_EQ(Current(), &buy);
    auto* item = GameObject::Create("Item")->AddComponent<GameItem>();
    item->ID = 4242;
    buy.BuyItemEvent(item);
    EXPECT_EQ(Current(), &done);
}

// An item owned once and already bought skips the task before the money of its start is paid.
TEST_F(HeroTasksTest, ABuyTaskForAnOwnedSingleItemIsSkippedWithoutItsMoney) {
    auto* catalogue = GameObject::Create("Items")->AddComponent<Game::Items::ItemsManager>();
    auto* glock = runtime.LoadTemplate("Items/Weapon_Glock")->GetComponent<Game::Items::GameItem>();
    ASSERT_NE(glock, nullptr);
    ASSERT_EQ(glock->ShopVariables.MaxAmount, 1);
    catalogue->AddItem(glock);
    // One bought out of a maximum of one makes the item fully owned, which is the condition for
    // the skip.
    Game::Shop::ShopManager::SetBIValue(glock->ID, 1);
    GameObject::Create("Values")->AddComponent<Game::Character::PlayerInfoManager>();
    const int money = Game::Character::PlayerInfoManager::Money();
    BuyGameItemTask buy;
    buy.ItemID = glock->ID;
    buy.AddMoneyBeforeStartTask = 300;
    StartAlone(buy);
    EXPECT_EQ(Current(), &done);
    // The 300 of the task must not arrive: the balance equals the one read before the start.
    EXPECT_EQ(Game::Character::PlayerInfoManager::Money(), money);
    // The purchase was recorded through a static call, so it is cleared here and not left for
    // later tests.
    Game::Shop::ShopManager::ClearBI(false);
}

TEST_F(HeroTasksTest, ARaceTaskSaysRacesAreNotInTheGameAndWaits) {
    LogCapture log;
    Code::Managers::QuestsManager::Tasks::RaceTask race;
    race.TaskText = "Win the race";
    race.RaceNumber = 1;
    StartAlone(race);
    EXPECT_EQ(Current(), &race);
    bool said = false;
    // Searches entries of every log type for part of the text, so the level and the rest of the
    // message may change.
    for (const LogEntry& entry : log.entries()) said |= entry.message.find("races are not in the game yet") != std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace
