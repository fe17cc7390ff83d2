/*
 * Checks how ammunition reserves come into being, change, get stored and are read. The tests feed
 * ammunition items to one AmmoManager; an item's ID is the key of its stored count in ShopManager,
 * its AmmoType picks the reserve. Results are read from the reserve, from the stored count, or
 * from a gun or text that shows it. The order matters in most tests: a stored count is set before
 * the item's Init, since that is when the reserve takes its starting value.
 */
#include "arsenal_world.h"

#include "combat/ammo_manager.h"
#include "combat/energy_ammo_container.h"
#include "combat/joint_ammo_container.h"
#include "combat/ranged_weapon.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "platform/ui.h"
#include "progression/game_item_ammo.h"
#include "progression/items_manager.h"
#include "ui/ui_game.h"

using namespace arsenal_test;
using Game::Items::GameItemAmmo;
using Game::Shop::ShopManager;

namespace {

// The order decides the ids in the test that counts up from 200: mm9 gets 200 and HVBattery 209.
// None is left out because it has no reserve.
constexpr AmmoTypes AllKinds[] = {AmmoTypes::mm9,         AmmoTypes::Magnum357, AmmoTypes::NATO556mm, AmmoTypes::mm762,
                                  AmmoTypes::cal12,       AmmoTypes::Rocket,    AmmoTypes::HomingRocket,
                                  AmmoTypes::Grenade,     AmmoTypes::Battery,   AmmoTypes::HVBattery};

class AmmoTest : public ArsenalWorld {
protected:
    // The base constructor has already installed a fresh preferences store and loaded the shop's
    // tables, so the manager starts without counts from an earlier test.
    AmmoTest() { ammo = GameObject::Create("Ammo")->AddComponent<AmmoManager>(); }

    // Does not call Init, so a test can first store a count, or hand the item to the manager by
    // another route.
    GameItemAmmo* MakeAmmoItem(int id, AmmoTypes type, int pack) {
        auto* item = GameObject::Create("AmmoItem" + std::to_string(id))->AddComponent<GameItemAmmo>();
        item->ID = id;
        item->AmmoType = type;
        item->ShopVariables.PerStackAmount = pack;
        // With 0 here the counts below may grow past one pack, as from 60 to 90.
        item->ShopVariables.MaxAmount = 0;
        return item;
    }

    // Owned by its game object, so it must not be used once a test has destroyed that object and
    // stepped.
    AmmoManager* ammo = nullptr;
};

TEST_F(AmmoTest, AReserveStartsWithItsStoredCountOrOnePackWhenNothingIsStored) {
    // 37 is no multiple of the pack of 30, so a count rounded to packs or replaced by a pack would
    // show.
    ShopManager::SetBIValue(101, 37);
    GameItemAmmo* stored = MakeAmmoItem(101, AmmoTypes::mm9, 30);
    GameItemAmmo* fresh = MakeAmmoItem(102, AmmoTypes::cal12, 16);
    stored->Init();
    fresh->Init();
    EXPECT_EQ(ammo->GetContainer(AmmoTypes::mm9)->AmmoCount(), 37);
    EXPECT_EQ(ammo->GetContainer(AmmoTypes::cal12)->AmmoCount(), 16);
    EXPECT_EQ(ammo->GetContainer(AmmoTypes::cal12)->gameObject()->name(), "cal12");
    EXPECT_EQ(ammo->GetContainer(AmmoTypes::Grenade), nullptr);
    // Reads the tables again from the preferences, so the next check sees what was really stored
    // and not just what is in memory.
    ShopManager::LoadBI();
    EXPECT_EQ(ShopManager::GetBIValue(102, false), 16) << "the first pack is stored";
}

TEST_F(AmmoTest, EveryKindKeepsItsOwnStoredReserveAndAGunCountsReservePlusCartridge) {
    int id = 200;
    // Each kind gets a different count, so two kinds sharing or swapping a reserve would fail.
    for (AmmoTypes kind : AllKinds) ShopManager::SetBIValue(id++, 10 + static_cast<int>(kind));
    // Starts again at 200 so that every item meets the count stored for its kind.
    id = 200;
    for (AmmoTypes kind : AllKinds) MakeAmmoItem(id++, kind, 5)->Init();
    for (AmmoTypes kind : AllKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        JointAmmoContainer* reserve = ammo->GetContainer(kind);
        ASSERT_NE(reserve, nullptr);
        EXPECT_EQ(reserve->AmmoCount(), 10 + static_cast<int>(kind));
        auto* gun = MakeTemplate<RangedWeapon>("Gun", WeaponTypes::Rifle);
        gun->AmmoType = kind;
        gun->AmmoContainer = reserve;
        gun->AmmoOutOfCartridgeCount = 1000;  // not read while a reserve is linked
        gun->SetAmmoInCartridgeCount(3);
        EXPECT_EQ(gun->AmmoCount(), 13 + static_cast<int>(kind));
        // With k as the kind's number, one pack of 5 takes the reserve from 10 + k to 15 + k and
        // the gun's total from 13 + k to 18 + k.
        ammo->AddAmmo(kind);
        EXPECT_EQ(gun->AmmoCount(), 18 + static_cast<int>(kind)) << "a pack goes to the reserve, not the cartridge";
        EXPECT_EQ(gun->AmmoInCartridgeCount(), 3);
    }
}

TEST_F(AmmoTest, ASecondItemOfAKindAddsToThatKindsReserve) {
    GameItemAmmo* first = MakeAmmoItem(301, AmmoTypes::mm762, 50);
    GameItemAmmo* second = MakeAmmoItem(302, AmmoTypes::mm762, 20);
    first->Init();
    second->Init();
    JointAmmoContainer* reserve = ammo->GetContainer(AmmoTypes::mm762);
    // The reserve stays tied to the item that made it, and the second Init adds no second child
    // under the manager.
    EXPECT_EQ(reserve->GameItemAmmo.Get(), first);
    EXPECT_EQ(ammo->transform()->childCount(), 1);
    ammo->AddContainer(second);
    // 50 from the first item and one pack of 20 from the second, counted once over Init and
    // AddContainer together.
    EXPECT_EQ(reserve->AmmoCount(), 70) << "the second item's pack is not dropped";
    // An item that never had Init also gets a reserve this way, starting with its one pack.
    ammo->AddContainer(MakeAmmoItem(303, AmmoTypes::Rocket, 2));
    EXPECT_EQ(ammo->GetContainer(AmmoTypes::Rocket)->AmmoCount(), 2);
    // The joint count is stored under the first item's id.
    EXPECT_EQ(ShopManager::GetBIValue(301, false), 70);
}

TEST_F(AmmoTest, AddAmmoOfNoneOrOfAKindWithoutReserveChangesNothingStored) {
    MakeAmmoItem(401, AmmoTypes::mm9, 30)->Init();
    // Begins after Init, so that only entries from the two AddAmmo calls are counted.
    LogCapture log;
    ammo->AddAmmo(AmmoTypes::None);
    EXPECT_EQ(log.entries().size(), 0u);
    ammo->AddAmmo(AmmoTypes::HVBattery);
    EXPECT_TRUE(log.Contains(LogType::Warning, "AmmoManager: no reserve of HVBattery; the pack is dropped"));
    EXPECT_EQ(ammo->GetContainer(AmmoTypes::mm9)->AmmoCount(), 30);
    // Still only the entry of item 401: neither call has added a key.
    EXPECT_EQ(ShopManager::BoughtItemsCoins().size(), 1u);
}

TEST_F(AmmoTest, PickupsAndFiredShotsSurviveAPurchaseAndAPause) {
    auto* screen = GameObject::Create("UI")->AddComponent<Game::UI::UIGame>();
    GameItemAmmo* item = MakeAmmoItem(501, AmmoTypes::NATO556mm, 30);
    ShopManager::SetBIValue(501, 60);
    item->Init();
    Step();  // the manager hears the level screen's pause from its first frame
    JointAmmoContainer* reserve = ammo->GetContainer(AmmoTypes::NATO556mm);

    ammo->AddAmmo(AmmoTypes::NATO556mm);  // a pickup
    EXPECT_EQ(ShopManager::GetBIValue(501, false), 90) << "stored on change";
    // A direct write to the field skips the storing that AddAmmo does, so the stored count stays
    // 90 until the pause writes 90 - 25 = 65.
    reserve->ammoCount -= 25;  // a reload written straight into the reserve
    screen->Pause();
    EXPECT_EQ(ShopManager::GetBIValue(501, false), 65) << "stored at the pause";
    screen->Resume();

    reserve->ammoCount -= 5;  // fired and not yet stored
    GameObject::Create("Shop")->AddComponent<ShopManager>();
    ShopManager::Instance()->Give(item, true);  // a purchase of one pack: stored 65 + 30
    // Now 60 is in hand and 95 is stored. Taking the stored count as it is would bring back the 5
    // fired rounds, and storing the 60 would lose the purchase; 60 + 30 = 90 keeps both.
    ammo->UpdateAmmo(AmmoTypes::NATO556mm);
    EXPECT_EQ(reserve->AmmoCount(), 90) << "60 in hand plus the bought pack";
    EXPECT_EQ(ShopManager::GetBIValue(501, false), 90);
}

TEST_F(AmmoTest, AnEnergyReserveOfTheHeroReportsItsStaminaTruncated) {
    auto* hero = MakeEntity<Game::Character::CharacterController::Player>("Hero", Faction::Player);
    GameObject::Create("Players")->AddComponent<Game::Character::CharacterController::PlayerManager>();
    // Rounding would give 43, truncation gives 42.
    hero->stats.stamina.Current = 42.9f;
    GameObject* holder = GameObject::Create("Energy");
    // Inactive while the fields are set, so IsPlayer already holds when the component comes alive.
    holder->SetActive(false);
    auto* energy = holder->AddComponent<EnergyAmmoContainer>();
    energy->IsPlayer = true;
    energy->ammoCount = 7;
    holder->SetActive(true);
    EXPECT_EQ(energy->AmmoCount(), 42);
    // Without the flag the container falls back to its own count, whatever the stamina.
    energy->IsPlayer = false;
    EXPECT_EQ(energy->AmmoCount(), 7);
}

TEST_F(AmmoTest, TheHeldGunsTextFollowsItsOwnKindOnly) {
    auto* hero = MakeEntity<Game::Character::CharacterController::Player>("Hero", Faction::Player);
    WeaponController* controller = MakeArmed(hero, {WeaponSlotTypes::Additional});
    controller->AmmoText = GameObject::Create("AmmoText")->AddComponent<Text>();
    GameObject::Create("Players")->AddComponent<Game::Character::CharacterController::PlayerManager>();
    MakeAmmoItem(601, AmmoTypes::mm9, 30)->Init();
    MakeAmmoItem(602, AmmoTypes::cal12, 8)->Init();
    controller->Initialization();
    auto* pistol = MakeTemplate<RangedWeapon>("Glock", WeaponTypes::Pistol);
    pistol->AmmoType = AmmoTypes::mm9;
    auto* item = MakeWeaponItem(8, pistol);
    // Slot 0 holds the fists, so the Additional slot is index 1.
    controller->EquipWeapon(item, 1, false);
    controller->ChooseSlot(1);
    // The text belongs to the weapon in the hand, which is why the cartridge is set on
    // CurrentWeapon and not on the template.
    auto* held = dynamic_cast<RangedWeapon*>(controller->CurrentWeapon());
    ASSERT_NE(held, nullptr);
    held->SetAmmoInCartridgeCount(4);
    // A marker that survives only if nobody rewrites the text: the cal12 pack must leave it, the
    // mm9 pack must replace it.
    controller->AmmoText->text = "stale";
    ammo->AddAmmo(AmmoTypes::cal12);
    EXPECT_EQ(controller->AmmoText->text, "stale");
    ammo->AddAmmo(AmmoTypes::mm9);
    EXPECT_EQ(controller->AmmoText->text, held->AmmoCountText());
}

}  // namespace

namespace {

TEST_F(AmmoTest, TheShopsStartGivesEachAmmunitionItemOfTheCatalogueItsReserve) {
    ShopManager::SetBIValue(702, 12);
    GameObject* root = GameObject::Create("Items");
    root->AddComponent<Game::Items::ItemsManager>();
    for (GameItemAmmo* item : {MakeAmmoItem(701, AmmoTypes::Grenade, 3), MakeAmmoItem(702, AmmoTypes::Battery, 100)}) {
        // The items hang under the ItemsManager's object before the shop is made, because the
        // shop's start goes through the catalogue; no Init is called here.
        item->transform()->SetParent(root->transform());
    }
    GameObject::Create("Shop")->AddComponent<ShopManager>();
    EXPECT_EQ(ammo->GetContainer(AmmoTypes::Grenade)->AmmoCount(), 3);
    // The stored 12 wins over the pack of 100, while the grenades, with nothing stored, get their
    // pack of 3.
    EXPECT_EQ(ammo->GetContainer(AmmoTypes::Battery)->AmmoCount(), 12);
}

}  // namespace

namespace {

TEST_F(AmmoTest, AReserveStoresWhatItHoldsWhenItsSceneGoes) {
    MakeAmmoItem(801, AmmoTypes::Magnum357, 12)->Init();
    // Written past the manager, so the stored count is still 12 until the reserve goes.
    ammo->GetContainer(AmmoTypes::Magnum357)->ammoCount = 5;
    Destroy(ammo->gameObject());
    // Destroy takes effect with the step, and only then is the 5 stored; the reload after it
    // proves that it reached the preferences.
    Step();
    ShopManager::LoadBI();
    EXPECT_EQ(ShopManager::GetBIValue(801, false), 5);
}

}  // namespace
