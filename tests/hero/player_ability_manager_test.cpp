// The ability slots: filling and emptying them switches the abilities and keeps the stored
// loadout in step; stored IDs are outside data; slots hold IDs, resolved through the catalogue.
#include "hero/player_ability_manager.h"

#include "core/base_profile.h"
#include "platform/engine_test_support.h"
#include "platform/prefs.h"
#include "progression/items_manager.h"
#include "progression/player_store_profile.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using Game::Character::Superpowers::PlayerAbilityManager;
using Game::Items::GameItem;
using Game::Items::GameItemAbility;
using Game::Items::GameItemSkin;

namespace {

// One log shared by every NotedAbility. It outlives a single test, so the fixture empties it
// before building anything that could write to it.
std::vector<std::string>& Switches() {
    static std::vector<std::string> log;
    return log;
}

// Notes "+ID" when enabled and "-ID" when disabled.
class NotedAbility : public GameItemAbility {
public:
    // The ID is read at the moment of the call, so the log shows which ability was switched and in
    // what order.
    void Enable() override { Switches().push_back("+" + std::to_string(ID)); }
    void Disable() override { Switches().push_back("-" + std::to_string(ID)); }
    static void Describe(TypeBuilder<NotedAbility>&) {}
};

}  // namespace

// Placed at global scope, which is why the unnamed namespace closes before it and opens again
// after it.
ENGINE_TYPE(NotedAbility, Game::Items::GameItemAbility)

namespace {

using Slots = std::vector<int>;

// Gives each test an in-memory store, an emptied loadout and a catalogue of six items: active
// abilities 11 and 12, passive ability 21, skins 31 and 32, and plain item 40. The cape is shared
// by both active abilities; the mask belongs to the first alone.
class PlayerAbilityManagerTest : public engine::testing::EngineTest {
protected:
    PlayerAbilityManagerTest() : EngineTest(engine::testing::FixtureContent()) {
        // The store goes in first, so that clearing the loadout works on this test's memory and
        // not on whatever was set before.
        Prefs::SetStore(std::make_unique<MemoryPrefsStore>());
        PlayerStoreProfile::ClearLoadout();
        Switches().clear();
        catalogue = GameObject::Create("Items")->AddComponent<Game::Items::ItemsManager>();
        fly = Ability(11, true);
        storm = Ability(12, true);
        armour = Ability(21, false);
        cape = Item<GameItemSkin>(31);
        mask = Item<GameItemSkin>(32);
        plain = Item<GameItem>(40);
        fly->RelatedSkins = {cape, mask};
        storm->RelatedSkins = {cape};
        // Init runs last, when the items are already children of the catalogue and have their IDs.
        catalogue->Init();
    }
    // Takes the in-memory store out again, so its values do not reach the next test.
    ~PlayerAbilityManagerTest() override { Prefs::SetStore(nullptr); }

    // Creates the item under whatever `catalogue` points to at that time, so a test that swaps
    // catalogues must reassign the pointer first. The ID is set only after the component has been
    // added.
    template <class T>
    T* Item(int id) {
        GameObject* object = GameObject::Create("Item" + std::to_string(id));
        object->transform()->SetParent(catalogue->transform());
        T* item = object->AddComponent<T>();
        item->ID = id;
        return item;
    }
    // `active` decides which set of slots the ability belongs to: the three active or the five
    // passive ones.
    NotedAbility* Ability(int id, bool active) {
        NotedAbility* ability = Item<NotedAbility>(id);
        ability->IsActive = active;
        return ability;
    }
    // The loadout as the store holds it now.
    static Game::Shop::Loadout Stored() {
        // Reloads before reading, so the checks see what was written to the store and not a copy
        // left in memory.
        PlayerStoreProfile::LoadLoadout();
        return PlayerStoreProfile::CurrentLoadout();
    }
    // Writes the loadout past the manager, which lets a test store IDs of the wrong kind,
    // duplicates or short arrays. The reload brings the profile's current loadout in line for
    // LoadAbilities.
    static void StoreLoadout(Slots active, Slots passive) {
        Game::Shop::Loadout loadout;
        loadout.ActiveSuperpowers = std::move(active);
        loadout.PasiveSuperpowers = std::move(passive);
        BaseProfile::StoreValue(loadout, PlayerStoreProfile::loadoutSavingKey);
        PlayerStoreProfile::LoadLoadout();
    }
    // Copies the slots into a vector so they compare directly with a Slots value; 0 stands for an
    // empty slot.
    static Slots Active() { return {PlayerAbilityManager::ActiveAbilities.begin(), PlayerAbilityManager::ActiveAbilities.end()}; }
    static Slots Passive() { return {PlayerAbilityManager::PasiveAbilities.begin(), PlayerAbilityManager::PasiveAbilities.end()}; }

    Game::Items::ItemsManager* catalogue = nullptr;
    NotedAbility* fly = nullptr;
    NotedAbility* storm = nullptr;
    NotedAbility* armour = nullptr;
    GameItemSkin* cape = nullptr;
    GameItemSkin* mask = nullptr;
    GameItem* plain = nullptr;
};

TEST_F(PlayerAbilityManagerTest, AddingIntoAFilledSlotSwitchesTheOldOffTheNewOnAndStoresTheSlots) {
    PlayerAbilityManager::AddAbility(*fly, 1);
    PlayerAbilityManager::AddAbility(*storm, 1);
    PlayerAbilityManager::AddAbility(*armour, 4);
    // The second call finds 11 in slot 1, so it logs -11 before +12. The armour goes to passive
    // slot 4 and disturbs neither.
    EXPECT_EQ(Switches(), (std::vector<std::string>{"+11", "-11", "+12", "+21"}));
    EXPECT_EQ(Stored().ActiveSuperpowers, (Slots{0, 12, 0}));
    EXPECT_EQ(Stored().PasiveSuperpowers, (Slots{0, 0, 0, 0, 21}));
    // The index counts within the ability's own kind, and -1 means it is in no slot.
    EXPECT_EQ(PlayerAbilityManager::GetSlotIndex(*storm), 1);
    EXPECT_EQ(PlayerAbilityManager::GetSlotIndex(*armour), 4);
    EXPECT_EQ(PlayerAbilityManager::GetSlotIndex(*fly), -1);
    EXPECT_FALSE(PlayerAbilityManager::IsAbilityAdded(*fly));
    EXPECT_TRUE(PlayerAbilityManager::IsAbilityAdded(*armour));
    // Active slots run from 0 to 2, so 3 is the first index past the end.
    EXPECT_THROW(PlayerAbilityManager::AddAbility(*fly, 3), std::out_of_range) << "three active slots";
    EXPECT_THROW(PlayerAbilityManager::AddAbility(*armour, -1), std::out_of_range);
}

TEST_F(PlayerAbilityManagerTest, AnAbilityAddedToAnotherSlotMovesThereAndIsNeverInTwo) {
    PlayerAbilityManager::AddAbility(*fly, 0);
    PlayerAbilityManager::AddAbility(*fly, 2);
    // Adding 11 to slot 2 has to empty slot 0; otherwise the slots would read 11, 0, 11 and one
    // removal could leave a copy behind.
    EXPECT_EQ(Active(), (Slots{0, 0, 11}));
    EXPECT_EQ(Stored().ActiveSuperpowers, (Slots{0, 0, 11}));
    PlayerAbilityManager::RemoveAbility(*fly);
    EXPECT_FALSE(PlayerAbilityManager::IsAbilityAdded(*fly)) << "one removal takes it out";
}

TEST_F(PlayerAbilityManagerTest, RemovingEmptiesTheSlotAndStoresEvenWhenNothingWasEquipped) {
    PlayerAbilityManager::RemoveAbility(*storm);
    EXPECT_TRUE(Switches().empty()) << "an ability in no slot is not switched off";
    // The fixture cleared the loadout and nothing has been added, so the key shows that the
    // removal itself saved.
    EXPECT_TRUE(Prefs::HasKey("v1_3_Loadout")) << "the loadout is rewritten all the same";
    PlayerAbilityManager::AddAbility(*armour, 0);
    PlayerAbilityManager::RemoveAbility(*armour);
    EXPECT_EQ(Switches(), (std::vector<std::string>{"+21", "-21"}));
    EXPECT_EQ(Stored().PasiveSuperpowers, (Slots{0, 0, 0, 0, 0}));
}

TEST_F(PlayerAbilityManagerTest, LoadingFillsTheStoredSlotsKeepsThoseStoredEmptyAndSwitchesNothing) {
    // Slot 0 is filled before loading, while the store holds 0 there. The stored 0 does not
    // overwrite the 12, and the stored 11 fills slot 2, giving 12, 0, 11.
    PlayerAbilityManager::ActiveAbilities = {12, 0, 0};
    StoreLoadout({0, 0, 11}, {21, 0, 0, 0, 0});
    PlayerAbilityManager::LoadAbilities();
    EXPECT_EQ(Active(), (Slots{12, 0, 11}));
    EXPECT_EQ(Passive(), (Slots{21, 0, 0, 0, 0}));
    EXPECT_TRUE(Switches().empty());
    PlayerAbilityManager::EnableEbilities();
    EXPECT_EQ(Switches(), (std::vector<std::string>{"+12", "+11", "+21"})) << "active slots first, in slot order";
}

// Each bad ID is dropped on its own and the good ones beside it still load: with 21 and 11 stored
// as active, 21 is refused as passive and 11 keeps slot 1. Of a duplicate, the first slot wins.
// Missing trailing entries count as empty and raise no error.
TEST_F(PlayerAbilityManagerTest, StoredIdsThatAreNoAbilityOfTheirKindAreSkippedWithAnError) {
    struct Case {
        const char* name;
        Slots active;
        Slots passive;
        Slots loadedActive;
        Slots loadedPassive;
        bool error;
    };
    const Case cases[] = {
        {"an ID the catalogue lacks", {999, 0, 0}, {}, {0, 0, 0}, {0, 0, 0, 0, 0}, true},
        {"an item that is no ability", {40, 0, 0}, {31, 0, 0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0, 0}, true},
        {"a passive ability in an active slot", {21, 11, 0}, {11, 0, 0, 0, 0}, {0, 11, 0}, {0, 0, 0, 0, 0}, true},
        {"one ability in two slots", {11, 0, 11}, {21, 21, 0, 0, 0}, {11, 0, 0}, {21, 0, 0, 0, 0}, true},
        {"arrays shorter than the slots", {0, 12}, {21}, {0, 12, 0}, {21, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading keeps a slot whose stored value is 0, so without this the abilities of the
        // previous row would show up in the next.
        PlayerAbilityManager::Clear();
        StoreLoadout(c.active, c.passive);
        // Starts after the loadout is stored, so the errors counted come from loading.
        LogCapture log;
        PlayerAbilityManager::LoadAbilities();
        EXPECT_EQ(Active(), c.loadedActive);
        EXPECT_EQ(Passive(), c.loadedPassive);
        EXPECT_EQ(log.Count(LogType::Error) > 0, c.error);
        if (c.error) {
            EXPECT_TRUE(log.Contains(LogType::Error, "stored 'Loadout'"));
        }
        PlayerAbilityManager::EnableEbilities();
        // Saving writes back the slots as loaded, so refused IDs vanish from the store and a short
        // array such as 0, 12 returns as 0, 12, 0.
        PlayerAbilityManager::SaveAbilities();
        EXPECT_EQ(Stored().ActiveSuperpowers, c.loadedActive);
        EXPECT_EQ(Stored().PasiveSuperpowers, c.loadedPassive);
    }
}

// The second argument is the ability about to give up the skin, and it is left out of the search.
// A skin is free when no other equipped ability lists it, so the answer for the cape changes once
// 12 is removed.
TEST_F(PlayerAbilityManagerTest, ASkinStaysWhileAnotherEquippedAbilityNeedsIt) {
    PlayerAbilityManager::AddAbility(*fly, 0);
    PlayerAbilityManager::AddAbility(*storm, 1);
    EXPECT_FALSE(PlayerAbilityManager::SkinCanBeRemoved(cape, fly)) << "the storm needs the cape too";
    EXPECT_TRUE(PlayerAbilityManager::SkinCanBeRemoved(mask, fly)) << "only the flight needs the mask";
    EXPECT_FALSE(PlayerAbilityManager::SkinCanBeRemoved(mask, storm));
    PlayerAbilityManager::RemoveAbility(*storm);
    EXPECT_TRUE(PlayerAbilityManager::SkinCanBeRemoved(cape, fly));
}

TEST_F(PlayerAbilityManagerTest, TheProgressResetEmptiesTheSlotsSoNothingOldIsStoredBack) {
    PlayerAbilityManager::AddAbility(*fly, 0);
    PlayerAbilityManager::AddAbility(*armour, 2);
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    PlayerAbilityManager::LoadAbilities();
    PlayerAbilityManager::EnableEbilities();
    PlayerAbilityManager::SaveAbilities();
    EXPECT_EQ(Active(), (Slots{0, 0, 0}));
    EXPECT_EQ(Passive(), (Slots{0, 0, 0, 0, 0}));
    EXPECT_EQ(Stored().ActiveSuperpowers, (Slots{0, 0, 0}));
    // Only the two additions are logged: the reset empties the slots without disabling anything,
    // and enabling afterwards finds nothing to switch.
    EXPECT_EQ(Switches(), (std::vector<std::string>{"+11", "+21"}));
}

TEST_F(PlayerAbilityManagerTest, SlotsFindTheNextCataloguesItemsByTheirIds) {
    PlayerAbilityManager::AddAbility(*fly, 0);
    PlayerAbilityManager::AddAbility(*armour, 0);
    Destroy(catalogue->gameObject());
    // Lets the destruction of the catalogue and its items take effect; the slots hold plain IDs
    // and do not depend on those objects.
    Step();
    Switches().clear();
    PlayerAbilityManager::EnableEbilities();
    EXPECT_TRUE(Switches().empty()) << "with the catalogue gone nothing is switched";
    // With no catalogue the equipped IDs resolve to no ability, so nothing lays claim to the skin.
    EXPECT_TRUE(PlayerAbilityManager::SkinCanBeRemoved(cape, nullptr));

    // `catalogue` is reassigned before Ability() is called, because the helper parents new items
    // to it.
    catalogue = GameObject::Create("NextItems")->AddComponent<Game::Items::ItemsManager>();
    NotedAbility* nextFly = Ability(11, true);
    catalogue->Init();
    PlayerAbilityManager::EnableEbilities();
    EXPECT_EQ(Switches(), (std::vector<std::string>{"+11"}));
    EXPECT_EQ(PlayerAbilityManager::Resolve(11), nextFly);
    // 21 was not put into the new catalogue, so it resolves to null, and the enabling above logged
    // +11 alone.
    EXPECT_EQ(PlayerAbilityManager::Resolve(21), nullptr);
}

}  // namespace
